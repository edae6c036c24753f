// The schema checks on SQLite: declared types are kept as written (they give the driver its column
// types), an identity is the table's INTEGER PRIMARY KEY, and a CHECK on the length refuses texts
// longer than their declared length, as SQL Server does.
#pragma once

#include "store/SchemaDialect.h"

class CSqliteSchemaDialect : public CSchemaDialect {
public:
    explicit CSqliteSchemaDialect(CDatabase& db)
        : CSchemaDialect(db)
    {
    }

    BOOL TableExists(const CString& strTable) override;
    CArray<CSchemaCurrentColumn> ReadColumns(const CString& strTable) override;
    CString GetTypeName(const CSchemaColumn& column) const override;
    CString GetDefaultText(const CSchemaColumn& column) const override;
    CString GetColumnDefinition(const CSchemaColumn& column) const override;
    // SQLite cannot add or change the key of an existing table: always empty.
    CStringArray GetReplaceKey(
        const CString& strTable, const CString& strCurrentKey, const CStringArray& columns) const override;
    // SQLite's key has no name of its own: always empty.
    CString GetKeyName(const CString& strTable) override;
    BOOL IndexExists(const CString& strTable, const CString& strIndex) override;
};

// What the schema checks need to know of a database other than SQL Server: how a declared column is
// written in its DDL, and how its catalogue describes the tables and columns that exist. The steps
// themselves are the same for every dialect (CSchemaRunner).
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "store/SchemaDeclarations.h"

#include <memory>

class CDatabase;

// A column as the database's catalogue has it, in the dialect's own terms.
struct CSchemaCurrentColumn {
    CString m_strColumnName;
    CString m_strType; // the catalogue's type name, without a length
    LONG m_nLength = 0; // characters; -1 unlimited; 0 no length
    BOOL m_bNullAllowed = TRUE;
    CString m_strDefault; // the default expression, casts and outer parentheses removed; empty: none
    BOOL m_bIdentity = FALSE;
    LONG m_nKeyPosition = 0; // position in the primary key, 0 when not in it
};

class CSchemaDialect {
public:
    // The dialect of the connection's server, or nullptr when the server is SQL Server (which runs the
    // script itself) or unknown.
    static std::unique_ptr<CSchemaDialect> Create(CDatabase& db);

    explicit CSchemaDialect(CDatabase& db)
        : m_db(db)
    {
    }
    virtual ~CSchemaDialect() = default;

    CDatabase& GetDatabase() const { return m_db; }
    // A table or column name quoted for the dialect.
    CString QuoteName(const CString& strName) const;

    // Whether a user table of that name exists (names compare as the dialect folds them).
    virtual BOOL TableExists(const CString& strTable) = 0;
    // The columns of an existing table in their table order.
    virtual CArray<CSchemaCurrentColumn> ReadColumns(const CString& strTable) = 0;

    // The type name that the catalogue reports for a column declared so.
    virtual CString GetTypeName(const CSchemaColumn& column) const = 0;
    // The default text that the catalogue reports for a column declared so; empty for none.
    virtual CString GetDefaultText(const CSchemaColumn& column) const = 0;
    // The column's clauses for CREATE TABLE and ALTER TABLE ... ADD: name, type with length, NULL or
    // NOT NULL, default, identity, single-column key and, where the dialect needs it, a length check.
    virtual CString GetColumnDefinition(const CSchemaColumn& column) const = 0;
    // The column's clauses when it is added to an existing table.
    virtual CString GetAddColumn(const CString& strTable, const CSchemaColumn& column) const;

    // The statements that give an existing table the declared primary key on the columns, in key
    // order, after dropping the key constraint strCurrentKey when it is not empty; an empty array when
    // the dialect cannot change the key of an existing table.
    virtual CStringArray GetReplaceKey(
        const CString& strTable, const CString& strCurrentKey, const CStringArray& columns) const = 0;
    // The name of the table's primary-key constraint, empty when it has none or the dialect names none.
    virtual CString GetKeyName(const CString& strTable) = 0;

    // Whether an index of that name exists on the table.
    virtual BOOL IndexExists(const CString& strTable, const CString& strIndex) = 0;

    // Whether a declared type holds text ("char", "varchar", "nchar", "nvarchar").
    static bool IsSizedTextType(const CString& strType);

protected:
    CDatabase& m_db;
};

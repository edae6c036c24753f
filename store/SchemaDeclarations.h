// The declarations of the schema script, read from its own text: the declared tables and columns,
// the declared data rows and indexes, and the change-mode switch. The script is the one place where
// the schema is written; the checks for databases other than SQL Server apply what is read here.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"

// One row of #ColumnArray.
struct CSchemaColumn {
    CString m_strTableName;
    CString m_strColumnName;
    CString m_strColumnType;
    LONG m_nColumnLength = 0; // -1 max, 0 none
    LONG m_nColumnNullAllowed = 1;
    CString m_strColumnDefault; // the default expression's text; empty: none
    LONG m_nColumnIdentity = 0;
    LONG m_nColumnPrimaryKey = 0; // 1 single key; 11, 12 ...: position in the last digit

    // The position in the primary key (1, 2 ...), 0 when not in the key.
    LONG GetKeyPosition() const { return m_nColumnPrimaryKey % 10; }
};

enum SchemaDataType : LONG {
    SDT_DEFAULT = 1, // only into a table created in this run, with its related table
    SDT_CONFIG = 2, // added where the table has no row of its DataId
    SDT_CONSTANT = 3, // set on every row on every run
};

// One row of #DataArray.
struct CSchemaData {
    CString m_strTableName;
    CString m_strRelatedTableName;
    LONG m_nDataId = 0;
    LONG m_nDataType = SDT_DEFAULT;
    CString m_strFields; // column names separated by commas
    CString m_strValues; // the matching Transact-SQL value list
};

// One row of #IndexArray: the index's properties when it names no column, else one key column.
struct CSchemaIndex {
    CString m_strTableName;
    CString m_strIndexName;
    CString m_strColumnName;
    bool m_bHasColumn = false;
    LONG m_nProperty = 0; // properties: 0 plain, 1 unique, 2 clustered, 3 both; key column: 0 asc, else desc
};

class CSchemaDeclarations {
public:
    // Reads the declarations: the INSERT ... VALUES statements into the declaration tables that come
    // before the generic part, and the value the generic part gives @ChangeColumn. FALSE with a message
    // in strError when a statement cannot be read; the arrays then hold what came before it.
    BOOL Parse(const CString& strScript, CString& strError);

    // Appends the DataId column of every table that has config or constant data, as the script's
    // first step does. Tables that declare DataId themselves are left alone.
    void AddDataColumns();

    // The declared tables in the order of their first column.
    CStringArray GetTableNames() const;
    // Whether any data row of the given types is declared for the table.
    bool HasData(const CString& strTableName, LONG nDataType) const;

    CArray<CSchemaColumn> m_arrColumns;
    CArray<CSchemaData> m_arrData;
    CArray<CSchemaIndex> m_arrIndexes;
    LONG m_nChangeColumn = 0;
};

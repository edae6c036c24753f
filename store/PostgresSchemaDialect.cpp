/*
 * Reads a PostgreSQL table's current columns, primary key and indexes from information_schema and
 * pg_indexes, and writes the SQL that declares columns and replaces keys for declarations that use
 * SQL Server type names. Table and index names are lowered before every catalogue lookup.
 * ReadColumns turns catalogue rows into current columns, normalising defaults and serial columns
 * so that they compare with declared ones. GetTypeName gives the catalogue name a declared column
 * should show, while GetTypeText and GetColumnDefinition give the text that creates it.
 */
#include "store/PostgresSchemaDialect.h"

#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"

namespace {

struct TypeMap {
    const char16_t* declared;
    const char16_t* catalogue;
};

// The declared SQL Server type, the name information_schema gives the type it becomes.
const TypeMap s_types[] = {
    { u"int", u"integer" },
    { u"bit", u"smallint" },
    { u"tinyint", u"smallint" },
    { u"smallint", u"smallint" },
    { u"bigint", u"bigint" },
    { u"float", u"double precision" },
    { u"real", u"real" },
    { u"char", u"character" },
    { u"nchar", u"character" },
    { u"varchar", u"character varying" },
    { u"nvarchar", u"character varying" },
    { u"text", u"text" },
    { u"ntext", u"text" },
    { u"datetime", u"timestamp without time zone" },
};

// This is a case-insensitive linear search. A type not in the table, such as "money", gives null.
const char16_t* FindCatalogueType(const CString& declared)
{
    for (const TypeMap& map : s_types)
        if (declared.CompareNoCase(map.declared) == 0)
            return map.catalogue;
    return nullptr;
}

// Index of the last "::" outside quotes, or -1.
int FindCast(const CString& text)
{
    int found = -1;
    bool bQuoted = false;
    // The loop stops one character short of the end because it reads text[i + 1]. In
    // "'a::b'::text" the first "::" is inside quotes and is skipped, and 6 is returned.
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] == u'\'')
            bQuoted = !bQuoted;
        else if (!bQuoted && text[i] == u':' && text[i + 1] == u':')
            found = i;
    }
    return found;
}

// The catalogue keeps defaults with casts ("''::character varying", "'-1'::integer"): the bare
// expression compares with the declaration.
CString NormaliseDefault(CString text)
{
    // Each pass cuts at the last cast or strips one wrapping pair of parentheses.
    // "'5'::text::integer" becomes "'5'::text" and then "'5'", and "(0)" becomes "0".
    for (;;) {
        text.Trim();
        int cast = FindCast(text);
        if (cast >= 0) {
            text = text.Left(cast);
            continue;
        }
        // The first ')' must be the last character, so "(a)+(b)" is not stripped: its first ')' is
        // at index 2, not 6.
        if (text.GetLength() >= 2 && text[0] == u'(' && text[text.GetLength() - 1] == u')'
            && text.Find(u')') == text.GetLength() - 1) {
            text = text.Mid(1, text.GetLength() - 2);
            continue;
        }
        break;
    }
    // A quoted number is the number.
    if (text.GetLength() > 2 && text[0] == u'\'' && text[text.GetLength() - 1] == u'\'') {
        CString inner = text.Mid(1, text.GetLength() - 2);
        CString digits = inner.Left(1) == u"-" ? inner.Mid(1) : inner;
        // SpanIncluding returns the leading run of digits, and equality means every character is a
        // digit. So "'-1'" gives "-1", while "'-'" and "'12a'" stay quoted.
        if (!digits.IsEmpty() && digits.SpanIncluding(u"0123456789") == digits)
            return inner;
    }
    return text;
}

} // namespace

BOOL CPostgresSchemaDialect::TableExists(const CString& strTable)
{
    CString strName = strTable;
    strName.MakeLower();
    CDBStatement statement(m_db);
    // The count is cast to integer so that AsLong can read it. Views do not count, and no row
    // gives FALSE.
    statement.Execute(u"SELECT CAST(count(*) AS integer) FROM information_schema.tables "
                      u"WHERE table_schema = current_schema() AND table_name = ? AND table_type = 'BASE TABLE'",
        { strName });
    return statement.Fetch() && statement.GetValue(0).AsLong() > 0;
}

CArray<CSchemaCurrentColumn> CPostgresSchemaDialect::ReadColumns(const CString& strTable)
{
    CString strName = strTable;
    strName.MakeLower();
    CArray<CSchemaCurrentColumn> columns;
    CDBStatement statement(m_db);
    // The length is cast to integer for AsLong. The rows arrive in declaration order.
    statement.Execute(u"SELECT column_name, data_type, CAST(character_maximum_length AS integer), is_nullable, "
                      u"column_default, is_identity FROM information_schema.columns "
                      u"WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position",
        { strName });
    while (statement.Fetch()) {
        CSchemaCurrentColumn column;
        column.m_strColumnName = statement.GetValue(0).AsText();
        column.m_strType = statement.GetValue(1).AsText();
        const bool bText = column.m_strType == u"character varying" || column.m_strType == u"character"
            || column.m_strType == u"text";
        // A text column with no length limit gets -1, which GetTypeName and GetTypeText map back
        // to text. Other columns without a length keep the length they were constructed with.
        if (!statement.GetValue(2).IsNull())
            column.m_nLength = statement.GetValue(2).AsLong();
        else if (bText)
            column.m_nLength = -1;
        column.m_bNullAllowed = statement.GetValue(3).AsText() == u"YES";
        CString strDefault = statement.GetValue(4).IsNull() ? CString() : statement.GetValue(4).AsText();
        column.m_bIdentity = statement.GetValue(5).AsText() == u"YES";
        // A serial column numbers its rows through its default: it counts as an identity.
        if (strDefault.Left(8).CompareNoCase(u"nextval(") == 0) {
            column.m_bIdentity = TRUE;
            strDefault.Empty();
        }
        column.m_strDefault = NormaliseDefault(strDefault);
        columns.Add(column);
    }

    // Key columns get their position within the key, with 1 for the first. Columns outside the key
    // keep the position they were constructed with.
    CDBStatement keys(m_db);
    keys.Execute(u"SELECT k.column_name, CAST(k.ordinal_position AS integer) "
                 u"FROM information_schema.table_constraints t JOIN information_schema.key_column_usage k "
                 u"ON k.constraint_schema = t.constraint_schema AND k.constraint_name = t.constraint_name "
                 u"AND k.table_name = t.table_name "
                 u"WHERE t.table_schema = current_schema() AND t.table_name = ? AND t.constraint_type = 'PRIMARY KEY'",
        { strName });
    while (keys.Fetch()) {
        CString strColumn = keys.GetValue(0).AsText();
        // The match is exact and case-sensitive. Both names come from the same catalogue.
        for (INT_PTR i = 0; i < columns.GetSize(); ++i)
            if (columns[i].m_strColumnName == strColumn)
                columns[i].m_nKeyPosition = keys.GetValue(1).AsLong();
    }
    return columns;
}

CString CPostgresSchemaDialect::GetTypeName(const CSchemaColumn& column) const
{
    // A sized text type with length -1 reads back as "text": for example, varchar(-1) shows as
    // "text" and not "character varying".
    if (column.m_nColumnLength == -1 && IsSizedTextType(column.m_strColumnType))
        return u"text";
    // Unlisted types are compared lowered, matching data_type as the catalogue reports it.
    const char16_t* type = FindCatalogueType(column.m_strColumnType);
    if (type)
        return type;
    CString strType = column.m_strColumnType;
    return strType.MakeLower();
}

CString CPostgresSchemaDialect::GetTypeText(const CSchemaColumn& column) const
{
    CString strType = column.m_strColumnType;
    strType.MakeLower();
    // For example, nvarchar of length 40 gives "varchar(40)", length 0 gives a bare "varchar", and
    // -1 gives "text".
    if (IsSizedTextType(strType)) {
        bool bFixed = strType == u"char" || strType == u"nchar";
        if (column.m_nColumnLength == -1)
            return u"text";
        CString text = bFixed ? u"char" : u"varchar";
        if (column.m_nColumnLength > 0)
            text.AppendFormat(u"(%d)", column.m_nColumnLength);
        return text;
    }
    if (strType == u"int")
        return u"integer";
    if (strType == u"bit" || strType == u"tinyint")
        return u"smallint";
    if (strType == u"float")
        return u"double precision";
    if (strType == u"ntext")
        return u"text";
    // The catalogue shows "timestamp" as "timestamp without time zone", which matches the entry
    // for datetime in s_types.
    if (strType == u"datetime")
        return u"timestamp";
    return strType;
}

CString CPostgresSchemaDialect::GetDefaultText(const CSchemaColumn& column) const
{
    // Only getdate() is translated. Every other default passes through unchanged.
    if (column.m_strColumnDefault.CompareNoCase(u"getdate()") == 0)
        return u"CURRENT_TIMESTAMP";
    return column.m_strColumnDefault;
}

CString CPostgresSchemaDialect::GetColumnDefinition(const CSchemaColumn& column) const
{
    CString def = QuoteName(column.m_strColumnName) + u" " + GetTypeText(column);
    // An identity column is always NOT NULL, and it takes no DEFAULT because the identity supplies
    // its values.
    def += column.m_nColumnNullAllowed == 0 || column.m_nColumnIdentity ? u" NOT NULL" : u" NULL";
    if (!column.m_strColumnDefault.IsEmpty() && !column.m_nColumnIdentity)
        def += u" DEFAULT " + GetDefaultText(column);
    if (column.m_nColumnIdentity)
        def += u" GENERATED BY DEFAULT AS IDENTITY";
    // Only a key value of 1 adds an inline PRIMARY KEY clause. Any other value adds nothing here.
    if (column.m_nColumnPrimaryKey == 1)
        def += u" PRIMARY KEY";
    return def;
}

CStringArray CPostgresSchemaDialect::GetReplaceKey(
    const CString& strTable, const CString& strCurrentKey, const CStringArray& columns) const
{
    CStringArray statements;
    // With no current key, only the ADD statement is produced.
    if (!strCurrentKey.IsEmpty()) {
        // The catalogue's own name, quoted as it stands.
        CString strKey = strCurrentKey;
        // Embedded double quotes are doubled, so pk"x becomes "pk""x".
        strKey.Replace(u"\"", u"\"\"");
        statements.Add(u"ALTER TABLE " + QuoteName(strTable) + u" DROP CONSTRAINT \"" + strKey + u"\"");
    }
    CString strColumns;
    for (INT_PTR i = 0; i < columns.GetSize(); ++i)
        strColumns += (i ? u"," : u"") + QuoteName(columns[i]);
    // The new constraint is always named PK_ followed by the table name, whatever the old key was
    // called.
    statements.Add(u"ALTER TABLE " + QuoteName(strTable) + u" ADD CONSTRAINT " + QuoteName(u"PK_" + strTable)
        + u" PRIMARY KEY (" + strColumns + u")");
    return statements;
}

CString CPostgresSchemaDialect::GetKeyName(const CString& strTable)
{
    CString strName = strTable;
    strName.MakeLower();
    CDBStatement statement(m_db);
    statement.Execute(u"SELECT constraint_name FROM information_schema.table_constraints "
                      u"WHERE table_schema = current_schema() AND table_name = ? AND constraint_type = 'PRIMARY KEY'",
        { strName });
    // The first key row is used. A table without a primary key gives an empty string.
    return statement.Fetch() ? statement.GetValue(0).AsText() : CString();
}

BOOL CPostgresSchemaDialect::IndexExists(const CString& strTable, const CString& strIndex)
{
    CString strTableName = strTable;
    CString strIndexName = strIndex;
    strTableName.MakeLower();
    strIndexName.MakeLower();
    CDBStatement statement(m_db);
    // The count is cast to integer for AsLong. Both names are compared lowered.
    statement.Execute(u"SELECT CAST(count(*) AS integer) FROM pg_indexes "
                      u"WHERE schemaname = current_schema() AND tablename = ? AND indexname = ?",
        { strTableName, strIndexName });
    return statement.Fetch() && statement.GetValue(0).AsLong() > 0;
}

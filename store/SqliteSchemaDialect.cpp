#include "store/SqliteSchemaDialect.h"

#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"

namespace {

// Removes parentheses that enclose the whole text: "((6))" is "6".
CString StripParentheses(CString text)
{
    text.Trim();
    // Each pass removes one pair, so "((6))" takes two passes. The scan below stops before the
    // last character, and a pair goes only if the first parenthesis stays open until then. For
    // "(1)+(2)" the depth falls to 0 at the first ")", so the text is kept.
    while (text.GetLength() >= 2 && text[0] == u'(' && text[text.GetLength() - 1] == u')') {
        int depth = 0;
        bool bWhole = true;
        for (int i = 0; i < text.GetLength() - 1 && bWhole; ++i) {
            if (text[i] == u'(')
                ++depth;
            else if (text[i] == u')')
                --depth;
            bWhole = depth > 0;
        }
        if (!bWhole)
            break;
        text = text.Mid(1, text.GetLength() - 2);
        text.Trim();
    }
    return text;
}

// The digits of a declared length; large values are capped rather than overflowing.
LONG ParseLength(const CString& digits)
{
    LONG n = 0;
    for (int i = 0; i < digits.GetLength(); ++i)
        n = n >= 100000000 ? n : n * 10 + (digits[i] - u'0');
    return n;
}

bool IsTextType(const CString& strType)
{
    return CSchemaDialect::IsSizedTextType(strType) || strType.CompareNoCase(u"text") == 0
        || strType.CompareNoCase(u"ntext") == 0;
}

} // namespace

BOOL CSqliteSchemaDialect::TableExists(const CString& strTable)
{
    CDBStatement statement(m_db);
    statement.Execute(
        u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", { strTable });
    return statement.Fetch() && statement.GetValue(0).AsLong() > 0;
}

CArray<CSchemaCurrentColumn> CSqliteSchemaDialect::ReadColumns(const CString& strTable)
{
    CArray<CSchemaCurrentColumn> columns;
    CDBStatement statement(m_db);
    statement.Execute(
        u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid", { strTable });
    int nKeyColumns = 0;
    while (statement.Fetch()) {
        CSchemaCurrentColumn column;
        column.m_strColumnName = statement.GetValue(0).AsText();
        // A declared type "nvarchar(50)" is the type nvarchar with a length of 50.
        CString strType = statement.GetValue(1).AsText();
        int open = strType.Find(u'(');
        if (open >= 0) {
            // For "decimal(10,2)" only the digits right after the parenthesis count, giving type
            // "decimal" and length 10.
            CString strLength = strType.Mid(open + 1);
            strLength.Trim();
            column.m_nLength = ParseLength(strLength.SpanIncluding(u"0123456789"));
            strType = strType.Left(open);
        }
        strType.Trim();
        column.m_strType = strType;
        // A text type with no declared length, such as "text" or a bare "nvarchar", is reported
        // with length -1.
        if (open < 0 && IsTextType(strType))
            column.m_nLength = -1;
        column.m_bNullAllowed = statement.GetValue(2).AsLong() == 0;
        if (!statement.GetValue(3).IsNull())
            column.m_strDefault = StripParentheses(statement.GetValue(3).AsText());
        // pk is the column's 1-based place in the key and 0 outside it; the count tells a
        // single-column key from a composite one.
        column.m_nKeyPosition = statement.GetValue(4).AsLong();
        if (column.m_nKeyPosition > 0)
            ++nKeyColumns;
        columns.Add(column);
    }
    // Only a single-column key of the exact type INTEGER numbers the rows itself.
    for (INT_PTR i = 0; i < columns.GetSize(); ++i)
        columns[i].m_bIdentity
            = nKeyColumns == 1 && columns[i].m_nKeyPosition == 1 && columns[i].m_strType.CompareNoCase(u"INTEGER") == 0;
    return columns;
}

CString CSqliteSchemaDialect::GetTypeName(const CSchemaColumn& column) const
{
    // This is the same test as bIdentity below. Writing INTEGER makes the column SQLite's row
    // number, so ReadColumns later sees it as an identity.
    if (column.m_nColumnIdentity && column.m_nColumnPrimaryKey == 1)
        return u"INTEGER";
    return column.m_strColumnType;
}

CString CSqliteSchemaDialect::GetDefaultText(const CSchemaColumn& column) const
{
    if (column.m_strColumnDefault.CompareNoCase(u"getdate()") == 0)
        return u"CURRENT_TIMESTAMP";
    return column.m_strColumnDefault;
}

CString CSqliteSchemaDialect::GetColumnDefinition(const CSchemaColumn& column) const
{
    const bool bIdentity = column.m_nColumnIdentity && column.m_nColumnPrimaryKey == 1;
    const bool bSized = IsSizedTextType(column.m_strColumnType) && column.m_nColumnLength > 0;
    // Example: nvarchar, length 50, nulls refused, no default gives the quoted name, then
    // "nvarchar(50) NOT NULL CHECK (length(" with the quoted name and ") <= 50)".
    CString def = QuoteName(column.m_strColumnName) + u" " + GetTypeName(column);
    if (bSized)
        def.AppendFormat(u"(%d)", column.m_nColumnLength);
    // An identity is always NOT NULL and never gets a DEFAULT, whatever is declared.
    def += column.m_nColumnNullAllowed == 0 || bIdentity ? u" NOT NULL" : u" NULL";
    if (!column.m_strColumnDefault.IsEmpty() && !bIdentity)
        def += u" DEFAULT " + GetDefaultText(column);
    if (column.m_nColumnPrimaryKey == 1)
        def += bIdentity ? u" PRIMARY KEY AUTOINCREMENT" : u" PRIMARY KEY";
    if (bSized)
        def.AppendFormat(u" CHECK (length(%s) <= %d)", QuoteName(column.m_strColumnName), column.m_nColumnLength);
    return def;
}

CStringArray CSqliteSchemaDialect::GetReplaceKey(const CString&, const CString&, const CStringArray&) const
{
    return CStringArray();
}

CString CSqliteSchemaDialect::GetKeyName(const CString&)
{
    return CString();
}

BOOL CSqliteSchemaDialect::IndexExists(const CString& strTable, const CString& strIndex)
{
    CDBStatement statement(m_db);
    // Both the index name and its table must match, so an index of that name on another table is
    // not found.
    statement.Execute(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE "
                      u"AND tbl_name = ? COLLATE NOCASE",
        { strIndex, strTable });
    return statement.Fetch() && statement.GetValue(0).AsLong() > 0;
}

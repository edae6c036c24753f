/*
 * Reads the schema script's declarations in two passes: CTokenizer first splits the whole text
 * into tokens, then Parse scans that token list for INSERT ... VALUES statements aimed at
 * #ColumnArray, #DataArray and #IndexArray. Each value list is matched column by column onto a
 * CSchemaColumn, CSchemaData or CSchemaIndex through the Set...Field helpers, which also check
 * each value's kind. Once DECLARE @ChangeColumn appears, the scan looks only for the SET that
 * gives @ChangeColumn its number and stops there. AddDataColumns, GetTableNames and HasData then
 * work on the filled arrays for the schema runner.
 */
#include "store/SchemaDeclarations.h"

#include <cstdint>
#include <vector>

namespace {

// TK_END marks the end of the text; Parse also appends one as a sentinel after the last real
// token.
enum TokenKind { TK_WORD, TK_NUMBER, TK_STRING, TK_PUNCT, TK_END };

struct Token {
    TokenKind kind = TK_END;
    CString text; // a word without brackets, a string without quotes, a number's digits
    // The line on which the token begins, counted from 1; newlines inside a string raise the count
    // only for the tokens after it.
    int line = 0;
};

bool IsWordChar(char16_t ch)
{
    // Letters, digits, _ # @ $ and any character above ASCII, so #ColumnArray and @ChangeColumn
    // each come out as one word; a minus sign is not among them.
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_'
        || ch == u'#' || ch == u'@' || ch == u'$' || ch > 0x7F;
}

// Splits Transact-SQL into words, numbers, strings and punctuation; comments and blanks are dropped.
class CTokenizer {
public:
    explicit CTokenizer(const CString& text)
        : m_text(text.Str())
    {
    }

    // FALSE with a message for an unterminated string, bracket or comment.
    BOOL Next(Token& token, CString& strError)
    {
        // Blanks and comments are skipped first, so token.line is the line on which the token
        // itself starts.
        SkipBlanks();
        token = Token();
        token.line = m_nLine;
        if (m_nPos >= m_text.size()) {
            if (m_bOpenComment) {
                strError.Format(u"Unterminated comment in line %d", m_nCommentLine);
                return FALSE;
            }
            return TRUE;
        }
        char16_t ch = m_text[m_nPos];
        // An N directly before a quote is skipped and the rest is read as an ordinary string, so
        // N'abc' gives the string abc.
        if ((ch == u'N' || ch == u'n') && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == u'\'') {
            ++m_nPos;
            ch = u'\'';
        }
        if (ch == u'\'') {
            token.kind = TK_STRING;
            ++m_nPos;
            for (;;) {
                if (m_nPos >= m_text.size()) {
                    strError.Format(u"Unterminated text in line %d", token.line);
                    return FALSE;
                }
                char16_t c = m_text[m_nPos++];
                if (c == u'\n')
                    ++m_nLine;
                if (c == u'\'') {
                    // Two quotes in a row stand for one quote inside the text: 'it''s' gives it's,
                    // while a single quote ends the string.
                    if (m_nPos < m_text.size() && m_text[m_nPos] == u'\'') {
                        token.text += u'\'';
                        ++m_nPos;
                        continue;
                    }
                    break;
                }
                token.text += c;
            }
            return TRUE;
        }
        if (ch == u'[') {
            token.kind = TK_WORD;
            // A bracketed name runs to the first closing bracket and becomes a word without its
            // brackets, so [Table Name] gives the one word Table Name.
            size_t end = m_text.find(u']', m_nPos);
            if (end == std::u16string::npos) {
                strError.Format(u"Unterminated name in line %d", token.line);
                return FALSE;
            }
            token.text = CString(m_text.substr(m_nPos + 1, end - m_nPos - 1));
            m_nPos = end + 1;
            return TRUE;
        }
        // A minus sign is part of a number only when a digit follows at once: -1 is one number
        // token, while "- 1" is punctuation followed by 1.
        bool bNegative
            = ch == u'-' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] >= u'0' && m_text[m_nPos + 1] <= u'9';
        if ((ch >= u'0' && ch <= u'9') || bNegative) {
            token.kind = TK_NUMBER;
            size_t start = m_nPos++;
            // Only digits are taken, so 12.5 splits into the number 12, the punctuation '.' and
            // the number 5.
            while (m_nPos < m_text.size() && m_text[m_nPos] >= u'0' && m_text[m_nPos] <= u'9')
                ++m_nPos;
            token.text = CString(m_text.substr(start, m_nPos - start));
            return TRUE;
        }
        if (IsWordChar(ch)) {
            token.kind = TK_WORD;
            size_t start = m_nPos;
            while (m_nPos < m_text.size() && IsWordChar(m_text[m_nPos]))
                ++m_nPos;
            token.text = CString(m_text.substr(start, m_nPos - start));
            return TRUE;
        }
        // Anything else, such as ( ) , = or ;, becomes a one-character punctuation token.
        token.kind = TK_PUNCT;
        token.text = CString(ch);
        ++m_nPos;
        return TRUE;
    }

private:
    void SkipBlanks()
    {
        while (m_nPos < m_text.size()) {
            char16_t ch = m_text[m_nPos];
            if (ch == u'\n') {
                ++m_nLine;
                ++m_nPos;
            } else if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\xFEFF') {
                ++m_nPos;
            } else if (ch == u'-' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == u'-') {
                while (m_nPos < m_text.size() && m_text[m_nPos] != u'\n')
                    ++m_nPos;
            } else if (ch == u'/' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == u'*') {
                size_t end = m_text.find(u"*/", m_nPos + 2);
                m_nCommentLine = m_nLine;
                size_t stop = end == std::u16string::npos ? m_text.size() : end + 2;
                for (size_t i = m_nPos; i < stop; ++i)
                    if (m_text[i] == u'\n')
                        ++m_nLine;
                m_bOpenComment = end == std::u16string::npos;
                m_nPos = stop;
            } else {
                break;
            }
        }
    }

    const std::u16string& m_text;
    size_t m_nPos = 0;
    int m_nLine = 1;
    bool m_bOpenComment = false;
    int m_nCommentLine = 0;
};

bool IsWord(const Token& token, const char16_t* word)
{
    // Both helpers compare only the token's text and kind; words compare without regard to case,
    // so insert matches INSERT.
    return token.kind == TK_WORD && token.text.CompareNoCase(word) == 0;
}

bool IsPunct(const Token& token, char16_t ch)
{
    return token.kind == TK_PUNCT && token.text.GetLength() == 1 && token.text[0] == ch;
}

// A value of a VALUES list: a text, a number or NULL.
struct Value {
    // A string sets neither flag; NULL sets bNull and leaves text empty; a number keeps its
    // digits, minus included, in text.
    bool bNull = false;
    bool bNumber = false;
    CString text;
};

// A whole number of 32 bits; FALSE when it does not fit.
BOOL ToLong(const CString& text, LONG& n)
{
    // A long long holds any value of up to 11 characters, so the range check sees the true number
    // before it is narrowed: "-2147483649" is 11 characters and fails only at that check.
    long long value = 0;
    int i = text.GetLength() > 0 && text[0] == u'-' ? 1 : 0;
    // An empty text, a lone "-" or more than 11 characters fail here, before text[0] is read
    // below.
    if (i >= text.GetLength() || text.GetLength() > 11)
        return FALSE;
    for (; i < text.GetLength(); ++i)
        value = value * 10 + (text[i] - u'0');
    if (text[0] == u'-')
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return FALSE;
    n = static_cast<LONG>(value);
    return TRUE;
}

BOOL SetLong(LONG& field, const Value& value)
{
    // A text or NULL given for a number column is the wrong kind and fails.
    return value.bNumber && ToLong(value.text, field);
}

BOOL SetText(CString& field, const Value& value)
{
    // A number given for a text column is the wrong kind; NULL is accepted and leaves the field
    // empty, the same as ''.
    if (value.bNumber)
        return FALSE;
    field = value.bNull ? CString() : value.text;
    return TRUE;
}

// Sets the field named strColumn of one declaration row; FALSE for a name or a kind of value that
// the table does not have.
BOOL SetColumnField(CSchemaColumn& row, const CString& strColumn, const Value& value)
{
    // Names match without regard to case; a column listed twice is set twice, the later value
    // winning.
    if (strColumn.CompareNoCase(u"TableName") == 0)
        return SetText(row.m_strTableName, value);
    if (strColumn.CompareNoCase(u"ColumnName") == 0)
        return SetText(row.m_strColumnName, value);
    if (strColumn.CompareNoCase(u"ColumnType") == 0)
        return SetText(row.m_strColumnType, value);
    if (strColumn.CompareNoCase(u"ColumnLength") == 0)
        return SetLong(row.m_nColumnLength, value);
    if (strColumn.CompareNoCase(u"ColumnNullAllowed") == 0)
        return SetLong(row.m_nColumnNullAllowed, value);
    if (strColumn.CompareNoCase(u"ColumnDefault") == 0)
        return SetText(row.m_strColumnDefault, value);
    if (strColumn.CompareNoCase(u"ColumnIdentity") == 0)
        return SetLong(row.m_nColumnIdentity, value);
    if (strColumn.CompareNoCase(u"ColumnPrimaryKey") == 0)
        return SetLong(row.m_nColumnPrimaryKey, value);
    return FALSE;
}

BOOL SetDataField(CSchemaData& row, const CString& strColumn, const Value& value)
{
    if (strColumn.CompareNoCase(u"TableName") == 0)
        return SetText(row.m_strTableName, value);
    if (strColumn.CompareNoCase(u"RelatedTableName") == 0)
        return SetText(row.m_strRelatedTableName, value);
    if (strColumn.CompareNoCase(u"DataId") == 0)
        return SetLong(row.m_nDataId, value);
    if (strColumn.CompareNoCase(u"DataType") == 0)
        return SetLong(row.m_nDataType, value);
    if (strColumn.CompareNoCase(u"Fields") == 0)
        return SetText(row.m_strFields, value);
    if (strColumn.CompareNoCase(u"Values") == 0)
        return SetText(row.m_strValues, value);
    return FALSE;
}

BOOL SetIndexField(CSchemaIndex& row, const CString& strColumn, const Value& value)
{
    if (strColumn.CompareNoCase(u"TableName") == 0)
        return SetText(row.m_strTableName, value);
    if (strColumn.CompareNoCase(u"IndexName") == 0)
        return SetText(row.m_strIndexName, value);
    if (strColumn.CompareNoCase(u"ColumnName") == 0) {
        // A NULL ColumnName marks the row that carries the index's own properties rather than a
        // key column.
        row.m_bHasColumn = !value.bNull;
        return SetText(row.m_strColumnName, value);
    }
    if (strColumn.CompareNoCase(u"Property") == 0)
        return SetLong(row.m_nProperty, value);
    return FALSE;
}

} // namespace

BOOL CSchemaDeclarations::Parse(const CString& strScript, CString& strError)
{
    // Every call starts from empty arrays and a zero @ChangeColumn, so Parse can be called again
    // on the same object.
    m_arrColumns.RemoveAll();
    m_arrData.RemoveAll();
    m_arrIndexes.RemoveAll();
    m_nChangeColumn = 0;
    strError.Empty();

    // The whole script is tokenised before any statement is read, so a lexical error anywhere
    // fails Parse with all arrays still empty.
    CTokenizer tokenizer(strScript);
    std::vector<Token> tokens;
    for (;;) {
        Token token;
        if (!tokenizer.Next(token, strError))
            return FALSE;
        if (token.kind == TK_END)
            break;
        tokens.push_back(token);
    }
    // Each look-ahead such as tokens[i + 3] is reached only after the tokens before it matched,
    // none of them TK_END, so indexing never passes this sentinel.
    tokens.push_back(Token());
    size_t i = 0;
    // fail reports the line of the token at which reading stopped.
    auto fail = [&](const char16_t* what) {
        strError.Format(u"%s in line %d", what, tokens[i].line);
        return FALSE;
    };

    bool bGeneric = false;
    while (tokens[i].kind != TK_END) {
        if (!bGeneric && IsWord(tokens[i], u"DECLARE") && IsWord(tokens[i + 1], u"@ChangeColumn")) {
            // The generic part starts here; its own INSERTs build on the declarations.
            bGeneric = true;
            i += 2;
            continue;
        }
        if (bGeneric) {
            // Inside the generic part everything is passed over until SET @ChangeColumn =
            // <number>; that number, -1 included, is stored and reading ends, so nothing after it
            // is examined. Without such a SET the value stays 0.
            if (IsWord(tokens[i], u"SET") && IsWord(tokens[i + 1], u"@ChangeColumn") && IsPunct(tokens[i + 2], u'=')
                && tokens[i + 3].kind == TK_NUMBER) {
                if (!ToLong(tokens[i + 3].text, m_nChangeColumn))
                    return fail(u"@ChangeColumn is not a number");
                i += 4;
                break;
            }
            ++i;
            continue;
        }
        // Before the generic part, tokens that do not start an INSERT are skipped one at a time,
        // so CREATE TABLE, DECLARE and other statements need no grammar here.
        if (!IsWord(tokens[i], u"INSERT")) {
            ++i;
            continue;
        }
        ++i;
        if (IsWord(tokens[i], u"INTO"))
            ++i;
        // Only targets whose names begin with # can be declaration tables; an INSERT into any
        // other table is passed over here.
        if (tokens[i].kind != TK_WORD || tokens[i].text.Left(1) != u"#")
            continue;
        CString strTable = tokens[i++].text;
        if (!IsPunct(tokens[i], u'('))
            continue; // INSERT ... SELECT: not a declaration
        ++i;
        CStringArray columns;
        // Column names are read as a comma-separated list of words; a list ending in anything but
        // ) is an error.
        while (tokens[i].kind == TK_WORD) {
            columns.Add(tokens[i++].text);
            if (!IsPunct(tokens[i], u','))
                break;
            ++i;
        }
        if (!IsPunct(tokens[i], u')'))
            return fail(u"A column list is not closed");
        ++i;
        // A column list followed by something other than VALUES, such as SELECT, is not a
        // declaration.
        if (!IsWord(tokens[i], u"VALUES"))
            continue;
        ++i;
        if (!IsPunct(tokens[i], u'('))
            return fail(u"VALUES without a list");
        ++i;
        std::vector<Value> values;
        // Each value must be a single literal: ('Users', 'Name', NULL, 50) gives a text, a text, a
        // NULL and the number 50, while an expression such as GETDATE() fails.
        for (;;) {
            Value value;
            if (tokens[i].kind == TK_STRING) {
                value.text = tokens[i].text;
            } else if (tokens[i].kind == TK_NUMBER) {
                value.bNumber = true;
                value.text = tokens[i].text;
            } else if (IsWord(tokens[i], u"NULL")) {
                value.bNull = true;
            } else {
                return fail(u"A declared value is not a text, a number or NULL");
            }
            values.push_back(value);
            ++i;
            if (IsPunct(tokens[i], u',')) {
                ++i;
                continue;
            }
            break;
        }
        if (!IsPunct(tokens[i], u')'))
            return fail(u"A value list is not closed");
        // Columns and values pair up by position, so their counts must agree: three columns with
        // two values fail here.
        if (static_cast<INT_PTR>(values.size()) != columns.GetSize())
            return fail(u"The numbers of columns and values differ");

        bool bOk = true;
        // Example: INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType, ColumnLength)
        // VALUES ('Users', 'Name', 'nvarchar', 50) yields a row for Users.Name of type nvarchar
        // with length 50, its other fields at their defaults.
        if (strTable.CompareNoCase(u"#ColumnArray") == 0) {
            CSchemaColumn row;
            for (size_t n = 0; n < values.size() && bOk; ++n)
                bOk = SetColumnField(row, columns[static_cast<INT_PTR>(n)], values[n]);
            if (bOk && (row.m_strTableName.IsEmpty() || row.m_strColumnName.IsEmpty() || row.m_strColumnType.IsEmpty()))
                return fail(u"A column declaration lacks its table, name or type");
            if (bOk)
                m_arrColumns.Add(row);
        } else if (strTable.CompareNoCase(u"#DataArray") == 0) {
            CSchemaData row;
            for (size_t n = 0; n < values.size() && bOk; ++n)
                bOk = SetDataField(row, columns[static_cast<INT_PTR>(n)], values[n]);
            if (bOk && (row.m_strTableName.IsEmpty() || row.m_strFields.IsEmpty() || row.m_strValues.IsEmpty()))
                return fail(u"A data declaration lacks its table, fields or values");
            // Types outside SDT_DEFAULT to SDT_CONSTANT are refused; a row of another type would
            // match none of the runner's data steps.
            if (bOk && (row.m_nDataType < SDT_DEFAULT || row.m_nDataType > SDT_CONSTANT))
                return fail(u"A data declaration has an unknown data type");
            if (bOk)
                m_arrData.Add(row);
        } else if (strTable.CompareNoCase(u"#IndexArray") == 0) {
            CSchemaIndex row;
            for (size_t n = 0; n < values.size() && bOk; ++n)
                bOk = SetIndexField(row, columns[static_cast<INT_PTR>(n)], values[n]);
            if (bOk && (row.m_strTableName.IsEmpty() || row.m_strIndexName.IsEmpty()))
                return fail(u"An index declaration lacks its table or name");
            if (bOk)
                m_arrIndexes.Add(row);
        } else {
            // Any other # table before the generic part is an error rather than being skipped.
            return fail(u"Rows for an unknown declaration table");
        }
        if (!bOk)
            return fail(u"A declaration names an unknown column or has a value of the wrong kind");
        // Steps past the closing parenthesis of the value list.
        ++i;
    }
    // A script that never reaches DECLARE @ChangeColumn fails even when every declaration was
    // read; the arrays keep what was read.
    if (!bGeneric) {
        strError = u"The script has no generic part (DECLARE @ChangeColumn)";
        return FALSE;
    }
    return TRUE;
}

void CSchemaDeclarations::AddDataColumns()
{
    for (INT_PTR d = 0; d < m_arrData.GetSize(); ++d) {
        const CSchemaData& data = m_arrData[d];
        // Only config and constant rows need the column. The check runs against m_arrColumns as it
        // grows, so two data rows for one table add DataId only once.
        if (data.m_nDataType == SDT_DEFAULT)
            continue;
        bool bDeclared = false;
        for (INT_PTR c = 0; c < m_arrColumns.GetSize() && !bDeclared; ++c)
            bDeclared = m_arrColumns[c].m_strTableName.CompareNoCase(data.m_strTableName) == 0
                && m_arrColumns[c].m_strColumnName.CompareNoCase(u"DataId") == 0;
        // The appended column is a nullable int with default 0, no length, no identity and not in
        // the key. It follows the table's declared columns, and for a table with data but no
        // declared columns it becomes the only column, which also brings that table into
        // GetTableNames.
        if (bDeclared)
            continue;
        // Made in one go: a short literal assigned to a string that g++ 12 knows to be empty sends
        // its optimiser down an assign path it cannot rule out, and it warns of an impossible copy
        // (-Wstringop-overflow) in Release builds.
        m_arrColumns.Add(CSchemaColumn { .m_strTableName = data.m_strTableName,
            .m_strColumnName = u"DataId",
            .m_strColumnType = u"int",
            .m_nColumnNullAllowed = 1,
            .m_strColumnDefault = u"0" });
    }
}

CStringArray CSchemaDeclarations::GetTableNames() const
{
    CStringArray tables;
    // Case-insensitive de-duplication in first-seen order: columns for Users, Calls, users give
    // Users, Calls.
    for (INT_PTR c = 0; c < m_arrColumns.GetSize(); ++c) {
        bool bKnown = false;
        for (INT_PTR t = 0; t < tables.GetSize() && !bKnown; ++t)
            bKnown = tables[t].CompareNoCase(m_arrColumns[c].m_strTableName) == 0;
        if (!bKnown)
            tables.Add(m_arrColumns[c].m_strTableName);
    }
    return tables;
}

bool CSchemaDeclarations::HasData(const CString& strTableName, LONG nDataType) const
{
    // The data type must match exactly; the table name compares without regard to case.
    for (INT_PTR d = 0; d < m_arrData.GetSize(); ++d)
        if (m_arrData[d].m_nDataType == nDataType && m_arrData[d].m_strTableName.CompareNoCase(strTableName) == 0)
            return true;
    return false;
}

#include "platform/db/DBStatement.h"

#include "platform/db/Database.h"
#include "platform/db/OdbcCheck.h"

using odbc::Check;

namespace {

CDBValue::Kind KindOfSqlType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_BIGINT:
        return CDBValue::Long;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_DATETIME:
        return CDBValue::Timestamp;
    default:
        return CDBValue::Text;
    }
}

// Texts longer than this go as long texts: SQL Server takes at most 4000 characters in an
// nvarchar parameter.
constexpr SQLULEN kLongTextParam = 4000;
// Texts are read in pieces of this many characters; longer values take several calls.
constexpr size_t kTextPiece = 1024;

} // namespace

CDBStatement::CDBStatement(CDatabase& db)
    : m_pDatabase(&db)
{
    db.Register(this);
}

CDBStatement::~CDBStatement()
{
    if (m_pDatabase) {
        CloseCursor();
        ReleaseHandle();
        m_pDatabase->Unregister(this);
    }
    DetachFromDatabase();
}

void CDBStatement::DetachFromDatabase()
{
    if (m_hstmt) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = nullptr;
    }
    m_strPrepared.Empty();
    m_bCursorOpen = false;
    m_pDatabase = nullptr;
}

void CDBStatement::ReleaseHandle(bool bKeep)
{
    if (!m_hstmt)
        return;
    if (bKeep && m_pDatabase && !m_strPrepared.IsEmpty())
        m_pDatabase->KeepPrepared(m_strPrepared, m_hstmt);
    else
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
    m_hstmt = nullptr;
    m_strPrepared.Empty();
}

void CDBStatement::Execute(const CString& sql, const std::vector<CDBValue>& params)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDBException(CString(), u"The database is not open");
    Close();
    // The connection carries one result at a time: another statement's unread rows go to memory.
    m_pDatabase->BufferStreaming();
    SQLHDBC hdbc = m_pDatabase->GetHandle();
    // Prepared statements are kept on SQLite, whose driver prepares in its own process: the
    // PostgreSQL driver wraps each execution of a prepared statement in a savepoint of its own,
    // which a savepoint statement of ours would break, and leaks what a failed preparation made.
    const bool bKeep = m_pDatabase->GetDialect() == DBDialect::SQLite;
    // A handle prepared with another text is kept for whoever runs that one next.
    if (m_hstmt && m_strPrepared != sql)
        ReleaseHandle();
    if (!m_hstmt) {
        m_hstmt = bKeep ? m_pDatabase->TakePrepared(sql) : nullptr;
        if (m_hstmt)
            m_strPrepared = sql;
        else
            Check(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &m_hstmt), SQL_HANDLE_DBC, hdbc);
    } else {
        SQLFreeStmt(m_hstmt, SQL_RESET_PARAMS);
    }

    // The parameter buffers live until the statement has run.
    std::vector<SQLLEN> indicators(params.size());
    std::vector<SQLINTEGER> longs(params.size());
    std::vector<SQLBIGINT> wides(params.size());
    std::vector<SQL_TIMESTAMP_STRUCT> stamps(params.size());
    static const char16_t kEmpty[1] = { 0 };
    for (size_t i = 0; i < params.size(); ++i) {
        const CDBValue& p = params[i];
        SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_SUCCESS;
        switch (p.GetKind()) {
        case CDBValue::Long:
        case CDBValue::NullLong:
            indicators[i] = p.IsNull() ? SQL_NULL_DATA : 0;
            if (p.FitsLong()) {
                longs[i] = p.AsLong();
                rc = SQLBindParameter(
                    m_hstmt, n, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &longs[i], 0, &indicators[i]);
            } else {
                // A key as the database gave it (a row found beyond 32 bits) is bound whole.
                wides[i] = p.AsInt64();
                rc = SQLBindParameter(
                    m_hstmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &wides[i], 0, &indicators[i]);
            }
            break;
        case CDBValue::Timestamp:
        case CDBValue::NullTimestamp: {
            DBTIMESTAMP t = p.AsTimestamp();
            SQL_TIMESTAMP_STRUCT& s = stamps[i];
            s.year = t.year;
            s.month = t.month;
            s.day = t.day;
            s.hour = t.hour;
            s.minute = t.minute;
            s.second = t.second;
            // Whole seconds: a fraction with no declared digits is refused by SQL Server.
            s.fraction = 0;
            indicators[i] = p.IsNull() ? SQL_NULL_DATA : static_cast<SQLLEN>(sizeof(s));
            rc = SQLBindParameter(m_hstmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &s,
                sizeof(s), &indicators[i]);
            break;
        }
        case CDBValue::Text:
        case CDBValue::NullText: {
            const CString& text = p.GetText();
            SQLULEN chars = static_cast<SQLULEN>(text.GetLength());
            indicators[i] = p.IsNull() ? SQL_NULL_DATA : static_cast<SQLLEN>(chars * sizeof(SQLWCHAR));
            SQLSMALLINT type = chars > kLongTextParam ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            // A column size of 0 is refused by some drivers, even for an empty text.
            SQLULEN size = chars == 0 ? 1 : chars;
            SQLPOINTER data = const_cast<char16_t*>(p.IsNull() ? kEmpty : text.GetString());
            rc = SQLBindParameter(m_hstmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, type, size, 0, data,
                static_cast<SQLLEN>((chars + 1) * sizeof(SQLWCHAR)), &indicators[i]);
            break;
        }
        }
        Check(rc, SQL_HANDLE_STMT, m_hstmt);
    }

    SQLRETURN rc;
    if (!bKeep) {
        rc = Check(SQLExecDirectW(m_hstmt, odbc::W(sql), SQL_NTS), SQL_HANDLE_STMT, m_hstmt);
    } else {
        if (m_strPrepared.IsEmpty()) {
            Check(SQLPrepareW(m_hstmt, odbc::W(sql), SQL_NTS), SQL_HANDLE_STMT, m_hstmt);
            m_strPrepared = sql;
        }
        rc = Check(SQLExecute(m_hstmt), SQL_HANDLE_STMT, m_hstmt);
    }
    // SQL_NO_DATA: a change that touched no row.
    m_nRowsAffected = 0;
    if (rc != SQL_NO_DATA) {
        SQLLEN count = -1;
        if (SQL_SUCCEEDED(SQLRowCount(m_hstmt, &count)))
            m_nRowsAffected = static_cast<LONG>(count);
    }

    SQLSMALLINT columns = 0;
    if (rc != SQL_NO_DATA)
        Check(SQLNumResultCols(m_hstmt, &columns), SQL_HANDLE_STMT, m_hstmt);
    // The driver owns our parameter buffers until the parameters are reset.
    SQLFreeStmt(m_hstmt, SQL_RESET_PARAMS);
    if (columns <= 0) {
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        return;
    }
    m_names.resize(static_cast<size_t>(columns));
    m_readKinds.resize(static_cast<size_t>(columns));
    for (SQLSMALLINT c = 0; c < columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeColW(
                  m_hstmt, static_cast<SQLUSMALLINT>(c + 1), name, 256, &nameLength, &type, &size, &digits, &nullable),
            SQL_HANDLE_STMT, m_hstmt);
        m_names[static_cast<size_t>(c)] = odbc::FromW(name, std::min<size_t>(static_cast<size_t>(nameLength), 255));
        m_readKinds[static_cast<size_t>(c)]
            = static_cast<size_t>(c) < m_kinds.size() ? m_kinds[static_cast<size_t>(c)] : KindOfSqlType(type);
    }
    m_bCursorOpen = true;
    m_pDatabase->SetStreaming(this);
}

BOOL CDBStatement::Fetch()
{
    if (!m_buffered.empty()) {
        m_row = std::move(m_buffered.front());
        m_buffered.pop_front();
        return TRUE;
    }
    if (!m_bCursorOpen) {
        m_row.clear();
        return FALSE;
    }
    if (Check(SQLFetch(m_hstmt), SQL_HANDLE_STMT, m_hstmt) == SQL_NO_DATA) {
        CloseCursor();
        m_row.clear();
        return FALSE;
    }
    ReadRow(m_row);
    return TRUE;
}

void CDBStatement::ReadRow(std::vector<CDBValue>& row)
{
    row.resize(m_readKinds.size());
    for (size_t c = 0; c < m_readKinds.size(); ++c) {
        SQLUSMALLINT col = static_cast<SQLUSMALLINT>(c + 1);
        SQLLEN ind = 0;
        switch (m_readKinds[c]) {
        case CDBValue::Long:
        case CDBValue::NullLong: {
            // Read 64 bits wide: the SQLite driver cuts a wider integer to 32 bits without an error,
            // which would load key 4294967297 as key 1.
            SQLBIGINT v = 0;
            Check(SQLGetData(m_hstmt, col, SQL_C_SBIGINT, &v, 0, &ind), SQL_HANDLE_STMT, m_hstmt);
            row[c] = ind == SQL_NULL_DATA ? CDBValue::Null(CDBValue::NullLong) : CDBValue::FromInt64(v);
            break;
        }
        case CDBValue::Timestamp:
        case CDBValue::NullTimestamp: {
            SQL_TIMESTAMP_STRUCT s = {};
            Check(SQLGetData(m_hstmt, col, SQL_C_TYPE_TIMESTAMP, &s, sizeof(s), &ind), SQL_HANDLE_STMT, m_hstmt);
            if (ind == SQL_NULL_DATA) {
                row[c] = CDBValue::Null(CDBValue::NullTimestamp);
            } else {
                DBTIMESTAMP t;
                t.year = s.year;
                t.month = s.month;
                t.day = s.day;
                t.hour = s.hour;
                t.minute = s.minute;
                t.second = s.second;
                t.fraction = s.fraction;
                row[c] = CDBValue(t);
            }
            break;
        }
        case CDBValue::Text:
        case CDBValue::NullText: {
            // Read in pieces until the driver has no more: a long text is never cut.
            if (m_textBuffer.size() < kTextPiece + 1)
                m_textBuffer.resize(kTextPiece + 1);
            const SQLLEN bufferBytes = static_cast<SQLLEN>(m_textBuffer.size() * sizeof(SQLWCHAR));
            std::u16string text;
            bool isNull = false;
            for (;;) {
                SQLRETURN rc = Check(SQLGetData(m_hstmt, col, SQL_C_WCHAR, m_textBuffer.data(), bufferBytes, &ind),
                    SQL_HANDLE_STMT, m_hstmt);
                if (rc == SQL_NO_DATA)
                    break;
                if (ind == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                size_t chars;
                if (ind == SQL_NO_TOTAL || ind >= bufferBytes)
                    chars = m_textBuffer.size() - 1; // a full piece, less the terminating zero
                else
                    chars = static_cast<size_t>(ind) / sizeof(SQLWCHAR);
                text.append(m_textBuffer.data(), chars);
                if (rc == SQL_SUCCESS)
                    break;
                // SQL_SUCCESS_WITH_INFO with 01004: more of the value is left to read. A
                // driver that reports a full piece without truncation has nothing more.
                if (!(ind == SQL_NO_TOTAL || ind >= bufferBytes))
                    break;
            }
            row[c] = isNull ? CDBValue::Null(CDBValue::NullText) : CDBValue(CString(std::move(text)));
            break;
        }
        }
    }
}

void CDBStatement::BufferRemaining()
{
    if (!m_bCursorOpen)
        return;
    std::vector<CDBValue> row;
    while (Check(SQLFetch(m_hstmt), SQL_HANDLE_STMT, m_hstmt) != SQL_NO_DATA) {
        ReadRow(row);
        m_buffered.push_back(std::move(row));
        row.clear();
    }
    CloseCursor();
}

void CDBStatement::CloseCursor()
{
    if (m_bCursorOpen) {
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        m_bCursorOpen = false;
    }
    if (m_pDatabase)
        m_pDatabase->ReleaseStreaming(this);
}

void CDBStatement::Close()
{
    CloseCursor();
    m_buffered.clear();
    m_row.clear();
    m_names.clear();
    m_readKinds.clear();
    m_nRowsAffected = -1;
}

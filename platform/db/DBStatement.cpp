#include "platform/db/DBStatement.h"

#include "platform/db/Database.h"
#include "platform/db/OdbcCheck.h"
#include "platform/db/ResultReader.h"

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

} // namespace

CDBStatement::CDBStatement(CDatabase& db)
    : m_pDatabase(&db)
    , m_pReader(std::make_unique<CResultReader>())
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
    m_pReader->Close();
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
    m_pReader->Close();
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
    std::vector<CResultReader::Column> read(static_cast<size_t>(columns));
    for (SQLSMALLINT c = 0; c < columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeColW(
                  m_hstmt, static_cast<SQLUSMALLINT>(c + 1), name, 256, &nameLength, &type, &size, &digits, &nullable),
            SQL_HANDLE_STMT, m_hstmt);
        m_names[static_cast<size_t>(c)] = odbc::FromW(name, std::min<size_t>(static_cast<size_t>(nameLength), 255));
        read[static_cast<size_t>(c)].kind
            = static_cast<size_t>(c) < m_kinds.size() ? m_kinds[static_cast<size_t>(c)] : KindOfSqlType(type);
        read[static_cast<size_t>(c)].size = size;
    }
    CResultReader::Driver driver;
    driver.getDataExtensions = m_pDatabase->m_nGetDataExtensions;
    // The SQLite driver keeps the texts of a result as UTF-8 and converts each wide read with an
    // allocation of its own: the UTF-8 itself is a good deal cheaper to read.
    driver.bUtf8Texts = m_pDatabase->GetDialect() == DBDialect::SQLite;
    m_bCursorOpen = true;
    m_pDatabase->SetStreaming(this);
    m_pReader->Open(m_hstmt, read, driver);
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
    if (!m_pReader->Next(m_row)) {
        CloseCursor();
        m_row.clear();
        return FALSE;
    }
    return TRUE;
}

void CDBStatement::BufferRemaining()
{
    if (!m_bCursorOpen)
        return;
    std::vector<CDBValue> row;
    while (m_pReader->Next(row)) {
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
    m_pReader->Close();
    if (m_pDatabase)
        m_pDatabase->ReleaseStreaming(this);
}

void CDBStatement::Close()
{
    CloseCursor();
    m_buffered.clear();
    m_row.clear();
    m_names.clear();
    m_nRowsAffected = -1;
}

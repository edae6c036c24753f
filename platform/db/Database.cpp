#include "platform/db/Database.h"

#include "platform/db/DataSources.h"
#include "platform/db/DBStatement.h"
#include "platform/db/OdbcCheck.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <utility>

using odbc::Check;

namespace {

// Frees a statement handle when the scope ends, also on an exception.
struct StatementHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StatementHandle()
    {
        if (h)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// The SQLite driver makes a missing database file while it connects, with the modes the umask
// leaves. The databases hold the mailbox passwords, so a file made then is its owner's alone.
// Narrowing the umask for the call, rather than making the file first, needs no guess at which
// driver a data source names or where its file would go; it only ever takes rights away from what
// is created meanwhile, and it is put back at once (connections are made on the one UI thread).
class CPrivateFileMask {
public:
    CPrivateFileMask()
        : m_old(::umask(077))
    {
        ::umask(m_old | 077);
    }
    ~CPrivateFileMask() { ::umask(m_old); }
    CPrivateFileMask(const CPrivateFileMask&) = delete;
    CPrivateFileMask& operator=(const CPrivateFileMask&) = delete;

private:
    mode_t m_old;
};

DBDialect DialectOf(const CString& dbmsName)
{
    CString name = dbmsName;
    name.MakeLower();
    if (name.Find(u"sqlite") >= 0)
        return DBDialect::SQLite;
    if (name.Find(u"postgres") >= 0)
        return DBDialect::PostgreSQL;
    if (name.Find(u"sql server") >= 0)
        return DBDialect::SQLServer;
    return DBDialect::Unknown;
}

} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    Close();
}

BOOL CDatabase::OpenEx(const CString& connect, DWORD options)
{
    Close();
    CString conn = connect;
    if (conn.Left(5).CompareNoCase(u"ODBC;") == 0)
        conn = conn.Mid(5);
    if (conn.IsEmpty() && !(options & noOdbcDialog) && GetDataSourcePrompt()) {
        CString name;
        switch (GetDataSourcePrompt()(GetDataSources(), name)) {
        case DataSourcePromptResult::Cancelled:
            return FALSE;
        case DataSourcePromptResult::Chosen:
            conn = u"DSN=" + name + u";";
            break;
        case DataSourcePromptResult::NoWindow:
            break;
        }
    }
    Connect(conn, options, 0);
    return TRUE;
}

void CDatabase::Connect(const CString& conn, DWORD options, DWORD nLoginTimeout)
{
    SQLHENV henv = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)))
        throw CDBException(CString(), u"Cannot allocate the ODBC environment");
    SQLHDBC hdbc = SQL_NULL_HDBC;
    try {
        Check(SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
            henv);
        Check(SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc), SQL_HANDLE_ENV, henv);
        if (options & openReadOnly)
            Check(SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0),
                SQL_HANDLE_DBC, hdbc);
        // A driver that does not take it waits as long as it always does.
        if (nLoginTimeout)
            SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN { nLoginTimeout }), 0);
        // Never the driver's own dialog: the only prompt is the program's, above.
        SQLRETURN rc;
        {
            CPrivateFileMask mask;
            rc = SQLDriverConnectW(hdbc, nullptr, odbc::W(conn), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        }
        Check(rc, SQL_HANDLE_DBC, hdbc);
    } catch (...) {
        if (hdbc)
            SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        SQLFreeHandle(SQL_HANDLE_ENV, henv);
        throw;
    }
    m_henv = henv;
    m_hdbc = hdbc;
    m_strConnect = conn;

    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    try {
        Check(SQLGetInfoW(hdbc, SQL_DBMS_NAME, name, sizeof(name), &length), SQL_HANDLE_DBC, hdbc);
    } catch (...) {
        Close();
        throw;
    }
    m_strDBMSName = odbc::FromW(name, std::min<size_t>(static_cast<size_t>(length) / sizeof(SQLWCHAR), 255));
    m_dialect = DialectOf(m_strDBMSName);
    // The server's major version ("15.00.0005" gives 15): which functions tell a transaction's id.
    SQLWCHAR version[64] = {};
    SQLSMALLINT versionLength = 0;
    m_nServerVersion = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_DBMS_VER, version, sizeof(version), &versionLength))) {
        const CString text
            = odbc::FromW(version, std::min<size_t>(static_cast<size_t>(versionLength) / sizeof(SQLWCHAR), 63));
        for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && m_nServerVersion < 10000; ++i)
            m_nServerVersion = m_nServerVersion * 10 + (text[i] - u'0');
    }
    SQLUSMALLINT commitBehavior = SQL_CB_PRESERVE, rollbackBehavior = SQL_CB_PRESERVE;
    SQLGetInfoW(hdbc, SQL_CURSOR_COMMIT_BEHAVIOR, &commitBehavior, sizeof(commitBehavior), nullptr);
    SQLGetInfoW(hdbc, SQL_CURSOR_ROLLBACK_BEHAVIOR, &rollbackBehavior, sizeof(rollbackBehavior), nullptr);
    m_bEndDropsPrepared = commitBehavior == SQL_CB_DELETE || rollbackBehavior == SQL_CB_DELETE;
    SQLUINTEGER getData = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_GETDATA_EXTENSIONS, &getData, sizeof(getData), nullptr)))
        getData = 0;
    m_nGetDataExtensions = getData;
}

void CDatabase::Close()
{
    for (CDBStatement* s : std::vector<CDBStatement*>(m_statements))
        s->DetachFromDatabase();
    m_statements.clear();
    m_pStreaming = nullptr;
    FreePrepared();
    if (m_hdbc) {
        if (m_bInTransaction) {
            SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
            m_bInTransaction = FALSE;
            m_nSavepoints = 0;
        }
        m_bTransactionBroken = false;
        SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = nullptr;
    }
    if (m_henv) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = nullptr;
    }
    m_dialect = DBDialect::Unknown;
    m_strDBMSName.Empty();
    m_strConnect.Empty();
    m_nGetDataExtensions = 0;
    m_nServerVersion = 0;
}

void CDatabase::TakeOver(CDatabase& other)
{
    Close();
    m_henv = std::exchange(other.m_henv, nullptr);
    m_hdbc = std::exchange(other.m_hdbc, nullptr);
    m_dialect = other.m_dialect;
    m_strDBMSName = other.m_strDBMSName;
    m_strConnect = other.m_strConnect;
    m_bEndDropsPrepared = other.m_bEndDropsPrepared;
    m_nGetDataExtensions = other.m_nGetDataExtensions;
    m_nServerVersion = other.m_nServerVersion;
    other.Close();
}

void CDatabase::ExecuteSQL(const CString& sql)
{
    RunBatch(sql, nullptr);
}

void CDatabase::ExecuteSQL(const CString& sql, CStringArray& messages)
{
    RunBatch(sql, &messages);
}

void CDatabase::RunBatch(const CString& sql, CStringArray* messages)
{
    if (!m_hdbc)
        throw CDBException(CString(), u"The database is not open");
    BufferStreaming();
    if (m_dialect == DBDialect::SQLite) {
        // The SQLite driver runs one statement a call ("only one SQL statement allowed"): the
        // batch is split at its semicolons and run statement by statement.
        for (const CString& one : SplitStatements(sql))
            RunStatement(one, messages);
        return;
    }
    RunStatement(sql, messages);
}

void CDatabase::RunStatement(const CString& sql, CStringArray* messages)
{
    if (messages && m_dialect == DBDialect::PostgreSQL) {
        CStringArray raw;
        ExecuteOne(sql, &raw);
        for (const CString& m : raw)
            SplitNotices(m, *messages);
        return;
    }
    ExecuteOne(sql, messages);
}

void CDatabase::SplitNotices(const CString& record, CStringArray& messages)
{
    // The PostgreSQL driver joins the notices of one call into one record:
    // "NOTICE: first;NOTICE: second". Each becomes a message of its own, without the severity.
    static const char16_t* const kSeverities[] = { u"NOTICE: ", u"WARNING: ", u"INFO: ", u"LOG: ", u"DEBUG: " };
    auto severityAt = [&](int pos) -> int {
        for (const char16_t* sev : kSeverities) {
            CString tag(sev);
            if (record.Mid(pos, tag.GetLength()) == tag)
                return tag.GetLength();
        }
        return 0;
    };
    int start = 0;
    const int n = record.GetLength();
    while (start <= n) {
        int skip = severityAt(start);
        int end = start + skip;
        // The next ';' that starts another notice ends this one.
        for (;;) {
            end = record.Find(u';', end);
            if (end < 0 || severityAt(end + 1))
                break;
            ++end;
        }
        CString one = record.Mid(start + skip, (end < 0 ? n : end) - start - skip);
        messages.Add(one);
        if (end < 0)
            break;
        start = end + 1;
    }
}

void CDatabase::ExecuteOne(const CString& sql, CStringArray* messages)
{
    StatementHandle stmt;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &stmt.h), SQL_HANDLE_DBC, m_hdbc);
    SQLRETURN rc = Check(SQLExecDirectW(stmt.h, odbc::W(sql), SQL_NTS), SQL_HANDLE_STMT, stmt.h, messages);
    // Every result of the batch is read through: on SQL Server a statement further down the
    // batch runs (and reports its error or PRINT) only when its result is reached. SQL_NO_DATA
    // of one result (a change that touched no row, even the first) still has results after it.
    for (;;) {
        if (rc != SQL_NO_DATA) {
            SQLSMALLINT columns = 0;
            Check(SQLNumResultCols(stmt.h, &columns), SQL_HANDLE_STMT, stmt.h);
            if (columns > 0) {
                while (Check(SQLFetch(stmt.h), SQL_HANDLE_STMT, stmt.h, messages) != SQL_NO_DATA) { }
            }
        }
        rc = Check(SQLMoreResults(stmt.h), SQL_HANDLE_STMT, stmt.h, messages);
        if (rc == SQL_NO_DATA)
            break;
    }
}

namespace {

// A CREATE TRIGGER statement whose BEGIN ... END body is not closed yet: its semicolons end the
// statements of the body, not the trigger.
bool InTriggerBody(const CString& statement)
{
    CString s = statement;
    s.Trim();
    s.MakeUpper();
    if (s.Left(6) != u"CREATE")
        return false;
    int trigger = s.Find(u"TRIGGER");
    if (trigger < 0)
        return false;
    // Only the words between CREATE and TRIGGER (TEMP, TEMPORARY) may come first.
    CString between = s.Mid(6, trigger - 6);
    between.Trim();
    if (!between.IsEmpty() && between != u"TEMP" && between != u"TEMPORARY")
        return false;
    if (s.Find(u"BEGIN") < 0)
        return true;
    if (s.GetLength() < 3 || s.Right(3) != u"END")
        return true;
    // "END" must be a word of its own.
    return s.GetLength() > 3 && (std::iswalnum(s[s.GetLength() - 4]) || s[s.GetLength() - 4] == u'_');
}

} // namespace

std::vector<CString> CDatabase::SplitStatements(const CString& sql)
{
    std::vector<CString> statements;
    CString current;
    const int n = sql.GetLength();
    auto flush = [&]() {
        CString s = current;
        s.Trim();
        if (!s.IsEmpty())
            statements.push_back(s);
        current.Empty();
    };
    for (int i = 0; i < n;) {
        char16_t c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            char16_t close = c == u'[' ? u']' : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote stays inside the literal.
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            int end = std::min(j + 1, n);
            current += sql.Mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.Find(u'\n', i);
            i = j < 0 ? n : j + 1;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.Find(u"*/", i + 2);
            i = j < 0 ? n : j + 2;
            current += u' ';
        } else if (c == u';') {
            if (InTriggerBody(current)) {
                current += c;
            } else {
                flush();
            }
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return statements;
}

BOOL CDatabase::BeginTrans()
{
    if (!m_hdbc)
        throw CDBException(CString(), u"The database is not open");
    if (m_bInTransaction)
        throw CDBException(CString(), u"A transaction is already open on this connection");
    BufferStreaming();
    Check(SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
        SQL_HANDLE_DBC, m_hdbc);
    m_bInTransaction = TRUE;
    return TRUE;
}

BOOL CDatabase::CommitTrans()
{
    EndTransaction(true);
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    EndTransaction(false);
    return TRUE;
}

void CDatabase::EndTransaction(bool commit)
{
    if (!m_hdbc || !m_bInTransaction)
        throw CDBException(CString(), u"No transaction is open on this connection");
    // Some drivers close every cursor at the end of a transaction: read them first.
    BufferStreaming();
    std::optional<CDBException> failure;
    // The transaction's id, taken inside it: when the commit's answer is lost, the server can
    // still be asked whether it committed. A failure here (the connection lost, the transaction
    // aborted) leaves nothing to commit.
    CString strXact;
    if (commit && !m_bTransactionBroken && m_dialect == DBDialect::PostgreSQL) {
        try {
            strXact = CurrentTransactionID();
        } catch (const CDBException& e) {
            failure = e;
            commit = false;
        }
    }
    const bool bBroken = m_bTransactionBroken;
    m_bInTransaction = FALSE;
    m_bTransactionBroken = false;
    m_nSavepoints = 0;
    if (m_bEndDropsPrepared) {
        FreePrepared();
        for (CDBStatement* statement : m_statements)
            statement->ReleaseHandle(false);
    }
    if (commit && bBroken) {
        // What such a transaction holds is not known: none of it may count as stored.
        failure
            = CDBException(CString(), u"A part of the transaction could not be taken back, so none of it is stored");
        commit = false;
    }
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    bool bRolledBack = !commit && SQL_SUCCEEDED(rc);
    if (!SQL_SUCCEEDED(rc)) {
        CDBException error = odbc::MakeException(SQL_HANDLE_DBC, m_hdbc, u"Cannot end the transaction");
        // The commit went to the server, and its answer was lost with the connection: the
        // server may have committed all the same.
        if (commit && IsConnectionDead()) {
            SettleLostCommit(strXact, error);
            return;
        }
        if (!failure)
            failure = error;
        // A commit that failed can leave the transaction open: a later statement or the switch
        // back to auto-commit would store it after all.
        if (commit)
            bRolledBack = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK));
    } else if (commit && IsConnectionDead()) {
        // Some drivers answer a commit on a lost connection without an error: whether the
        // server has it is asked all the same.
        SettleLostCommit(strXact, CDBException(CString(), u"The driver answered the commit on a lost connection"));
        return;
    } else {
        bRolledBack = true;
    }
    const bool bDead = IsConnectionDead();
    if (failure && bDead)
        failure->m_bConnectionLost = true;
    if (!bRolledBack || bDead) {
        // Nothing may run on a connection whose transaction could not be ended.
        Close();
    } else {
        // Auto-commit comes back, so that the connection stays usable.
        SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    if (failure)
        throw *failure;
}

namespace {

// The id text of a transaction that wrote nothing, so that the server gave it no id.
constexpr const char16_t* kNoTransactionID = u"none";

} // namespace

CString CDatabase::CurrentTransactionID()
{
    // Servers before 10 cannot be asked later: no id. A transaction that wrote nothing has none
    // either, and then its commit has nothing to lose.
    if (m_nServerVersion < 10)
        return CString();
    CDBStatement statement(*this);
    statement.SetColumnKinds({ CDBValue::Text });
    statement.Execute(m_nServerVersion >= 13 ? u"SELECT CAST(pg_current_xact_id_if_assigned() AS text)"
                                             : u"SELECT CAST(txid_current_if_assigned() AS text)");
    CString id;
    if (statement.Fetch() && !statement.GetValue(0).IsNull())
        id = statement.GetValue(0).AsText();
    statement.Close();
    return id.IsEmpty() ? CString(kNoTransactionID) : id;
}

namespace {

enum class CommitOutcome { Committed, Aborted, Unknown };

// How long a transaction may still be in progress on the server after its client lost the
// connection (the server finishing the commit it had received) before its outcome counts as
// unknown; how long the new connection may take.
constexpr auto kSettleWait = std::chrono::seconds(5);
constexpr DWORD kSettleLoginSeconds = 10;

} // namespace

void CDatabase::SettleLostCommit(const CString& strXact, CDBException lost)
{
    const CString connect = m_strConnect;
    const int nServerVersion = m_nServerVersion;
    Close();
    lost.m_bConnectionLost = true;
    // Without an id (a server that cannot be asked) nothing can be learnt.
    if (strXact.IsEmpty()) {
        lost.m_bOutcomeUnknown = true;
        throw lost;
    }
    // A new connection with the same connect string asks the server what became of the
    // transaction; it stays this object's connection, so that the work can go on.
    CommitOutcome outcome = CommitOutcome::Unknown;
    CDatabase other;
    try {
        other.Connect(connect, noOdbcDialog, kSettleLoginSeconds);
        // A transaction that wrote nothing stored nothing either way.
        if (strXact == kNoTransactionID)
            outcome = CommitOutcome::Committed;
        const auto deadline = std::chrono::steady_clock::now() + kSettleWait;
        while (outcome == CommitOutcome::Unknown) {
            CDBStatement statement(other);
            statement.SetColumnKinds({ CDBValue::Text });
            statement.Execute(nServerVersion >= 13 ? u"SELECT pg_xact_status(CAST(? AS xid8))"
                                                   : u"SELECT txid_status(CAST(? AS bigint))",
                { strXact });
            CString status;
            if (statement.Fetch() && !statement.GetValue(0).IsNull())
                status = statement.GetValue(0).AsText();
            statement.Close();
            if (status == u"committed")
                outcome = CommitOutcome::Committed;
            else if (status == u"aborted")
                outcome = CommitOutcome::Aborted;
            // "in progress": the server has not finished with it yet. No status at all: too old
            // to be known any more.
            else if (status != u"in progress" || std::chrono::steady_clock::now() >= deadline)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const CDBException&) {
        // The server stays away: nothing can be learnt.
    }
    if (other.IsOpen())
        TakeOver(other);
    if (outcome == CommitOutcome::Committed)
        return;
    lost.m_bOutcomeUnknown = outcome == CommitOutcome::Unknown;
    throw lost;
}

bool CDatabase::IsConnectionDead() const
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!m_hdbc)
        return true;
    // A driver that cannot tell counts as alive.
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(m_hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, sizeof(dead), nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

CString CDatabase::QuoteName(const CString& name) const
{
    CString bare = name;
    if (bare.GetLength() >= 2 && bare[0] == u'[' && bare[bare.GetLength() - 1] == u']')
        bare = bare.Mid(1, bare.GetLength() - 2);
    switch (m_dialect) {
    case DBDialect::SQLServer:
        bare.Replace(u"]", u"]]");
        return u"[" + bare + u"]";
    case DBDialect::SQLite:
        // Not double quotes: SQLite reads a double-quoted name that matches no column as a
        // text literal, so a missing column would load its own name instead of failing.
        // Brackets and backticks always name a column.
        if (bare.Find(u']') < 0)
            return u"[" + bare + u"]";
        bare.Replace(u"`", u"``");
        return u"`" + bare + u"`";
    case DBDialect::PostgreSQL:
        // Unquoted names fold to lower case there; quoting the folded name matches a table
        // created as ForBiddenDestinations when the program asks for ForbiddenDestinations.
        bare.MakeLower();
        [[fallthrough]];
    default:
        bare.Replace(u"\"", u"\"\"");
        return u"\"" + bare + u"\"";
    }
}

CString CDatabase::QuoteNames(const CString& sql) const
{
    if (m_dialect == DBDialect::SQLServer || m_dialect == DBDialect::SQLite)
        return sql;
    CString out;
    const int n = sql.GetLength();
    for (int i = 0; i < n;) {
        char16_t c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name runs to its closing quote; doubled quotes stay inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            int end = std::min(j + 1, n);
            out += sql.Mid(i, end - i);
            i = end;
        } else if (c == u'[') {
            int close = sql.Find(u']', i);
            if (close < 0) {
                out += sql.Mid(i);
                break;
            }
            out += QuoteName(sql.Mid(i, close - i + 1));
            i = close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void CDatabase::SetStreaming(CDBStatement* statement)
{
    if (m_pStreaming && m_pStreaming != statement)
        m_pStreaming->BufferRemaining();
    m_pStreaming = statement;
}

void CDatabase::ReleaseStreaming(CDBStatement* statement)
{
    if (m_pStreaming == statement)
        m_pStreaming = nullptr;
}

void CDatabase::BufferStreaming()
{
    if (m_pStreaming) {
        CDBStatement* s = m_pStreaming;
        m_pStreaming = nullptr;
        s->BufferRemaining();
    }
}

namespace {

// Enough for the statements one save or load runs again and again.
constexpr size_t kPreparedKept = 32;

} // namespace

void* CDatabase::TakePrepared(const CString& sql)
{
    for (auto it = m_prepared.rbegin(); it != m_prepared.rend(); ++it) {
        if (it->sql == sql) {
            void* hstmt = it->hstmt;
            m_prepared.erase(std::next(it).base());
            return hstmt;
        }
    }
    return nullptr;
}

void CDatabase::KeepPrepared(const CString& sql, void* hstmt)
{
    if (!m_hdbc) {
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        return;
    }
    SQLFreeStmt(hstmt, SQL_CLOSE);
    SQLFreeStmt(hstmt, SQL_UNBIND);
    SQLFreeStmt(hstmt, SQL_RESET_PARAMS);
    if (m_prepared.size() >= kPreparedKept) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_prepared.front().hstmt);
        m_prepared.erase(m_prepared.begin());
    }
    m_prepared.push_back({ sql, hstmt });
}

void CDatabase::FreePrepared()
{
    for (const PreparedStatement& p : m_prepared)
        SQLFreeHandle(SQL_HANDLE_STMT, p.hstmt);
    m_prepared.clear();
}

void CDatabase::Register(CDBStatement* statement)
{
    m_statements.push_back(statement);
}

void CDatabase::Unregister(CDBStatement* statement)
{
    ReleaseStreaming(statement);
    m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), statement), m_statements.end());
}

CDBTransaction::CDBTransaction(CDatabase& db)
    : m_db(db)
{
    if (!m_db.InTransaction()) {
        m_db.BeginTrans();
        return;
    }
    CString name;
    name.Format(u"merivane_part%d", m_db.m_nSavepoints + 1);
    try {
        Run((m_db.GetDialect() == DBDialect::SQLServer ? u"SAVE TRANSACTION " : u"SAVEPOINT ") + name);
    } catch (const CDBException&) {
        // Without its savepoint the failure cannot be taken back alone.
        m_db.m_bTransactionBroken = true;
        throw;
    }
    ++m_db.m_nSavepoints;
    m_strSavepoint = name;
}

CDBTransaction::~CDBTransaction()
{
    if (m_bDone || !m_db.IsOpen() || !m_db.InTransaction())
        return;
    try {
        if (m_strSavepoint.IsEmpty()) {
            m_db.Rollback();
            return;
        }
        --m_db.m_nSavepoints;
        if (m_db.GetDialect() == DBDialect::SQLServer) {
            Run(u"ROLLBACK TRANSACTION " + m_strSavepoint);
        } else {
            Run(u"ROLLBACK TO SAVEPOINT " + m_strSavepoint);
            Run(u"RELEASE SAVEPOINT " + m_strSavepoint);
        }
    } catch (const CDBException&) {
        // The rollback of a failed save: the first error is the one reported. The transaction
        // is no longer known to hold only its other parts, so it cannot be committed.
        m_db.m_bTransactionBroken = true;
    }
}

void CDBTransaction::Run(const CString& sql)
{
    // One statement, kept prepared where the connection keeps them: a batch runs it for each save.
    CDBStatement statement(m_db);
    statement.Execute(sql);
}

void CDBTransaction::Commit()
{
    if (m_strSavepoint.IsEmpty()) {
        m_db.CommitTrans();
    } else {
        // SQL Server keeps its savepoints until the transaction ends.
        if (m_db.GetDialect() != DBDialect::SQLServer)
            Run(u"RELEASE SAVEPOINT " + m_strSavepoint);
        --m_db.m_nSavepoints;
    }
    m_bDone = true;
}

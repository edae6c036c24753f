// CDatabase: one ODBC connection, opened from a connect string. It runs
// batches of SQL, knows the dialect of the server behind it (which decides how names are quoted
// and how a new row's key is read back) and brackets several changes into one transaction.
// Every failure raises CDBException.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CDBException;
class CDBStatement;

// The server behind a connection, read from the driver's DBMS name.
enum class DBDialect { Unknown, SQLite, PostgreSQL, SQLServer };

class CDatabase {
public:
    // Options of OpenEx, with the values of the original class.
    enum {
        openExclusive = 0x0001,
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with the connect string ("DSN=x" or "Driver=...;..."; a leading "ODBC;" is
    // dropped). openReadOnly asks the driver for a read-only connection. Returns TRUE; raises
    // CDBException with the driver's text when the connection fails. The connect string (which
    // may hold a password) never appears in an error.
    // Only an empty connect string without noOdbcDialog asks the user: the installed data-source
    // prompt (platform/db/DataSources.h) lists the data sources; a choice connects with
    // "DSN=<name>;", a cancel opens nothing and returns FALSE. Without a prompt or a window to
    // prompt from, the empty string goes to the driver manager, which refuses it. No other open
    // ever prompts.
    BOOL OpenEx(const CString& connect, DWORD options = 0);
    // The connect string the open connection was made with, without "ODBC;" (empty when closed).
    const CString& GetConnect() const { return m_strConnect; }
    // Rolls back an open transaction, closes every statement and disconnects. Safe when closed.
    void Close();
    BOOL IsOpen() const { return m_hdbc != nullptr; }

    // Runs sql as one batch and reads through every result it returns (rows, counts and
    // messages), so that the whole batch has run when it returns.
    void ExecuteSQL(const CString& sql);
    // The same, and appends the text of every informational message of the batch (PRINT on
    // SQL Server, notices elsewhere) to messages, in their order.
    void ExecuteSQL(const CString& sql, CStringArray& messages);

    // Transactions: BeginTrans switches auto-commit off until CommitTrans or Rollback. Not
    // nested: BeginTrans while one is open raises CDBException. A commit that fails is rolled
    // back on the connection; so is one whose savepoint could not be rolled back (a part that
    // failed inside it), and each raises CDBException. A connection whose transaction cannot be
    // rolled back is closed.
    // A commit whose answer the lost connection took along (or that the driver answers on a
    // lost connection) may have been made: on PostgreSQL the id taken inside the transaction is
    // asked about on a new connection with the same connect string, which then takes the lost
    // one's place. Committed: CommitTrans returns. Not committed: CDBException with
    // m_bConnectionLost. Still in progress after a few seconds, the server not reachable, or
    // another server (which cannot be asked): CDBException with m_bOutcomeUnknown as well.
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();
    BOOL InTransaction() const { return m_bInTransaction; }

    // The connection is closed, or the driver knows it is lost (false when it cannot tell).
    bool IsConnectionDead() const;

    DBDialect GetDialect() const { return m_dialect; }
    // The driver's DBMS name ("SQLite", "PostgreSQL", "Microsoft SQL Server").
    const CString& GetDBMSName() const { return m_strDBMSName; }

    // One identifier, with or without its brackets ("[TAVs]" or "TAVs"), quoted for the
    // dialect: [TAVs] on SQLite and SQL Server, "tavs" on PostgreSQL (names there are
    // lower case, so that they match whatever case the schema and the program write them in).
    CString QuoteName(const CString& name) const;
    // sql with every bracketed name outside string literals quoted for the dialect.
    CString QuoteNames(const CString& sql) const;

    // The statements of a batch, split at the semicolons outside literals, quoted names and
    // comments (comments dropped, empty statements left out).
    static std::vector<CString> SplitStatements(const CString& sql);

    // The driver's connection handle (an SQLHDBC) for the statements of this layer.
    void* GetHandle() const { return m_hdbc; }

private:
    friend class CDBStatement;
    friend class CDBTransaction;
    // A statement that still has unread rows on the connection. Before the next statement runs,
    // its rows are read into memory: a connection carries one result at a time on some drivers.
    void SetStreaming(CDBStatement* statement);
    void ReleaseStreaming(CDBStatement* statement);
    void Register(CDBStatement* statement);
    void Unregister(CDBStatement* statement);
    void BufferStreaming();
    void RunBatch(const CString& sql, CStringArray* messages);
    void RunStatement(const CString& sql, CStringArray* messages);
    void ExecuteOne(const CString& sql, CStringArray* messages);
    static void SplitNotices(const CString& record, CStringArray& messages);
    void EndTransaction(bool commit);
    // Connects; a login timeout in seconds (0: the driver's own).
    void Connect(const CString& conn, DWORD options, DWORD nLoginTimeout);
    // The open connection of other becomes this object's (this one's is closed first).
    void TakeOver(CDatabase& other);
    // The id the server gave the open transaction, for asking about its commit later: "none"
    // when it wrote nothing, empty when the server cannot be asked.
    CString CurrentTransactionID();
    // A commit's answer was lost with the connection: returns when the server committed it,
    // raises lost (marked as lost, and as unknown when nothing could be learnt) otherwise.
    void SettleLostCommit(const CString& strXact, CDBException lost);
    // Statements prepared before and not in use now (cursor closed, parameters reset), the
    // newest last: a statement run again with the same text on this connection skips its
    // preparation. TakePrepared hands one over (null: none), KeepPrepared takes one back.
    void* TakePrepared(const CString& sql);
    void KeepPrepared(const CString& sql, void* hstmt);
    void FreePrepared();

    void* m_henv = nullptr;
    void* m_hdbc = nullptr;
    DBDialect m_dialect = DBDialect::Unknown;
    CString m_strDBMSName;
    CString m_strConnect;
    BOOL m_bInTransaction = FALSE;
    // Savepoints of the open transaction, by CDBTransaction objects inside it.
    int m_nSavepoints = 0;
    // A savepoint of the open transaction could not be made or rolled back.
    bool m_bTransactionBroken = false;
    struct PreparedStatement {
        CString sql;
        void* hstmt;
    };
    std::vector<PreparedStatement> m_prepared;
    // The driver drops prepared statements when a transaction ends.
    bool m_bEndDropsPrepared = false;
    // The driver's SQL_GETDATA_EXTENSIONS: how freely a bound result can be read again.
    DWORD m_nGetDataExtensions = 0;
    // The server's major version, 0 when unknown.
    int m_nServerVersion = 0;
    CDBStatement* m_pStreaming = nullptr;
    std::vector<CDBStatement*> m_statements;
};

// Holds a transaction open for its lifetime and rolls it back unless Commit was called: a save
// that writes several rows either writes them all or none. Made while a transaction is open
// already (one shared by several saves), it holds a savepoint inside it instead: Commit keeps
// its part for the outer transaction to commit, and without Commit only its own part is taken
// back, after which the outer transaction goes on.
class CDBTransaction {
public:
    explicit CDBTransaction(CDatabase& db);
    ~CDBTransaction();
    CDBTransaction(const CDBTransaction&) = delete;
    CDBTransaction& operator=(const CDBTransaction&) = delete;

    void Commit();

private:
    void Run(const CString& sql);

    CDatabase& m_db;
    bool m_bDone = false;
    // The savepoint's name, empty for a transaction of its own.
    CString m_strSavepoint;
};

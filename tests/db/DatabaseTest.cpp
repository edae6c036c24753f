// The connection: opening and its errors, the dialect, name quoting, batches and transactions,
// on every engine.
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

using testsupport::DatabaseTest;
using testsupport::TestEngine;

namespace {

// Count runs SELECT COUNT(*) on the given table through a new statement on db and returns the
// single value.
class ConnectionTest : public DatabaseTest {
protected:
    LONG Count(CDatabase& db, const CString& table)
    {
        CDBStatement s(db);
        s.Execute(u"SELECT COUNT(*) FROM " + table);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(s.Fetch());
        return s.GetValue(0).AsLong();
    }
};

TEST_P(ConnectionTest, OpensAndKnowsItsDialect)
{
    CDatabase db;
    // The "ODBC;" prefix and noOdbcDialog must be accepted along with the plain connect string.
    EXPECT_TRUE(db.OpenEx(u"ODBC;" + ConnectString(), CDatabase::noOdbcDialog));
    EXPECT_TRUE(db.IsOpen());
    if (Engine() == TestEngine::SQLite) {
        EXPECT_EQ(db.GetDialect(), DBDialect::SQLite);
        // On SQLite a bracketed name comes back as written; another name is put in backticks with
        // each backtick doubled, so a]`b becomes `a]``b`.
        EXPECT_EQ(db.QuoteName(u"[ForBiddenDestinations]"), CString(u"[ForBiddenDestinations]"));
        EXPECT_EQ(db.QuoteName(u"a]`b"), CString(u"`a]``b`"));
    } else {
        EXPECT_EQ(db.GetDialect(), DBDialect::PostgreSQL);
        // On PostgreSQL the brackets go, the name is lower-cased and double-quoted, and an inner
        // double quote is doubled.
        EXPECT_EQ(db.QuoteName(u"[ForBiddenDestinations]"), CString(u"\"forbiddendestinations\""));
        EXPECT_EQ(db.QuoteName(u"a\"b"), CString(u"\"a\"\"b\""));
    }
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    // A second Close on a closed connection must not throw.
    db.Close();
}

TEST_P(ConnectionTest, NamesMatchWhateverCaseTheyAreWrittenIn)
{
    // The schema and the program spell some names differently (ForBiddenDestinations).
    Exec(u"CREATE TABLE ForBiddenDestinations (ID integer, Destination varchar(50))");
    CDatabase db;
    db.OpenEx(ConnectString());
    // The table was created as ForBiddenDestinations but is written here as ForbiddenDestinations
    // and destination, and below as FORBIDDENDESTINATIONS; after quoting, all of them must reach
    // the same table.
    db.ExecuteSQL(db.QuoteNames(u"INSERT INTO [ForbiddenDestinations] ([ID], [destination]) VALUES (1, 'x')"));
    EXPECT_EQ(Count(db, db.QuoteName(u"[FORBIDDENDESTINATIONS]")), 1);
}

TEST_P(ConnectionTest, QuoteNamesLeavesLiteralsAlone)
{
    CDatabase db;
    db.OpenEx(ConnectString());
    CString q = db.QuoteName(u"Name");
    // Only bracketed names outside single-quoted literals are replaced; '[Name]' and 'it''s [x]',
    // with its doubled quote, pass through unchanged.
    EXPECT_EQ(db.QuoteNames(u"SELECT [Name] FROM [T] WHERE [Name] = '[Name]' OR x = 'it''s [x]'"),
        u"SELECT " + q + u" FROM " + db.QuoteName(u"T") + u" WHERE " + q + u" = '[Name]' OR x = 'it''s [x]'");
}

TEST_P(ConnectionTest, BatchRunsEveryStatement)
{
    CDatabase db;
    db.OpenEx(ConnectString());
    // The SELECT in the middle of the batch returns rows, and the batch must go past it to the two
    // inserts after it, for a count of 3.
    db.ExecuteSQL(u"CREATE TABLE t (a integer); INSERT INTO t VALUES (1); SELECT * FROM t; INSERT INTO t VALUES (2);"
                  u" INSERT INTO t VALUES (3)");
    EXPECT_EQ(Count(db, u"t"), 3);
}

TEST_P(ConnectionTest, BatchGoesOnAfterAChangeThatTouchedNoRow)
{
    CDatabase db;
    db.OpenEx(ConnectString());
    db.ExecuteSQL(u"CREATE TABLE t (a integer)");
    // A DELETE and an UPDATE that touch no row must not stop the batch, so the inserts of 1 and 3
    // give a count of 2.
    db.ExecuteSQL(u"DELETE FROM t WHERE a = 5; INSERT INTO t VALUES (1); UPDATE t SET a = 2 WHERE a = 9; INSERT INTO t "
                  u"VALUES (3)");
    EXPECT_EQ(Count(db, u"t"), 2);
}

TEST_P(ConnectionTest, BatchReportsALaterStatementsError)
{
    CDatabase db;
    db.OpenEx(ConnectString());
    db.ExecuteSQL(u"CREATE TABLE t (a integer)");
    try {
        db.ExecuteSQL(u"INSERT INTO t VALUES (1); INSERT INTO missing_table VALUES (2)");
        FAIL() << "the missing table went unnoticed";
    } catch (const CDBException& e) {
        // The error comes from the second statement, names the missing table, and carries a
        // five-character SQLSTATE.
        EXPECT_NE(e.m_strError.Find(u"missing_table"), -1) << e.m_strError;
        EXPECT_EQ(e.m_strSQLState.GetLength(), 5);
    }
    // The connection is still usable afterwards.
    EXPECT_GE(Count(db, u"t"), 0);
}

TEST_P(ConnectionTest, BatchCollectsTheServersMessages)
{
    CDatabase db;
    db.OpenEx(ConnectString());
    CStringArray messages;
    if (Engine() == TestEngine::PostgreSQL) {
        db.ExecuteSQL(
            u"DO $$ BEGIN RAISE NOTICE 'first line'; RAISE NOTICE 'second line; with a semicolon'; END $$", messages);
        ASSERT_EQ(messages.GetSize(), 2);
        EXPECT_EQ(messages[0], CString(u"first line"));
        EXPECT_EQ(messages[1], CString(u"second line; with a semicolon"));
    } else {
        db.ExecuteSQL(u"CREATE TABLE t (a integer); INSERT INTO t VALUES (1)", messages);
        // On SQLite the batch collects no messages.
        EXPECT_EQ(messages.GetSize(), 0);
    }
}

TEST_P(ConnectionTest, TransactionCommitsAndRollsBack)
{
    Exec(u"CREATE TABLE t (a integer)");
    CDatabase db;
    db.OpenEx(ConnectString());
    db.BeginTrans();
    db.ExecuteSQL(u"INSERT INTO t VALUES (1)");
    // BeginTrans inside an open transaction throws, and the Rollback below still takes back the
    // insert of 1.
    EXPECT_THROW(db.BeginTrans(), CDBException);
    db.Rollback();
    EXPECT_EQ(Count(db, u"t"), 0);
    {
        CDBTransaction t(db);
        db.ExecuteSQL(u"INSERT INTO t VALUES (2)");
        // Leaves without Commit: rolled back.
    }
    EXPECT_EQ(Count(db, u"t"), 0);
    {
        CDBTransaction t(db);
        db.ExecuteSQL(u"INSERT INTO t VALUES (3)");
        t.Commit();
    }
    // After Commit, leaving the CDBTransaction's scope leaves no transaction open.
    EXPECT_FALSE(db.InTransaction());
    // Another connection sees the committed row.
    CDatabase other;
    other.OpenEx(ConnectString());
    EXPECT_EQ(Count(other, u"t"), 1);
}

TEST_P(ConnectionTest, ATransactionInsideAnOpenOneTakesBackItsOwnPartOnly)
{
    // The primary key makes the second insert of 2 a refusal.
    Exec(u"CREATE TABLE t (a integer PRIMARY KEY)");
    CDatabase db;
    db.OpenEx(ConnectString());
    CDBTransaction outer(db);
    {
        // A statement the server refuses inside the inner part (here the first of the
        // transaction): only that part goes.
        CDBTransaction inner(db);
        db.ExecuteSQL(u"INSERT INTO t VALUES (2)");
        // Leaving inner without Commit takes back the insert of 2 as well, while outer stays open.
        EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO t VALUES (2)"), CDBException);
    }
    db.ExecuteSQL(u"INSERT INTO t VALUES (1)");
    {
        CDBTransaction inner(db);
        db.ExecuteSQL(u"INSERT INTO t VALUES (3)");
        inner.Commit();
    }
    EXPECT_TRUE(db.InTransaction());
    db.ExecuteSQL(u"INSERT INTO t VALUES (4)");
    outer.Commit();
    EXPECT_FALSE(db.InTransaction());
    CDatabase other;
    other.OpenEx(ConnectString());
    CDBStatement s(other);
    s.Execute(u"SELECT a FROM t ORDER BY a");
    std::vector<LONG> rows;
    while (s.Fetch())
        rows.push_back(s.GetValue(0).AsLong());
    // 2 went with the first inner part; 1 and 4 from outer and 3 from the committed inner part are
    // all stored by outer.Commit.
    EXPECT_EQ(rows, (std::vector<LONG> { 1, 3, 4 }));
}

TEST_P(ConnectionTest, ClosingWithOpenTransactionRollsBack)
{
    Exec(u"CREATE TABLE t (a integer)");
    {
        CDatabase db;
        db.OpenEx(ConnectString());
        db.BeginTrans();
        db.ExecuteSQL(u"INSERT INTO t VALUES (1)");
    }
    CDatabase db;
    db.OpenEx(ConnectString());
    EXPECT_EQ(Count(db, u"t"), 0);
}

TEST_P(ConnectionTest, StatementOutlivingItsDatabaseIsHarmless)
{
    auto db = std::make_unique<CDatabase>();
    db->OpenEx(ConnectString());
    CDBStatement s(*db);
    s.Execute(u"SELECT 1");
    // The database is destroyed while s still refers to it; a later Execute on s must throw
    // CDBException.
    db.reset();
    EXPECT_THROW(s.Execute(u"SELECT 1"), CDBException);
}

INSTANTIATE_DATABASE_TEST(ConnectionTest);

// Connections that cannot be made: the error carries the driver's text and never the connect
// string's password.
TEST(ConnectionFailure, ReportsTheDriversTextWithoutThePassword)
{
    struct Case {
        const char* name;
        CString connect;
    };
    // Each case fails to connect in its own way, and each connect string carries the same password
    // marker, which the checks below look for in the error.
    std::vector<Case> cases = {
        { "unknown driver", u"Driver=NoSuchDriver;Pwd=s3cret-one" },
        { "unknown data source", u"DSN=No_Such_Merivane_Source;Pwd=s3cret-one" },
        { "sqlite file in a missing folder", u"Driver=SQLite3;Database=/nonexistent/folder/x.db;Pwd=s3cret-one" },
    };
    // When the environment variable holds a connect string, its Pwd value is replaced by the
    // marker to add a wrong-password case; a string without Pwd= stops the test at the ASSERT.
    if (const char* pg = std::getenv("MERIVANE_TEST_PG"); pg && *pg) {
        CString wrong = CString::FromUtf8(pg);
        int pwd = wrong.Find(u"Pwd=");
        ASSERT_GE(pwd, 0);
        int end = wrong.Find(u';', pwd);
        // "Server=h;Pwd=x;Db=d" becomes "Server=h;Pwd=s3cret-one;Db=d"; with no ';' after Pwd=,
        // everything after it is dropped.
        wrong = wrong.Left(pwd) + u"Pwd=s3cret-one" + (end >= 0 ? wrong.Mid(end) : CString());
        cases.push_back({ "wrong password", wrong });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDatabase db;
        try {
            db.OpenEx(c.connect, CDatabase::noOdbcDialog);
            ADD_FAILURE() << "opened";
        } catch (const CDBException& e) {
            EXPECT_FALSE(e.m_strError.IsEmpty());
            EXPECT_EQ(e.m_strError.Find(u"s3cret"), -1) << e.m_strError;
            // Checked both in the error field and in what(), since either may be shown.
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos);
        }
        EXPECT_FALSE(db.IsOpen());
        // A failed open leaves db closed, and running SQL on it throws.
        EXPECT_THROW(db.ExecuteSQL(u"SELECT 1"), CDBException);
    }
}

// The SQLite driver makes a missing database file when it connects: the file is its owner's alone,
// whatever the process's umask; a file that is there keeps its mode, and the umask is the
// process's own again afterwards, also when the connection fails.
TEST(ConnectionFileMode, ANewSQLiteFileIsTheOwnersAlone)
{
    testsupport::TempDir dir;
    const std::string existing = dir.File("existing.db");
    testsupport::WriteFileBytes(existing, "");
    // 0644 sets the existing file apart from the 0600 a new file must get.
    ASSERT_EQ(::chmod(existing.c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string file;
        bool bOpens;
        int mode; // -1: no file
    };
    const Case cases[] = {
        { "new file", dir.File("new.db"), true, 0600 },
        { "existing file", existing, true, 0644 },
        { "missing folder", dir.File("none/x.db"), false, -1 },
    };
    // Under umask 022 a new file would usually be 0644, so a 0600 result shows the mode comes from
    // the open and not from the umask; the old mask is kept to put back at the end.
    const mode_t old = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDatabase db;
        try {
            db.OpenEx(u"Driver=SQLite3;Database=" + CString::FromUtf8(c.file), CDatabase::noOdbcDialog);
            db.ExecuteSQL(u"CREATE TABLE IF NOT EXISTS t (a integer)");
            EXPECT_TRUE(c.bOpens);
        } catch (const CDBException& e) {
            EXPECT_FALSE(c.bOpens) << e.m_strError;
        }
        db.Close();
        struct stat info { };
        // The file's permission bits (masked with 07777), or -1 when stat fails, must match the
        // case: 0600 new, 0644 unchanged, -1 for the missing folder.
        EXPECT_EQ(::stat(c.file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1, c.mode);
        // umask returns the mask it replaces, so reading 022 shows the open left the mask as the
        // test set it, and setting 022 again keeps each case starting the same.
        EXPECT_EQ(::umask(022), 022);
    }
    ::umask(old);
}

} // namespace

namespace {

TEST(SplitStatements, SplitsAtSemicolonsOutsideLiteralsAndComments)
{
    struct Case {
        const char16_t* sql;
        std::vector<CString> expected;
    };
    // Empty input or bare semicolons give no statements. Semicolons inside quotes, double-quoted
    // names and brackets do not split. A line comment is dropped up to its newline, and a block
    // comment is dropped too. An unterminated literal keeps the rest as one statement. A trigger
    // body from BEGIN to END stays whole, in any letter case, while "backend" does not end a
    // statement.
    const Case cases[] = {
        { u"", {} },
        { u" ; ;", {} },
        { u"A; B", { u"A", u"B" } },
        { u"INSERT INTO t VALUES ('a;b', 'it''s;'); B;", { u"INSERT INTO t VALUES ('a;b', 'it''s;')", u"B" } },
        { u"SELECT \"x;y\", [p;q] FROM t", { u"SELECT \"x;y\", [p;q] FROM t" } },
        { u"A -- a comment; still\nB; /* c; d */ C", { u"A \nB", u"C" } },
        { u"A 'unterminated; B", { u"A 'unterminated; B" } },
        { u"CREATE TRIGGER t AFTER INSERT ON x BEGIN UPDATE y SET a = 1; DELETE FROM z; END; B",
            { u"CREATE TRIGGER t AFTER INSERT ON x BEGIN UPDATE y SET a = 1; DELETE FROM z; END", u"B" } },
        { u"create temp trigger t before delete on x begin select raise(abort, 'no;'); end;SELECT 1",
            { u"create temp trigger t before delete on x begin select raise(abort, 'no;'); end", u"SELECT 1" } },
        { u"CREATE TABLE backend (a); B", { u"CREATE TABLE backend (a)", u"B" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.sql).ToUtf8());
        EXPECT_EQ(CDatabase::SplitStatements(c.sql), c.expected);
    }
}

} // namespace

// A commit whose answer is lost with the connection, on PostgreSQL through psqlODBC: the server
// is asked what became of the transaction, and the connection goes on on a new one. And a part of
// a transaction that cannot be taken back on a connection that stays alive.
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "tests/support/db/HeldCommitTerminator.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using testsupport::DatabaseTest;
using testsupport::HeldCommitTerminator;

namespace {

class LostCommitTest : public DatabaseTest {
protected:
    const char* SQLiteSkipReason() const override { return "SQLite commits in the process: no answer to lose"; }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        Exec(u"CREATE TABLE t (a integer)");
    }

    std::vector<std::string> Rows() { return testsupport::QueryRows(ConnectString(), u"SELECT a FROM t ORDER BY a"); }
};

TEST_P(LostCommitTest, TheServerIsAskedWhatBecameOfACommitWhoseAnswerWasLost)
{
    struct Case {
        const char* name;
        // The commit is held on the server until its backend is ended.
        bool bHeld;
        bool bStayAway;
        // A constraint checked at the commit: "end" ends the connection there, "refuse" refuses.
        const char* atCommit;
        bool bStored;
        bool bThrows;
        bool bLost;
        bool bUnknown;
        bool bOpenAfter;
    };
    const Case cases[] = {
        { "committed, then the connection ended", true, false, nullptr, true, false, false, false, true },
        { "committed, and the server stays away", true, true, nullptr, true, true, true, true, false },
        { "the connection ended inside the commit", false, false, "end", false, true, true, false, true },
        { "the commit refused", false, false, "refuse", false, true, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM t");
        Exec(u"DROP TRIGGER IF EXISTS at_commit ON t");
        if (c.atCommit) {
            const CString body = std::string(c.atCommit) == "end"
                ? u"PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL;"
                : u"RAISE EXCEPTION 'refused at commit';";
            Exec(u"CREATE OR REPLACE FUNCTION at_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + body
                + u" END $$");
            Exec(u"CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED "
                 u"FOR EACH ROW EXECUTE FUNCTION at_commit()");
        }
        std::optional<HeldCommitTerminator> watcher;
        if (c.bHeld)
            watcher.emplace(ConnectString(), c.bStayAway);
        CDatabase db;
        db.OpenEx(ConnectString() + (c.bHeld ? testsupport::HoldCommitsSetting() : u""), CDatabase::noOdbcDialog);
        db.BeginTrans();
        db.ExecuteSQL(u"INSERT INTO t VALUES (1)");
        try {
            db.CommitTrans();
            EXPECT_FALSE(c.bThrows);
        } catch (const CDBException& e) {
            EXPECT_TRUE(c.bThrows) << e.m_strError;
            EXPECT_EQ(e.m_bConnectionLost, c.bLost) << e.m_strError;
            EXPECT_EQ(e.m_bOutcomeUnknown, c.bUnknown) << e.m_strError;
        }
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(db.IsOpen(), c.bOpenAfter);
        if (db.IsOpen()) {
            // The new connection goes on in auto-commit, and its commits are asked about too.
            db.ExecuteSQL(u"DROP TRIGGER IF EXISTS at_commit ON t");
            CDBTransaction next(db);
            db.ExecuteSQL(u"INSERT INTO t VALUES (2)");
            next.Commit();
        }
        if (watcher) {
            EXPECT_EQ(watcher->Terminated(), c.bOpenAfter ? 2 : 1);
        }
        watcher.reset();
        std::vector<std::string> expected;
        if (c.bStored)
            expected.push_back("1");
        if (c.bOpenAfter)
            expected.push_back("2");
        EXPECT_EQ(Rows(), expected);
    }
}

// psqlODBC with Protocol=7.4-1 takes the whole transaction back when one of its statements fails:
// the part that failed cannot be taken back alone, so the commit stores none of the transaction,
// also not what came before the part, and the connection stays usable.
TEST_P(LostCommitTest, APartThatCannotBeTakenBackOnALiveConnectionStoresNothing)
{
    CDatabase db;
    db.OpenEx(ConnectString() + u";Protocol=7.4-1", CDatabase::noOdbcDialog);
    CDBTransaction outer(db);
    db.ExecuteSQL(u"INSERT INTO t VALUES (1)");
    {
        CDBTransaction part(db);
        EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO t VALUES ('not a number')"), CDBException);
    }
    try {
        outer.Commit();
        ADD_FAILURE() << "committed";
    } catch (const CDBException& e) {
        // Said of the part, not of what its failure left behind.
        EXPECT_NE(e.m_strError.Find(u"could not be taken back"), -1) << e.m_strError;
        EXPECT_FALSE(e.m_bConnectionLost) << e.m_strError;
        EXPECT_FALSE(e.m_bOutcomeUnknown) << e.m_strError;
    }
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Rows(), std::vector<std::string> {});
    db.ExecuteSQL(u"INSERT INTO t VALUES (4)");
    EXPECT_EQ(Rows(), std::vector<std::string> { "4" });
}

INSTANTIATE_DATABASE_TEST(LostCommitTest);

} // namespace

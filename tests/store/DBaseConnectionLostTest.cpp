// The database layer's message when the server ends its connection (PostgreSQL): whatever the
// driver was doing then, the message says first that the connection to the database was lost.
#include "StoreTestSupport.h"

#include "platform/db/DBStatement.h"
#include "store/DBase.h"
#include "store/ForbiddenDestination.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DBaseConnectionLostTest : public EmptyMainSchemaTest {
protected:
    // The overriding reason skips every SQLite instance of this test.
    const char* SQLiteSkipReason() const override { return "SQLite has no connection to lose"; }

    // The server ends the backend of db's connection, which then sits idle.
    void EndConnection(CDBase& db)
    {
        // The backend's pid is read over db's own connection; the connection is then ended from a
        // second connection made with ConnectString. A single row "1" means the termination took
        // effect.
        CDBStatement statement(db.m_db);
        statement.SetColumnKinds({ CDBValue::Long });
        statement.Execute(u"SELECT pg_backend_pid()");
        ASSERT_TRUE(statement.Fetch());
        const LONG pid = statement.GetValue(0).AsLong();
        statement.Close();
        EXPECT_EQ(testsupport::QueryRows(ConnectString(), u"SELECT pg_terminate_backend(?)", { pid }),
            std::vector<std::string> { "1" });
    }

    // A restriction with one forbidden destination, so its save writes a child row as well as its
    // own.
    static CLocResObject Restriction(const char16_t* name)
    {
        CLocResObject res;
        res.m_strName = name;
        auto* pDest = new CForbiddenDestination;
        pDest->m_strDestination = u"0900";
        res.AddForbiddenDestination(pDest);
        return res;
    }
};

TEST_P(DBaseConnectionLostTest, ASaveOnALostConnectionSaysTheConnectionWasLost)
{
    struct Case {
        const char* name;
        // The saves are parts of a transaction open before, as a paste's batch has one.
        bool bBatch;
        // Chooses SaveLocResObject when true and SaveLocObject when false.
        bool bRestriction;
        // The method name that the message must end with.
        const char16_t* context;
    };
    const Case cases[] = {
        { "restriction inside a transaction", true, true, u"CDBase::SaveLocResObject" },
        { "location inside a transaction", true, false, u"CDBase::SaveLocObject" },
        { "restriction on its own", false, true, u"CDBase::SaveLocResObject" },
        { "location on its own", false, false, u"CDBase::SaveLocObject" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own CDBase, so each starts on a fresh, live connection.
        CDBase db(FALSE, FALSE);
        ASSERT_TRUE(db.m_bOpen);
        if (c.bBatch) {
            ASSERT_TRUE(db.BeginTransaction());
            // "First" is saved inside the open transaction, before the connection ends.
            CLocResObject first = Restriction(u"First");
            ASSERT_TRUE(db.SaveLocResObject(first));
        }
        EndConnection(db);
        CLocResObject res = Restriction(u"Second");
        CLocObject loc;
        loc.m_strName = u"Desk";
        EXPECT_FALSE(c.bRestriction ? db.SaveLocResObject(res) : db.SaveLocObject(loc));
        const CString& text = db.m_strLastError;
        // Position 0 means the message starts with this text.
        EXPECT_EQ(text.Find(u"Database error 'The connection to the database was lost: "), 0) << text;
        // The 5 is the length of "' in ". For CDBase::SaveLocObject (21 characters), the last 26
        // characters must be "' in CDBase::SaveLocObject".
        EXPECT_EQ(text.Right(CString(c.context).GetLength() + 5), CString(u"' in ") + c.context) << text;
        // The failure counts as known, not as one whose outcome is unknown.
        EXPECT_FALSE(db.m_bOutcomeUnknown);
        // Neither object gets an ID; res is checked even in the cases that save only the location.
        EXPECT_EQ(res.m_nID, -1);
        EXPECT_EQ(loc.m_nID, -1);
    }
    // After all cases the table holds no row: neither the uncommitted "First" nor any "Second".
    EXPECT_EQ(testsupport::QueryRows(ConnectString(), u"SELECT [RestrictionName] FROM [LocationRestrictions]"),
        std::vector<std::string> {});
}

// Runs the test once for each database that the macro sets up.
INSTANTIATE_DATABASE_TEST(DBaseConnectionLostTest);

} // namespace

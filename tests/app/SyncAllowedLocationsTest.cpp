#include "platform/db/DBStatement.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {
namespace {

TEST(TavConnectStringTest, ADriverKeywordMakesAWholeConnectString)
{
    struct Case {
        const char16_t* dsn;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"TavOne", u"DSN=TavOne"},
        {u"Driver=SQLite3;Database=/x.db", u"Driver=SQLite3;Database=/x.db"},
        {u"DRIVER={FreeTDS};Server=a", u"DRIVER={FreeTDS};Server=a"},
        {u"Server=a; driver = PostgreSQL", u"Server=a; driver = PostgreSQL"},
        {u"MyDriverSource", u"DSN=MyDriverSource"},
        {u"Drivers=x", u"DSN=Drivers=x"},
        {u"", u"DSN="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMerivaneApp::MakeTavConnectString(c.dsn), CString(c.expected)) << CString(c.dsn);
}

// The Tav databases are those of the tests' own data sources (TavDataSources).
class SyncTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int i = 1; i <= 3; ++i) {
            CString name, dsn;
            name.Format(u"Tav %d", i);
            dsn.Format(u"MerivaneTav%d", i);
            m_tavIDs[i] = AddTavDatabase(name, DsnOf(i), dsn);
            ASSERT_NE(m_tavIDs[i], -1);
        }
        // The Tavs' own undo actions are of no interest here.
        ForgetUndoList();
    }

    static CString DsnOf(int i)
    {
        CString s;
        s.Format(u"DSN=MerivaneTav%d", i);
        return s;
    }

    // The rows of AllowedLocations in Tav database i, as "id|name|computer|cati|supervisor".
    std::vector<std::string> Rows(int i)
    {
        CDatabase db;
        db.OpenEx(DsnOf(i), CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.Execute(u"SELECT LocationID, LocationName, ComputerName, CatiUse, SupervisorUse FROM AllowedLocations");
        std::vector<std::string> rows;
        while (statement.Fetch()) {
            std::string row;
            for (int c = 0; c < 5; ++c)
                row += (c ? "|" : "") + statement.GetValue(c).AsText().ToUtf8();
            rows.push_back(row);
        }
        return rows;
    }

    // The rows of one location in Tav database i.
    std::vector<std::string> RowsOf(int i, LONG nID)
    {
        std::vector<std::string> rows;
        for (const std::string& row : Rows(i))
            if (row.rfind(std::to_string(nID) + "|", 0) == 0)
                rows.push_back(row);
        return rows;
    }

    CString TavList(std::initializer_list<int> tavs)
    {
        CString list;
        for (int i : tavs) {
            if (!list.IsEmpty())
                list += u",";
            CString id;
            id.Format(u"%ld", m_tavIDs[i]);
            list += id;
        }
        return list;
    }

    LONG m_tavIDs[4] = {};
};

TEST_P(SyncTest, ALocationsRowsFollowItsTavList)
{
    CLocObject loc;
    loc.m_strName = u"O'Brien's desk";
    loc.m_strComputerName = u"PC-7";
    loc.m_bCatiUse = TRUE;
    loc.m_bSupervisorUse = FALSE;
    loc.m_strTavIDs = TavList({1, 2});
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    const std::string row = std::to_string(loc.m_nID) + "|O'Brien's desk|PC-7|1|0";
    EXPECT_EQ(Rows(1), std::vector<std::string>{row});
    EXPECT_EQ(Rows(2), std::vector<std::string>{row});
    EXPECT_TRUE(Rows(3).empty());

    loc.m_strTavIDs = TavList({2, 3});
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(Rows(2), std::vector<std::string>{row});
    EXPECT_EQ(Rows(3), std::vector<std::string>{row});

    loc.m_bDeleted = true;
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_TRUE(Rows(2).empty());
    EXPECT_TRUE(Rows(3).empty());

    // Undoing the deletion writes the rows again.
    m_app.OnEditUndo();
    EXPECT_EQ(Rows(2), std::vector<std::string>{row});
    EXPECT_EQ(Rows(3), std::vector<std::string>{row});
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_P(SyncTest, AnUnreachableTavShowsItsMessageAndTheOthersAreStillWritten)
{
    const LONG nBroken = StoreTav(u"Broken", u"NoSuchMerivaneSource");
    ASSERT_NE(nBroken, -1);
    CLocObject loc;
    loc.m_strName = u"Desk";
    CString list;
    list.Format(u"%ld,%s", nBroken, TavList({3}));
    loc.m_strTavIDs = list;
    EXPECT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_EQ(Rows(3).size(), 1u);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const CString& text = m_messages.Messages()[0].text;
    EXPECT_EQ(text.Find(u"Database error '"), 0) << text;
    EXPECT_NE(text.Find(u"' in CLocPage::OnApply"), -1) << text;
}

TEST_P(SyncTest, AnUndoneLocationChangeSyncsTheTavDatabasesBack)
{
    CLocObject loc;
    loc.m_strName = u"Desk";
    loc.m_strTavIDs = TavList({ 1, 2 });
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    const std::vector<std::string> row { std::to_string(loc.m_nID) + "|Desk||1|1" };
    loc.m_strTavIDs = TavList({ 2, 3 });
    ASSERT_TRUE(m_app.ApplyLocObject(loc));

    // A failed undo leaves the Tav databases as they are.
    RefuseWrites(u"Locations");
    m_app.OnEditUndo();
    AllowWrites(u"Locations");
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].text.Find(u"' in CDBase::SaveLocObject"), -1);
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(Rows(3), row);
    m_messages.Clear();

    m_app.OnEditUndo();
    EXPECT_EQ(Rows(1), row);
    EXPECT_EQ(Rows(2), row);
    EXPECT_TRUE(Rows(3).empty());
    m_app.OnEditRedo();
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(Rows(2), row);
    EXPECT_EQ(Rows(3), row);
    // Undoing the creation takes the location out of every Tav database.
    m_app.OnEditUndo();
    m_app.OnEditUndo();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(Rows(i).empty()) << i;
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_P(SyncTest, TavsWithoutADataSourceAndUnknownTavIdsAreSkippedSilently)
{
    // A new Tav's data source field is empty: it has no database to sync.
    const LONG nBlank = StoreTav(u"No database", u"");
    ASSERT_NE(nBlank, -1);
    const LONG nBlanks = StoreTav(u"Only blanks", u"  ");
    ASSERT_NE(nBlanks, -1);
    const bool bStrayBefore = testsupport::FileExists("DSN=");
    CLocObject loc;
    loc.m_strName = u"Desk";
    CString list;
    list.Format(u"%ld,987654,%ld,%s", nBlank, nBlanks, TavList({ 1 }));
    loc.m_strTavIDs = list;
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    EXPECT_EQ(Rows(1).size(), 1u);
    // Dropped from the list again, they are skipped for the removal as well.
    loc.m_strTavIDs = TavList({ 2 });
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(Rows(2).size(), 1u);
    // No driver was asked to open "DSN=" (the SQLite driver makes a file of that name).
    if (!bStrayBefore) {
        EXPECT_FALSE(testsupport::FileExists("DSN="));
    }
}

// A Tav database whose driver quotes the connect string in its error: the message shows the
// string with its password as "*****", wherever the driver puts the string.
TEST_P(SyncTest, TheSyncsDatabaseErrorNeverShowsTheConnectPassword)
{
    // This test's own database is the Tav database, reached by a whole connect string whose
    // password comes last (PostgreSQL's real one; the SQLite driver ignores one).
    CString connect = ConnectString();
    CString password = u"Tz8qLm2";
    const int at = connect.Find(u";Pwd=");
    if (at >= 0) {
        const int end = connect.Find(u';', at + 1);
        password = end < 0 ? connect.Mid(at + 5) : connect.Mid(at + 5, end - at - 5);
        connect = connect.Left(at) + (end < 0 ? CString() : connect.Mid(end));
    }
    ASSERT_FALSE(password.IsEmpty());
    // Each password with the parts of it that must never show. A value in braces may hold ";" and
    // "}}" (the SQLite driver ignores the password, so any will do there).
    std::vector<std::pair<CString, std::vector<CString>>> passwords = { { password, { password } } };
    if (Engine() == testsupport::TestEngine::SQLite)
        passwords.push_back({ u"{Tz8;qL}}m2}", { u"Tz8", u"qL", u"m2" } });
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    const char16_t* const kQuotes[] = { u"refused through %s.", u"refused through '%s'", u"refused: %s" };
    for (size_t i = 0; i < passwords.size(); ++i) {
        const std::vector<CString>& hidden = passwords[i].second;
        const CString dsn = connect + u";PWD=" + passwords[i].first;
        CString name;
        name.Format(u"Quoting %d", static_cast<int>(i));
        const LONG nTav = AddTavDatabase(name, ConnectString(), dsn);
        ASSERT_NE(nTav, -1);
        for (const char16_t* quote : kQuotes) {
            CString refusal;
            refusal.Format(quote, dsn);
            SCOPED_TRACE(refusal.ToUtf8());
            if (Engine() == testsupport::TestEngine::SQLite) {
                db.ExecuteSQL(u"DROP TRIGGER IF EXISTS refuse_allowed");
                CString literal = refusal;
                literal.Replace(u"'", u"''");
                db.ExecuteSQL(u"CREATE TRIGGER refuse_allowed BEFORE INSERT ON [AllowedLocations] BEGIN SELECT "
                              u"RAISE(ABORT, '"
                    + literal + u"'); END");
            } else {
                db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_allowed() RETURNS trigger LANGUAGE plpgsql AS "
                              u"$$ BEGIN RAISE EXCEPTION '%', $m$"
                    + refusal + u"$m$; END $$");
                db.ExecuteSQL(u"DROP TRIGGER IF EXISTS refuse_allowed ON " + db.QuoteName(u"AllowedLocations"));
                db.ExecuteSQL(u"CREATE TRIGGER refuse_allowed BEFORE INSERT ON " + db.QuoteName(u"AllowedLocations")
                    + u" FOR EACH ROW EXECUTE FUNCTION refuse_allowed()");
            }
            m_messages.Clear();
            CLocObject loc;
            loc.m_strName = u"Desk";
            loc.m_strTavIDs.Format(u"%ld", nTav);
            EXPECT_TRUE(m_app.ApplyLocObject(loc));
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            const CString& text = m_messages.Messages()[0].text;
            EXPECT_NE(text.Find(u"refused"), -1) << text;
            EXPECT_NE(text.Find(u"' in CLocPage::OnApply"), -1) << text;
            for (const CString& part : hidden)
                EXPECT_EQ(text.Find(part), -1) << text;
            EXPECT_NE(text.Find(u"PWD=*****"), -1) << text;
        }
    }
}

// A Tav database that fails while a location leaves it keeps the location's row. Storing the
// location again (a change in its page and OK, or an undo followed by a redo) writes its rows
// anew: the row goes.
TEST_P(SyncTest, StoringTheLocationAgainTakesTheRowOutOfATavThatFailedWhileTheLocationLeftIt)
{
    const char* const kWays[] = { "a change in its page and OK", "an undo followed by a redo" };
    for (const std::string way : kWays) {
        SCOPED_TRACE(way);
        CLocObject loc;
        loc.m_strName = CString::FromUtf8("Desk after " + way);
        loc.m_strTavIDs = TavList({ 1, 2 });
        ASSERT_TRUE(m_app.ApplyLocObject(loc));
        const std::vector<std::string> row { std::to_string(loc.m_nID) + "|" + loc.m_strName.ToUtf8() + "||1|1" };
        {
            // Another program writes Tav 2's file while the location leaves that Tav.
            CDatabase writer;
            writer.OpenEx(DsnOf(2), CDatabase::noOdbcDialog);
            writer.BeginTrans();
            writer.ExecuteSQL(u"INSERT INTO AllowedLocations (LocationID) VALUES (-1)");
            loc.m_strTavIDs = TavList({ 1 });
            ASSERT_TRUE(m_app.ApplyLocObject(loc));
        }
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"database is locked"), -1) << m_messages.Messages()[0].text;
        m_messages.Clear();
        EXPECT_EQ(RowsOf(2, loc.m_nID), row);

        if (way == kWays[0]) {
            loc.m_strDescription = u"stored again";
            ASSERT_TRUE(m_app.ApplyLocObject(loc));
        } else {
            m_app.OnEditUndo();
            m_app.OnEditRedo();
        }
        EXPECT_EQ(RowsOf(1, loc.m_nID), row);
        EXPECT_TRUE(RowsOf(2, loc.m_nID).empty());
        EXPECT_TRUE(RowsOf(3, loc.m_nID).empty());
        EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    }
}

// A stored location is taken out of every Tav database with a data source that is not on its
// list; a new one has no rows to take out anywhere, and a Tav flagged deleted is left alone.
TEST_P(SyncTest, EveryOtherTavWithADataSourceTakesTheDeleteOfAStoredLocation)
{
    const LONG nBroken = StoreTav(u"Broken", u"NoSuchMerivaneSource");
    ASSERT_NE(nBroken, -1);
    CTavObject retired;
    retired.m_strName = u"Retired";
    retired.m_strDSN = u"NoSuchMerivaneSourceEither";
    ASSERT_TRUE(m_app.ApplyTavObject(retired));
    retired.m_bDeleted = true;
    ASSERT_TRUE(m_app.ApplyTavObject(retired));
    // A second Tav on Tav 1's database: its delete comes before Tav 1 writes the row.
    ASSERT_NE(StoreTav(u"Twin", u"MerivaneTav1"), -1);

    CLocObject loc;
    loc.m_strName = u"Desk";
    loc.m_strTavIDs = TavList({ 1 });
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    const std::vector<std::string> row { std::to_string(loc.m_nID) + "|Desk||1|1" };
    EXPECT_EQ(Rows(1), row);

    // Stored again: a stale row in Tav 3's database goes, the broken Tav is reported.
    CDatabase tav3;
    tav3.OpenEx(DsnOf(3), CDatabase::noOdbcDialog);
    CString stale;
    stale.Format(u"INSERT INTO AllowedLocations (LocationID, LocationName) VALUES (%ld, 'stale')", loc.m_nID);
    tav3.ExecuteSQL(stale);
    tav3.Close();
    loc.m_strDescription = u"changed";
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_EQ(Rows(1), row);
    EXPECT_TRUE(Rows(2).empty());
    EXPECT_TRUE(Rows(3).empty());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].text.Find(u"' in CLocPage::OnApply"), -1) << m_messages.Messages()[0].text;
}

// Two Tavs on one database: a location moved from one to the other (by a save, an undo or a redo)
// keeps its row there, whichever Tav's delete and insert come first.
TEST_P(SyncTest, ALocationMovedBetweenTwoTavsOnOneDatabaseKeepsItsRowThere)
{
    CTavObject twin;
    twin.m_strName = u"Twin";
    twin.m_strDSN = u"MerivaneTav1";
    ASSERT_TRUE(m_app.ApplyTavObject(twin));
    CString strTwin;
    strTwin.Format(u"%ld", twin.m_nID);

    CLocObject loc;
    loc.m_strName = u"Desk";
    loc.m_strTavIDs = strTwin;
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    const std::vector<std::string> row { std::to_string(loc.m_nID) + "|Desk||1|1" };
    ASSERT_EQ(RowsOf(1, loc.m_nID), row);

    loc.m_strTavIDs = TavList({ 1 });
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    EXPECT_EQ(RowsOf(1, loc.m_nID), row) << "saved onto the other Tav";
    m_app.OnEditUndo();
    EXPECT_EQ(RowsOf(1, loc.m_nID), row) << "undone";
    m_app.OnEditRedo();
    EXPECT_EQ(RowsOf(1, loc.m_nID), row) << "redone";
    EXPECT_TRUE(m_messages.Messages().empty());
}

INSTANTIATE_DATABASE_TEST(SyncTest);

} // namespace
} // namespace apptest

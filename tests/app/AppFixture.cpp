/*
 * Implements the application test fixture. A global environment writes the odbc.ini of the Tav
 * data sources once per process. Each AppTest points CDBase at its own database, fills the caches
 * from it and empties them afterwards. The helpers open a connection of their own on each call,
 * count rows, install refusing triggers for SQLite or PostgreSQL, and store Tavs through the
 * application's apply path.
 */
#include "tests/app/AppFixture.h"
#include "store/RecordCaches.h"

#include "app/Action.h"
#include "platform/db/DBStatement.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <cstdlib>
#include <fstream>

namespace apptest {

void ClearCaches()
{
    RemoveAllCachedRecords();
}

void TavDataSources::SetUp()
{
    m_dir = std::make_unique<testsupport::TempDir>();
    std::ofstream ini(m_dir->File("odbc.ini"));
    // Each name gets one section whose SQLite file lies in the temporary directory; for example,
    // MerivaneTav1 uses MerivaneTav1.db.
    for (const std::string name : { "halvorn_TAV", "MerivaneTav1", "MerivaneTav2", "MerivaneTav3" })
        ini << "[" << name << "]\nDriver=SQLite3\nDatabase=" << m_dir->File(name + ".db") << "\nTimeout=200\n\n";
    ini.close();
    // The last argument, 1, replaces any ODBCINI the environment already had.
    setenv("ODBCINI", m_dir->File("odbc.ini").c_str(), 1);
    CDatabase db;
    db.OpenEx(u"DSN=halvorn_TAV", CDatabase::noOdbcDialog);
    db.ExecuteSQL(u"CREATE TABLE AllowedLocations (LocationID INTEGER, LocationName VARCHAR(50), "
                  u"ComputerName VARCHAR(50), CatiUse INTEGER, SupervisorUse INTEGER)");
}

void TavDataSources::TearDown()
{
    m_dir.reset();
}

namespace {

    // The environment is registered during static initialisation, so its SetUp runs before the
    // first test; from here on Google Test owns the object.
    [[maybe_unused]] ::testing::Environment* const g_pTavDataSources
        = ::testing::AddGlobalTestEnvironment(new TavDataSources);

} // namespace

void AppTest::SetUp()
{
    DatabaseTest::SetUp();
    // A skipped test returns before the connect string is set or any cache is loaded.
    if (IsSkipped())
        return;
    CDBase::SetConnectString(ConnectString());
    // Start from what the program would have loaded.
    LoadCaches();
}

void AppTest::LoadCaches()
{
    // Emptying first means no record of an earlier test stays cached. Each ASSERT_TRUE returns on
    // failure and leaves the lists after it unloaded.
    ClearCaches();
    CDBase db(FALSE);
    ASSERT_TRUE(db.GetTavObjectList());
    ASSERT_TRUE(db.GetLocResObjectList());
    ASSERT_TRUE(db.GetLocObjectList());
    ASSERT_TRUE(db.GetGeneralSettingsMap());
}

void AppTest::ForgetUndoList()
{
    // Each action is deleted before the list is cleared, and the undo cursor goes back to 0 to
    // match the empty list.
    for (CAction* pAction : m_app.m_arrActions)
        delete pAction;
    m_app.m_arrActions.clear();
    m_app.m_nUndoCursor = 0;
}

void AppTest::TearDown()
{
    ClearCaches();
    DatabaseTest::TearDown();
}

long AppTest::CountRows(const CString& table, const CString& keyColumn, LONG nID, const CString& extra)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    // For example, table [DIDs], key [ID], nID 7 and extra "[Deleted] = 1" run SELECT COUNT(*)
    // FROM [DIDs] WHERE [ID] = ? AND [Deleted] = 1 with 7 bound. A query that fetches no row gives
    // -1, which no count can be.
    CString sql = u"SELECT COUNT(*) FROM " + table + u" WHERE " + keyColumn + u" = ?";
    if (!extra.IsEmpty())
        sql += u" AND " + extra;
    CDBStatement statement(db);
    statement.SetColumnKinds({ CDBValue::Long });
    statement.Execute(db.QuoteNames(sql), { nID });
    long count = statement.Fetch() ? statement.GetValue(0).AsLong() : -1;
    statement.Close();
    return count;
}

long AppTest::CountAllRows(const CString& table)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    CDBStatement statement(db);
    statement.SetColumnKinds({ CDBValue::Long });
    statement.Execute(db.QuoteNames(u"SELECT COUNT(*) FROM " + table));
    long count = statement.Fetch() ? statement.GetValue(0).AsLong() : -1;
    statement.Close();
    return count;
}

void AppTest::RefuseWrites(const CString& table)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    // SQLite gets one trigger for each kind of change; any other engine gets one PL/pgSQL function
    // and one row trigger. The names are fixed, so only one table can refuse writes at a time.
    if (Engine() == testsupport::TestEngine::SQLite) {
        for (const char16_t* change : { u"INSERT", u"UPDATE", u"DELETE" })
            db.ExecuteSQL(CString(u"CREATE TRIGGER refuse_") + change + u" BEFORE " + change + u" ON "
                + db.QuoteName(table) + u" BEGIN SELECT RAISE(ABORT, 'writes refused'); END");
        return;
    }
    db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_writes() RETURNS trigger LANGUAGE plpgsql AS "
                  u"$$ BEGIN RAISE EXCEPTION 'writes refused'; END $$");
    db.ExecuteSQL(u"CREATE TRIGGER refuse_writes BEFORE INSERT OR UPDATE OR DELETE ON " + db.QuoteName(table)
        + u" FOR EACH ROW EXECUTE FUNCTION refuse_writes()");
}

void AppTest::RefuseChanges(const CString& table, const char16_t* change, const CString& condition)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    if (Engine() == testsupport::TestEngine::SQLite) {
        // The trigger is named after the change, so each kind of change can be refused once per
        // database. On PostgreSQL the WHEN condition needs its parentheses.
        db.ExecuteSQL(CString(u"CREATE TRIGGER refuse_some_") + change + u" BEFORE " + change + u" ON "
            + db.QuoteName(table) + u" WHEN " + condition + u" BEGIN SELECT RAISE(ABORT, 'change refused'); END");
        return;
    }
    db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                  u"$$ BEGIN RAISE EXCEPTION 'change refused'; END $$");
    db.ExecuteSQL(CString(u"CREATE TRIGGER refuse_some_") + change + u" BEFORE " + change + u" ON "
        + db.QuoteName(table) + u" FOR EACH ROW WHEN (" + condition + u") EXECUTE FUNCTION refuse_change()");
}

LONG AppTest::AddTavDatabase(const CString& name, const CString& connect, const CString& dsn)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    // Dropping the table first clears one that an earlier test left, rows included.
    db.ExecuteSQL(db.QuoteNames(u"DROP TABLE IF EXISTS [AllowedLocations]"));
    db.ExecuteSQL(db.QuoteNames(u"CREATE TABLE [AllowedLocations] ([LocationID] INTEGER, [LocationName] VARCHAR(50), "
                                u"[ComputerName] VARCHAR(50), [CatiUse] INTEGER, [SupervisorUse] INTEGER)"));
    return StoreTav(name, dsn.IsEmpty() ? connect : dsn);
}

LONG AppTest::StoreTav(const CString& name, const CString& dsn, LONG nMaxLoggedIn)
{
    CTavObject tav;
    tav.m_strName = name;
    tav.m_strDSN = dsn;
    tav.m_nMaxLoggedIn = nMaxLoggedIn;
    // Going through ApplyTavObject gives the Tav its id, cache entry and undo action, as the
    // page's save does. ADD_FAILURE marks the test failed but lets it go on.
    if (!m_app.ApplyTavObject(tav)) {
        ADD_FAILURE() << "the Tav " << name.ToUtf8() << " was not stored";
        return -1;
    }
    return tav.m_nID;
}

void AppTest::AllowWrites(const CString& table)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    if (Engine() == testsupport::TestEngine::SQLite) {
        // Only the triggers are dropped; the PostgreSQL function stays, and the next RefuseWrites
        // replaces it.
        for (const char16_t* change : { u"INSERT", u"UPDATE", u"DELETE" })
            db.ExecuteSQL(CString(u"DROP TRIGGER refuse_") + change);
        return;
    }
    db.ExecuteSQL(u"DROP TRIGGER refuse_writes ON " + db.QuoteName(table));
}

} // namespace apptest

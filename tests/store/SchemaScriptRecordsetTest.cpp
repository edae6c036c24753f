// The tables the schema script creates are the ones the recordsets read and write: the default rows
// load through them, and new rows get their keys, on every engine.
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "store/QryForbiddenDestination.h"
#include "store/QryGeneralSettings.h"
#include "store/QryLocations.h"
#include "store/QryTAVs.h"
#include "store/SchemaRunner.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

using testsupport::DatabaseTest;

namespace {

// Before every test, the fixture opens a database of the test's engine and builds it with the
// embedded schema script, so the tests below read and write only what that script created.
class SchemaScriptRecordsetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base fixture has skipped the test, nothing is opened or run.
        if (IsSkipped())
            return;
        m_db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        CSchemaRunner runner(m_db);
        // The call without a script applies the embedded one, which also inserts the default rows
        // the first test reads back.
        runner.Run();
    }
    void TearDown() override
    {
        m_db.Close();
        DatabaseTest::TearDown();
    }

    CDatabase m_db;
};

TEST_P(SchemaScriptRecordsetTest, DefaultRowsLoadThroughTheRecordsets)
{
    CQryTAVs tavs(&m_db);
    tavs.Open();
    ASSERT_FALSE(tavs.IsEOF());
    // The single default Tav row: key 1, named TAV, pointing at the halvorn_TAV data source that
    // the set-up script registers.
    EXPECT_EQ(tavs.m_nTAVID, 1);
    EXPECT_EQ(tavs.m_strTAVName, u"TAV");
    EXPECT_EQ(tavs.m_strDSN, u"halvorn_TAV");
    EXPECT_EQ(tavs.m_nMaxLoggedIn, 100);
    EXPECT_EQ(tavs.m_nLCRTable, 1);
    EXPECT_FALSE(tavs.m_bDeleted);

    CQryLocations locations(&m_db);
    locations.Open();
    ASSERT_FALSE(locations.IsEOF());
    EXPECT_EQ(locations.m_strLocationName, u"Agent VOIP");
    EXPECT_EQ(locations.m_nNumberOfRings, 6);
    EXPECT_TRUE(locations.m_bCatiSoftPhone);
    EXPECT_FALSE(locations.m_bSupervisorSoftPhone);
    EXPECT_TRUE(locations.m_bCatiUse);
    // The recordset reads these columns back as the text the default row stores.
    EXPECT_EQ(locations.m_strTAVIDs, u"1");
    EXPECT_EQ(locations.m_strTAVs, u"0");

    CQryGeneralSettings settings(&m_db);
    settings.Open();
    ASSERT_FALSE(settings.IsEOF());
    EXPECT_EQ(settings.m_nID, 1);
    EXPECT_EQ(settings.m_nValue, 1);
    // This default row leaves its date-time column empty, and the recordset reports that as a null
    // status.
    EXPECT_EQ(settings.m_dtDateTimeValue.GetStatus(), COleDateTime::null);
}

TEST_P(SchemaScriptRecordsetTest, NewRowsGetTheirKeysAndTheirDefaults)
{
    CQryTAVs tavs(&m_db);
    tavs.SetFilterID(-1);
    tavs.Open();
    tavs.AddNew();
    tavs.m_strTAVName = u"Second";
    tavs.Update();
    // The default row already holds key 1, so the first row added gets 2.
    EXPECT_EQ(tavs.m_nTAVID, 2);

    // The program names the table ForbiddenDestinations; the script ForBiddenDestinations.
    CQryForbiddenDestination destinations(&m_db);
    destinations.SetFilterID(2);
    destinations.Open();
    // The script creates no destinations, so restriction 2 starts without any.
    EXPECT_TRUE(destinations.IsEOF());
    destinations.AddNew();
    destinations.m_nRestrictionID = 2;
    destinations.m_strDestination = u"0900";
    destinations.Update();
    // The destinations table starts empty, so its first key is 1.
    EXPECT_EQ(destinations.m_nID, 1);
    destinations.Requery();
    ASSERT_FALSE(destinations.IsEOF());
    EXPECT_EQ(destinations.m_strDestination, u"0900");

    // A text longer than its column is refused.
    destinations.AddNew();
    destinations.m_nRestrictionID = 2;
    // At 51 characters, this destination is longer than its column allows.
    destinations.m_strDestination = CString(u'9', 51);
    EXPECT_THROW(destinations.Update(), CDBException);
}

// Runs every test once for each engine the macro sets up.
INSTANTIATE_DATABASE_TEST(SchemaScriptRecordsetTest);

} // namespace

// The recordset classes of the main tables: each binds columns that exist in its table, filters
// on its key, and refuses texts wider than their columns.
#include "platform/db/DBException.h"
#include "store/QryDIDs.h"
#include "store/QryExternalDiallers.h"
#include "store/QryExternalNumberLength.h"
#include "store/QryForbiddenDestination.h"
#include "store/QryGeneralSettings.h"
#include "store/QryInternalNumbers.h"
#include "store/QryLocationRestrictions.h"
#include "store/QryLocations.h"
#include "store/QryMailboxes.h"
#include "store/QryTAVs.h"
#include "store/QryWebBoxes.h"
#include "store/QryWebBoxVarDids.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::DatabaseTest;

namespace {

// A database test on the empty main schema. SetUp opens m_db only when the base class did not skip
// the test, so a skipped test leaves m_db closed.
class RecordsetClassesTest : public DatabaseTest {
protected:
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::EmptyMainSchemaTemplate(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // noOdbcDialog stops ODBC from prompting for missing connection details, so a bad connect
        // string fails instead of waiting for input.
        m_db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    }

    CDatabase m_db;
};

// Wraps a recordset type in a factory, so that one table of cases can hold different recordset
// classes behind the CRecordset base.
template <class T> std::function<std::unique_ptr<CRecordset>(CDatabase*)> Make()
{
    return [](CDatabase* db) { return std::make_unique<T>(db); };
}

// Each recordset's default SQL must be its bracketed table name, and it must open with no rows on
// the empty schema. The table names cannot be derived from the class names: ForbiddenDestination
// maps to a plural table and WebBoxVarDids to WebBoxVarDIDs.
TEST_P(RecordsetClassesTest, EveryClassOpensOnItsTable)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CRecordset>(CDatabase*)> make;
        const char16_t* table;
    };
    const Case cases[] = {
        { "TAVs", Make<CQryTAVs>(), u"[TAVs]" },
        { "DIDs", Make<CQryDIDs>(), u"[DIDs]" },
        { "ExternalNumberLength", Make<CQryExternalNumberLength>(), u"[ExternalNumberLength]" },
        { "InternalNumbers", Make<CQryInternalNumbers>(), u"[InternalNumbers]" },
        { "LocationRestrictions", Make<CQryLocationRestrictions>(), u"[LocationRestrictions]" },
        { "ForbiddenDestination", Make<CQryForbiddenDestination>(), u"[ForbiddenDestinations]" },
        { "Locations", Make<CQryLocations>(), u"[Locations]" },
        { "Mailboxes", Make<CQryMailboxes>(), u"[Mailboxes]" },
        { "ExternalDiallers", Make<CQryExternalDiallers>(), u"[ExternalDiallers]" },
        { "WebBoxes", Make<CQryWebBoxes>(), u"[WebBoxes]" },
        { "WebBoxVarDids", Make<CQryWebBoxVarDids>(), u"[WebBoxVarDIDs]" },
        { "GeneralSettings", Make<CQryGeneralSettings>(), u"[GeneralSettings]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRecordset> rs = c.make(&m_db);
        EXPECT_EQ(rs->GetDefaultSQL(), CString(c.table));
        EXPECT_NO_THROW(rs->Open());
        EXPECT_TRUE(rs->IsEOF());
        rs->Close();
    }
    // The default connect strings are not shared: these two classes name different DSNs.
    EXPECT_EQ(CQryTAVs(&m_db).GetDefaultConnect(), CString(u"ODBC;DSN=Merivane"));
    EXPECT_EQ(CQryGeneralSettings(&m_db).GetDefaultConnect(), CString(u"ODBC;DSN=Roz"));
}

// SetFilterID writes a filter of the form [key] = id and requeries only when the recordset is
// open. The first part shows it returning TRUE on a never-opened CDatabase without touching any
// database.
TEST_P(RecordsetClassesTest, SetFilterIDRereadsOnlyAnOpenRecordset)
{
    // A closed recordset on a connection that was never opened: nothing reaches a database.
    CDatabase closed;
    CQryMailboxes idle(&closed);
    EXPECT_TRUE(idle.SetFilterID(12));
    EXPECT_EQ(idle.GetFilter(), CString(u"[MailboxID] = 12"));

    CQryMailboxes rs(&m_db);
    // Opening with a filter on -1 gives an empty recordset for AddNew to start from.
    rs.SetFilterID(-1);
    rs.Open();
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    rs.m_strMailboxName = u"box";
    rs.m_nTAVID = 3;
    rs.Update();
    // After Update the key field holds the id that the new row was given; SetFilterID then uses it
    // to read the row back.
    const LONG id = rs.m_nMailboxID;
    EXPECT_TRUE(rs.SetFilterID(id));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strMailboxName, CString(u"box"));
    EXPECT_EQ(rs.m_nTAVID, 3);
}

TEST_P(RecordsetClassesTest, ForbiddenDestinationsFilterOnTheirRestriction)
{
    CQryForbiddenDestination rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    // Two rows go to restriction 7 and one to 8. The filter on 7 must count exactly two, so this
    // class's SetFilterID filters on RestrictionID rather than on the row's own key.
    for (LONG restriction : { 7, 7, 8 }) {
        rs.AddNew();
        rs.m_nRestrictionID = restriction;
        rs.m_strDestination = u"00";
        rs.Update();
    }
    rs.SetFilterID(7);
    int rows = 0;
    for (; !rs.IsEOF(); rs.MoveNext())
        ++rows;
    EXPECT_EQ(rows, 2);
}

// The column widths come from the schema: a 60-character location name makes Update throw
// CDBException, while 50 characters fit.
TEST_P(RecordsetClassesTest, TextsWiderThanTheirColumnAreRefused)
{
    CQryLocations rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    rs.AddNew();
    rs.m_strLocationName = CString(u'L', 60);
    EXPECT_THROW(rs.Update(), CDBException);
    // A Tav list of 51 characters does not fit either.
    rs.AddNew();
    rs.m_strLocationName = u"ok";
    CString tavs;
    // Grows "1000" by ",1000" until it reaches 54 characters, then cuts it to 51 (ending ",1") and
    // to 50 (ending with a comma). Only the length is under test here.
    while (tavs.GetLength() < 51)
        tavs += tavs.IsEmpty() ? CString(u"1000") : CString(u",1000");
    rs.m_strTAVIDs = tavs.Left(51);
    EXPECT_THROW(rs.Update(), CDBException);
    rs.AddNew();
    rs.m_strLocationName = CString(u'L', 50);
    rs.m_strTAVIDs = tavs.Left(50);
    EXPECT_NO_THROW(rs.Update());
}

// Writes a full date, a null status and an invalid status to three rows. The date must read back
// unchanged, seconds and 29 February included, and both null and invalid must read back as null.
TEST_P(RecordsetClassesTest, SettingDatesRoundTripAndNullStaysNull)
{
    CQryGeneralSettings rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    rs.AddNew();
    rs.m_nID = 1;
    rs.m_dtDateTimeValue = COleDateTime(2024, 2, 29, 23, 59, 58);
    rs.Update();
    rs.AddNew();
    rs.m_nID = 2;
    rs.m_dtDateTimeValue.SetStatus(COleDateTime::null);
    rs.Update();
    rs.AddNew();
    rs.m_nID = 3;
    rs.m_dtDateTimeValue.SetStatus(COleDateTime::invalid);
    rs.Update();

    rs.SetFilterID(1);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_dtDateTimeValue, COleDateTime(2024, 2, 29, 23, 59, 58));
    for (LONG id : { 2, 3 }) {
        rs.SetFilterID(id);
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.m_dtDateTimeValue.GetStatus(), COleDateTime::null);
    }
}

INSTANTIATE_DATABASE_TEST(RecordsetClassesTest);

} // namespace

#include "tests/app/OverviewFixture.h"

#include "platform/db/Database.h"
#include "store/DBase.h"
#include "tests/app/StoreOverviewRecord.h"

#include <gtest/gtest.h>

namespace apptest {

void OverviewTest::SetUp()
{
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        for (const char16_t* table : { u"[TAVs]", u"[DIDs]", u"[ExternalNumberLength]", u"[InternalNumbers]",
                 u"[ForbiddenDestinations]", u"[LocationRestrictions]", u"[Locations]", u"[Mailboxes]",
                 u"[ExternalDiallers]", u"[WebBoxes]", u"[WebBoxVarDIDs]" })
            db.ExecuteSQL(db.QuoteNames(CString(u"DELETE FROM ") + table));
    }
    ReloadCaches();
}

LONG OverviewTest::StoreRecord(OverviewKind nKind, const CString& key, LONG nTavID)
{
    return testsupport::StoreOverviewRecord(m_app, nKind, key, nTavID);
}

void OverviewTest::StoreDeletion(OverviewKind nKind, LONG nID)
{
    EXPECT_TRUE(GetOverviewType(nKind).DeleteRecord(m_app, nID));
}

void OverviewTest::ReloadCaches()
{
    ClearCaches();
    CDBase db(FALSE);
    ASSERT_TRUE(db.GetTavObjectList());
    ASSERT_TRUE(db.GetDIDObjectList());
    ASSERT_TRUE(db.GetExtLengthObjectList());
    ASSERT_TRUE(db.GetIntNrObjectList());
    ASSERT_TRUE(db.GetLocResObjectList());
    ASSERT_TRUE(db.GetExternalDiallerObjectList());
    ASSERT_TRUE(db.GetLocObjectList());
    ASSERT_TRUE(db.GetMailboxObjectList());
    ASSERT_TRUE(db.GetGeneralSettingsMap());
    ASSERT_TRUE(db.GetWebBoxObjectList());
    ASSERT_TRUE(db.GetWebBoxVarDidObjectList());
}

std::string OverviewTest::Cell(OverviewKind nKind, LONG nID, int nColumnID)
{
    CString text(u"?");
    EXPECT_TRUE(GetOverviewType(nKind).GetCellText(nID, nColumnID, text));
    return text.ToUtf8();
}

std::vector<std::string> OverviewTest::FirstFillKeys(OverviewKind nKind)
{
    const COverviewType& type = GetOverviewType(nKind);
    // The location's first column is its id; its name is the second.
    const int nKeyColumn = nKind == OVERVIEW_LOC ? 2 : 1;
    std::vector<std::string> keys;
    for (LONG nID : type.GetFirstFill())
        keys.push_back(Cell(nKind, nID, nKeyColumn));
    return keys;
}

} // namespace apptest

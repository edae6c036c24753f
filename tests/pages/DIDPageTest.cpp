// The DID page in real sheets: New through the sheet and Undo, Apply / OK / Cancel, an apply the
// database refuses, and the limit of incoming calls.
#include "app/PageResource.h"
#include "store/DIDObject.h"
#include "tests/pages/PageFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

namespace pagetest {
namespace {

// Adds two lookups to the page fixture: one finds a DID in the cache by its number, the other
// reads a stored number only while its database row exists.
class DIDPageTest : public PageTest {
protected:
    // The cached DID with the number, null when there is none.
    static CDIDObject* FindDID(const CString& number)
    {
        // Linear scan of the DID cache. The first DID whose number matches is returned, and the
        // loop ends once m_pos is cleared.
        CDIDObject::Loop loop;
        while (loop.m_pos)
            if (CDIDObject* pDID = loop.Next(); pDID->m_strDID == number)
                return pDID;
        return nullptr;
    }
    // The row count is checked first, so an ID with no row gives an empty string instead of a
    // cache lookup. When the row exists, the number is read from the cache map, so this relies on
    // the cache and the table agreeing.
    CString StoredNumber(LONG nID)
    {
        return CountRows(u"[DIDs]", u"[ID]", nID) == 1 ? CDIDObject::m_Map.GetAt(nID)->m_strDID : CString();
    }
};

TEST_P(DIDPageTest, ANewDIDTypedAndConfirmedIsStoredShownAndUndone)
{
    // The recording view stands in as the DID view so the add notification can be checked. It is
    // detached again before it goes out of scope.
    apptest::RecordingOverview view;
    m_app.m_pDIDView = &view;
    CString tabShown;
    // Each step runs against the sheet's active page at its turn. The first step notes the tab
    // caption and types the number; the second clicks OK.
    WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
        tabShown = page.GetCaption();
        Retype(page, IDC_DID_NUMBER, "5551234");
    },
        [](CPropertySheet& sheet, CPropertyPage&) { Click(sheet, IDOK); } });
    RunNew(OVERVIEW_DID);
    m_app.m_pDIDView = nullptr;
    // One sheet opened, and OK closed it, so the hook never had to cancel it.
    EXPECT_EQ(m_nSheets, 1);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(m_strTitle, CString(u"New DID"));
    EXPECT_EQ(tabShown, CString(u"General"));
    CDIDObject* pDID = FindDID(u"5551234");
    ASSERT_NE(pDID, nullptr);
    const LONG nID = pDID->m_nID;
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID), 1);
    // Only the number was typed, so these are the values a new DID gets by default: no Tav (-1),
    // no limit, and a limit of 0.
    EXPECT_EQ(pDID->m_nTavID, -1);
    EXPECT_FALSE(pDID->m_bIsMaxDID);
    EXPECT_EQ(pDID->m_nMaxDID, 0);
    EXPECT_NE(std::find(view.m_calls.begin(), view.m_calls.end(), "add " + std::to_string(nID)), view.m_calls.end());
    EXPECT_TRUE(m_messages.Messages().empty());

    // Undoing the New deletes the row and leaves the ID inactive in the cache map.
    ASSERT_TRUE(m_app.CanUndo());
    m_app.OnEditUndo();
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID), 0);
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(nID));
}

TEST_P(DIDPageTest, ApplyStoresAndStaysOpenAndALaterOkWithoutChangeStoresNothingMore)
{
    // The baseline is taken after the record is stored, so only actions caused by the sheet are
    // counted.
    const LONG nID = StoreRecord(OVERVIEW_DID, u"100");
    const size_t nActions = m_app.m_arrActions.size();
    // Each flag starts opposite to its expected value, so a step that never ran fails the test.
    bool bOpenAfterApply = false, bApplyEnabledAfter = true;
    CString storedAtApply;
    size_t nActionsAtApply = 0;
    WhenSheet({ [](CPropertySheet&, CPropertyPage& page) { Retype(page, IDC_DID_NUMBER, "200"); },
        [&](CPropertySheet& sheet, CPropertyPage&) {
            // Everything below is read inside the modal loop right after Apply, while the sheet is
            // still open.
            Click(sheet, ID_APPLY_NOW);
            bOpenAfterApply = IsOpen(sheet);
            bApplyEnabledAfter = ButtonOf(sheet, ID_APPLY_NOW)->isEnabled();
            storedAtApply = StoredNumber(nID);
            nActionsAtApply = m_app.m_arrActions.size();
        },
        [](CPropertySheet& sheet, CPropertyPage&) { Click(sheet, IDOK); } });
    RunProperties(OVERVIEW_DID, nID);
    EXPECT_EQ(m_strTitle, CString(u"DID Properties"));
    EXPECT_TRUE(bOpenAfterApply);
    EXPECT_FALSE(bApplyEnabledAfter);
    EXPECT_EQ(storedAtApply, CString(u"200"));
    EXPECT_EQ(nActionsAtApply, nActions + 1);
    EXPECT_FALSE(m_bLeftOpen);
    // The count is still one above the baseline: the OK after Apply, with nothing changed, added
    // no action.
    EXPECT_EQ(m_app.m_arrActions.size(), nActions + 1);
    EXPECT_EQ(StoredNumber(nID), CString(u"200"));
}

TEST_P(DIDPageTest, CancelAfterApplyKeepsTheAppliedChangeOnly)
{
    const LONG nID = StoreRecord(OVERVIEW_DID, u"100");
    WhenSheet({ [](CPropertySheet&, CPropertyPage& page) { Retype(page, IDC_DID_NUMBER, "300"); },
        [](CPropertySheet& sheet, CPropertyPage& page) {
            // 300 is applied, then 400 is typed but cancelled, so only 300 may reach the table.
            Click(sheet, ID_APPLY_NOW);
            Retype(page, IDC_DID_NUMBER, "400");
            Click(sheet, IDCANCEL);
        } });
    RunProperties(OVERVIEW_DID, nID);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(StoredNumber(nID), CString(u"300"));
    EXPECT_EQ(FindDID(u"400"), nullptr);
}

TEST_P(DIDPageTest, AnApplyTheDatabaseRefusesKeepsTheSheetOpenWithTheEntriesAndChangesNothing)
{
    const LONG nID = StoreRecord(OVERVIEW_DID, u"100");
    const size_t nActions = m_app.m_arrActions.size();
    // Writes to the DIDs table fail from here until AllowWrites re-enables them after the run.
    RefuseWrites(u"DIDs");
    CString shownAfter;
    bool bApplyEnabled = false;
    WhenSheet({ [](CPropertySheet&, CPropertyPage& page) { Retype(page, IDC_DID_NUMBER, "777"); },
        [&](CPropertySheet& sheet, CPropertyPage& page) {
            // The save fails, so OK leaves the sheet open. The hook then cancels it, which is why
            // m_bLeftOpen is expected true.
            Click(sheet, IDOK);
            shownAfter = TextOf(page, IDC_DID_NUMBER);
            bApplyEnabled = ButtonOf(sheet, ID_APPLY_NOW)->isEnabled();
        } });
    RunProperties(OVERVIEW_DID, nID);
    AllowWrites(u"DIDs");
    EXPECT_TRUE(m_bLeftOpen);
    EXPECT_EQ(shownAfter, CString(u"777"));
    EXPECT_TRUE(bApplyEnabled);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    // The single message names the save routine that failed.
    EXPECT_NE(m_messages.Messages()[0].text.Find(u"CDBase::SaveDIDObject"), -1);
    EXPECT_EQ(StoredNumber(nID), CString(u"100"));
    EXPECT_EQ(m_app.m_arrActions.size(), nActions);
}

TEST_P(DIDPageTest, TheLimitEditFollowsItsCheckBoxAndItsTextIsStoredEitherWay)
{
    bool bEnabledAtStart = true, bEnabledWhenTicked = false, bEnabledWhenCleared = true;
    WhenSheet({ [&](CPropertySheet&, CPropertyPage& page) {
        Retype(page, IDC_DID_NUMBER, "42");
        bEnabledAtStart = EditOf(page, IDC_DID_MAX_CALLS)->isEnabled();
        // The first click ticks the box and the second click below clears it again.
        Click(page, IDC_DID_LIMIT_CALLS);
        bEnabledWhenTicked = EditOf(page, IDC_DID_MAX_CALLS)->isEnabled();
        // Digits only: the letters never reach the field.
        Retype(page, IDC_DID_MAX_CALLS, "2x5");
        Click(page, IDC_DID_LIMIT_CALLS);
        bEnabledWhenCleared = EditOf(page, IDC_DID_MAX_CALLS)->isEnabled();
    },
        [](CPropertySheet& sheet, CPropertyPage&) { Click(sheet, IDOK); } });
    RunNew(OVERVIEW_DID);
    EXPECT_FALSE(bEnabledAtStart);
    EXPECT_TRUE(bEnabledWhenTicked);
    EXPECT_FALSE(bEnabledWhenCleared);
    CDIDObject* pDID = FindDID(u"42");
    ASSERT_NE(pDID, nullptr);
    EXPECT_FALSE(pDID->m_bIsMaxDID);
    // Typing 2, x and 5 leaves "25" in the field. That text is stored even though the box was
    // cleared, and m_bIsMaxDID stays false.
    EXPECT_EQ(pDID->m_nMaxDID, 25);
}

// Runs every test of the fixture once for each database engine.
INSTANTIATE_DATABASE_TEST(DIDPageTest);

} // namespace
} // namespace pagetest

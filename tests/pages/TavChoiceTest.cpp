// The Tav of the DID, internal number, mailbox and web contact pages, chosen in the selection
// dialog that "..." opens.
#include "app/PageResource.h"
#include "store/DIDObject.h"
#include "store/IntNrObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "tests/pages/PageFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace pagetest {
namespace {

// Looks up the record of type T by its key and returns its stored Tav id, or -2 when no record has
// that key, so a missing record matches neither a real id nor the -1 that choosing no Tav stores.
template <class T> LONG TavOf(const CString& key)
{
    T* p = FindByKey<T>(key);
    return p ? p->m_nTavID : -2;
}

// One row per record kind: the name used in SCOPED_TRACE, the overview kind that opens its page,
// the control holding the record's key, and the reader for the Tav the record stores.
struct TavType {
    const char* name;
    OverviewKind kind;
    int nKeyControl;
    LONG (*tavOf)(const CString& key);
};

// Four kinds; each loop below runs every row, which is why the first test expects four selections
// in all.
const TavType kTypes[] = {
    { "DID", OVERVIEW_DID, IDC_DID_NUMBER, &TavOf<CDIDObject> },
    { "internal number", OVERVIEW_INT_NR, IDC_INT_NR_NUMBER, &TavOf<CIntNrObject> },
    { "mailbox", OVERVIEW_MAILBOX, IDC_RECORD_NAME, &TavOf<CMailboxObject> },
    { "web contact", OVERVIEW_WEB_BOX, IDC_WEB_BOX_SUBJECT, &TavOf<CWebBoxObject> },
};

class TavChoiceTest : public PageTest {};

// North is stored first so that "South" is not the only row in the selection dialog; for each kind
// a new record keyed K1 is created, the dialog picks South, and both the page text and the stored
// Tav id must be South's.
TEST_P(TavChoiceTest, TheChosenTavIsShownAndStored)
{
    StoreRecord(OVERVIEW_TAV, u"North");
    const LONG nSouth = StoreRecord(OVERVIEW_TAV, u"South");
    for (const TavType& t : kTypes) {
        SCOPED_TRACE(t.name);
        CString shown;
        // The handler answers the selection dialog that the click on IDC_SELECT_TAV opens inside
        // the sheet handler below.
        WhenSelect([](CDialog& dlg) { ChooseRow(dlg, u"South"); });
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            // The key is typed so that the new record can be found again by TavOf with "K1" after
            // the sheet closes.
            Retype(page, t.nKeyControl, "K1");
            Click(page, IDC_SELECT_TAV);
            shown = TextOf(page, IDC_TAV_SHOWN);
            Click(sheet, IDOK);
        } });
        RunNew(t.kind);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_EQ(shown, CString(u"South"));
        EXPECT_EQ(t.tavOf(u"K1"), nSouth);
    }
    // One selection dialog per kind.
    EXPECT_EQ(m_nSelects, 4);
}

// Each kind gets a record pointing at North, and then North is deleted, so the page opens on an id
// with no name behind it.
TEST_P(TavChoiceTest, ADeletedTavShowsNoNameAndNoneStoresMinusOne)
{
    const LONG nNorth = StoreRecord(OVERVIEW_TAV, u"North");
    std::vector<LONG> ids;
    for (const TavType& t : kTypes)
        ids.push_back(StoreRecord(t.kind, u"K2", nNorth));
    StoreDeletion(OVERVIEW_TAV, nNorth);
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        const TavType& t = kTypes[i];
        SCOPED_TRACE(t.name);
        CString shownAtStart = u"?", shownAfter = u"?";
        WhenSelect([](CDialog& dlg) { ChooseRow(dlg, u"<None>"); });
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            shownAtStart = TextOf(page, IDC_TAV_SHOWN);
            Click(page, IDC_SELECT_TAV);
            shownAfter = TextOf(page, IDC_TAV_SHOWN);
            Click(sheet, IDOK);
        } });
        // Checked before the run so that the -1 expected afterwards comes from choosing <None> and
        // not from the deletion itself.
        ASSERT_EQ(t.tavOf(u"K2"), nNorth);
        RunProperties(t.kind, ids[i]);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_EQ(shownAtStart, CString());
        EXPECT_EQ(shownAfter, CString());
        EXPECT_EQ(t.tavOf(u"K2"), -1);
    }
}

// The same DID record is opened twice, first cancelling the selection and then choosing the Tav it
// already has; neither pass may record an action or change the stored id.
TEST_P(TavChoiceTest, CancelOrTheSameTavChangesNothing)
{
    const LONG nNorth = StoreRecord(OVERVIEW_TAV, u"North");
    StoreRecord(OVERVIEW_TAV, u"South");
    const LONG nID = StoreRecord(OVERVIEW_DID, u"300", nNorth);
    for (bool bCancel : { true, false }) {
        SCOPED_TRACE(bCancel ? "cancelled" : "the same Tav");
        // The action count is taken at the start of each pass, so each run is compared only
        // against itself.
        const size_t nActions = m_app.m_arrActions.size();
        CString shown;
        if (bCancel)
            WhenSelect([](CDialog& dlg) { Click(dlg, IDCANCEL); });
        else
            WhenSelect([](CDialog& dlg) { ChooseRow(dlg, u"North"); });
        WhenSheet({ [&](CPropertySheet& sheet, CPropertyPage& page) {
            Click(page, IDC_SELECT_TAV);
            shown = TextOf(page, IDC_TAV_SHOWN);
            Click(sheet, IDOK);
        } });
        RunProperties(OVERVIEW_DID, nID);
        EXPECT_FALSE(m_bLeftOpen);
        EXPECT_EQ(shown, CString(u"North"));
        EXPECT_EQ(m_app.m_arrActions.size(), nActions);
        EXPECT_EQ(CDIDObject::m_Map.GetAt(nID)->m_nTavID, nNorth);
    }
}

INSTANTIATE_DATABASE_TEST(TavChoiceTest);

} // namespace
} // namespace pagetest

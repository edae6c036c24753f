// A location paste through its real windows over the running program: the count dialog and the
// page answered as a user does, the wait cursor and the progress in the message pane seen by
// the overview as each clone is stored.
#include "app/records/LocPasteWindows.h"
#include "app/LocPasteJob.h"
#include "app/NumPasteDlg.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/StatusBar.h"
#include "store/LocObject.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QTest>

#include <string>
#include <vector>

namespace appui {
namespace {

    // Stands in the application's location slot and notes, for each stored clone, the message
    // pane's text and whether the wait cursor shows: "<pane>|wait" or "<pane>|arrow".
    class CWatchingOverview : public IRecordOverview {
    public:
        explicit CWatchingOverview(CFrameWnd& frame)
            : m_frame(frame)
        {
        }
        void AddItem(LONG nID) override
        {
            auto* pBar = dynamic_cast<CStatusBar*>(m_frame.GetControlBar(AFX_IDW_STATUS_BAR));
            m_seen.push_back((pBar ? pBar->GetPaneText(0).ToUtf8() : std::string("?"))
                + (testsupport::WaitCursorShown() ? "|wait" : "|arrow"));
            m_added.push_back(nID);
        }
        void RemoveItem(LONG) override { }
        void RefreshItem(LONG) override { }
        void Invalidate(BOOL) override { }

        CFrameWnd& m_frame;
        std::vector<std::string> m_seen;
        std::vector<LONG> m_added;
    };

    class LocPasteWindowsTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            // A batch ends at its count alone: the time cut would split batches on a busy machine.
            CLocPasteJob::SetBatchLimits(250, 3600000);
            MainWindowTest::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE(Start());
            m_pWatch = std::make_unique<CWatchingOverview>(Frame());
            m_pApp->m_pLocView = m_pWatch.get();
        }
        void TearDown() override
        {
            CDialog::SetModalHook(nullptr);
            CLocPasteJob::SetBatchLimits(250, 100);
            if (m_pApp)
                m_pApp->m_pLocView = nullptr;
            MainWindowTest::TearDown();
        }

        LONG Store(const char16_t* name, const char16_t* number)
        {
            CLocObject loc;
            loc.m_strName = name;
            loc.m_strNumber = number;
            EXPECT_TRUE(m_pApp->ApplyLocObject(loc));
            return loc.m_nID;
        }
        std::string PaneText()
        {
            auto* pBar = dynamic_cast<CStatusBar*>(Frame().GetControlBar(AFX_IDW_STATUS_BAR));
            return pBar ? pBar->GetPaneText(0).ToUtf8() : "?";
        }

        // The stored locations named as clones of nDesk.
        int CountClones(LONG nDesk)
        {
            return static_cast<int>(testsupport::QueryRows(ConnectString(),
                u"SELECT [LocationID] FROM [Locations] WHERE [LocationID] > ? AND [LocationName] LIKE 'Desk ID %'",
                { nDesk })
                                        .size());
        }

        std::unique_ptr<CWatchingOverview> m_pWatch;
        BOOL m_bConfirmed = FALSE;
    };

    TEST_P(LocPasteWindowsTest, TheFirstCloneInThePageWithoutTheWaitCursorThenManyWithProgress)
    {
        const LONG nDesk = Store(u"Desk", u"100");
        Store(u"Used", u"103");
        CLocPasteJob::Copy(*m_pApp, nDesk, m_bConfirmed);
        CLocPasteWindows ui(&Frame());
        m_pWatch->m_seen.clear();
        m_pWatch->m_added.clear();

        // The page shows the clone numbered 101 with the usual cursor; OK stores it.
        std::string shownNumber;
        bool bWaitInSheet = true;
        CDialog::SetModalHook([&](CDialog& dlg) {
            auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg);
            if (!pSheet)
                return;
            dlg.PostCall([&, pSheet] {
                testsupport::ActivateWindow(pSheet->GetSafeWidget());
                CString number;
                pSheet->GetActivePage()->GetDlgItemText(IDC_LOC_NUMBER, number);
                shownNumber = number.ToUtf8();
                bWaitInSheet = testsupport::WaitCursorShown();
                QTest::mouseClick(pSheet->GetDlgItem(IDOK)->GetSafeWidget(), Qt::LeftButton);
            });
        });
        CLocPasteJob::Paste(*m_pApp, m_bConfirmed, ui);
        EXPECT_EQ(shownNumber, "101");
        EXPECT_FALSE(bWaitInSheet);
        EXPECT_TRUE(m_bConfirmed);
        ASSERT_EQ(m_pWatch->m_added.size(), 1u);
        EXPECT_FALSE(testsupport::WaitCursorShown());

        // Confirmed: the count dialog takes 3; each clone is stored under the wait cursor with
        // its progress in the message pane, 103 skipped.
        m_pWatch->m_seen.clear();
        m_pWatch->m_added.clear();
        CDialog::SetModalHook([&](CDialog& dlg) {
            if (dlg.GetTemplateID() != IDD_NUM_PASTE)
                return;
            dlg.PostCall([&dlg] {
                testsupport::ActivateWindow(dlg.GetSafeWidget());
                dlg.GetDlgItem(IDC_NUM_PASTE_COUNT)->SetFocus();
                testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
                testsupport::TypeText("3");
                testsupport::PressKey(Qt::Key_Return);
            });
        });
        CLocPasteJob::Paste(*m_pApp, m_bConfirmed, ui);
        EXPECT_EQ(m_pWatch->m_seen, (std::vector<std::string> { "1 of 3|wait", "2 of 3|wait", "3 of 3|wait" }));
        std::vector<std::string> numbers;
        for (LONG nID : m_pWatch->m_added)
            numbers.push_back(CLocObject::m_Map.GetOrDeleted(nID)->m_strNumber.ToUtf8());
        EXPECT_EQ(numbers, (std::vector<std::string> { "102", "104", "105" }));
        EXPECT_FALSE(testsupport::WaitCursorShown());
        EXPECT_EQ(PaneText(), "Ready");
        EXPECT_TRUE(m_bConfirmed);
    }

    TEST_P(LocPasteWindowsTest, ALongPasteShowsItsProgressAndEscapeOrCancelEndsItKeepingWhatWasStored)
    {
        const LONG nDesk = Store(u"Desk", u"100");
        CLocPasteWindows ui(&Frame());
        // Batches of five: the paste goes on in the progress window.
        CLocPasteJob::SetBatchLimits(5, 3600000);
        struct Case {
            const char* how;
            bool bEscape;
        };
        for (const Case& c : { Case { "Escape", true }, Case { "Cancel", false } }) {
            SCOPED_TRACE(c.how);
            m_pWatch->m_added.clear();
            std::string shown;
            bool bWait = true;
            CDialog::SetModalHook([&](CDialog& dlg) {
                if (dlg.GetTemplateID() != IDD_PASTE_PROGRESS)
                    return;
                dlg.PostCall([&] {
                    testsupport::ActivateWindow(dlg.GetSafeWidget());
                    CString text;
                    dlg.GetDlgItemText(IDC_PASTE_PROGRESS_TEXT, text);
                    shown = text.ToUtf8();
                    // Between batches the usual cursor: the button can be reached.
                    bWait = testsupport::WaitCursorShown();
                    if (c.bEscape)
                        testsupport::PressKey(Qt::Key_Escape);
                    else
                        QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetSafeWidget(), Qt::LeftButton);
                });
            });
            const int nBefore = CountClones(nDesk);
            CLocPasteJob job(nDesk);
            const int nStored = job.PasteDirect(*m_pApp, 400, ui);
            EXPECT_GE(nStored, 10);
            EXPECT_LT(nStored, 400);
            EXPECT_EQ(nStored % 5, 0);
            EXPECT_EQ(shown, std::to_string(nStored) + " of 400");
            EXPECT_FALSE(bWait);
            EXPECT_EQ(static_cast<int>(m_pWatch->m_added.size()), nStored);
            EXPECT_EQ(CountClones(nDesk), nBefore + nStored);
            EXPECT_FALSE(testsupport::WaitCursorShown());
            EXPECT_EQ(PaneText(), "Ready");
            EXPECT_TRUE(m_messages.Messages().empty());
            CDialog::SetModalHook(nullptr);
        }
    }

    INSTANTIATE_DATABASE_TEST(LocPasteWindowsTest);

} // namespace
} // namespace appui

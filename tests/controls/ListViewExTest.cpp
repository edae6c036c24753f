// CListViewEx in a document's MDI child frame: an owner-drawn report whose cells come from the
// overview's GetCellText with the column ids, the view title, selection by item data and the
// queued redraws.
#include "controls/ListViewEx.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListAccessible.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "tests/support/UserInput.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <thread>

namespace {

class CRecordsDoc : public CDocument { };

// Used twice: as the title id handed to CListViewEx and as the header text id of the column with
// id 8.
constexpr UINT kTitleId = 167; // "Overview DID"

// An overview: columns with ids 7, 8, 9; one row a record id; texts "<id>/<column id>".
class CTestOverview : public CListViewEx {
public:
    // Set by the constructor and cleared by the destructor, so Open can return the view the
    // template just created and TearDown can wait for its destruction.
    static CTestOverview* s_pLast;
    // Title id read by the next view constructed; a test may change it before Open, and TearDown
    // puts kTitleId back so later tests start the same.
    static UINT s_nTitle;
    // One GetCellText request: the row's item data and the column id, not the column's position.
    struct Call {
        DWORD_PTR data;
        int columnId;
    };
    // Grows with every GetCellText call; tests clear it before the reads they count.
    std::vector<Call> m_calls;
    // Timers other than the redraw timer as the view's OnTimer and the control's own handling
    // see them.
    std::vector<UINT_PTR> m_viewTimers;
    std::vector<UINT_PTR> m_controlTimers;

    CTestOverview()
        : CListViewEx(s_nTitle)
    {
        // LVS_OWNERDRAWFIXED is not set here, yet the first test finds it on the control, so
        // CListViewEx adds it.
        m_dwDefaultStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        s_pLast = this;
    }
    ~CTestOverview() override { s_pLast = nullptr; }
    void OnInitialUpdate() override
    {
        CListViewEx::OnInitialUpdate();
        SetMetrics(std::make_shared<CFixedListMetrics>(testui::kCharWidth, testui::kRowHeight, testui::kHeaderHeight));
        // InsertColumn returns the position: ids 7, 8 and 9 land at 0, 1 and 2, the middle one
        // taking its header text from a string id.
        EXPECT_EQ(InsertColumn(7, CString(u"Seven"), 60, true), 0);
        EXPECT_EQ(InsertColumn(8, kTitleId, 60, true), 1);
        EXPECT_EQ(InsertColumn(9, CString(u"Nine"), 60, true), 2);
        // 999999 gives no text (the empty-title test relies on the same), so the insertion fails
        // with -1 and the header keeps three items.
        EXPECT_EQ(InsertColumn(10, 999999u, 60, true), -1);
        for (int id = 0; id < 3; ++id) {
            // The text comes by callback, so every read of a cell goes through GetCellText.
            InsertItem(LVIF_TEXT, id, LPSTR_TEXTCALLBACK, 0, 0, 0, 0);
            // Item data 40, 41 and 42 is the record id the hook formats; the first test shows the
            // control's raw lParam differs from it.
            SetItemData(id, static_cast<DWORD_PTR>(40 + id));
        }
        // Sets the document title and the extended style from s_nTitle; with a title id that gives
        // no text both are left as they were.
        ApplyViewTitle(TRUE);
    }
    std::vector<int> m_redrawn;
    // Records the first item of each LVM_REDRAWITEMS, so tests can see which rows the queued
    // redraws repainted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == LVM_REDRAWITEMS)
            m_redrawn.push_back(static_cast<int>(wParam));
        return CListViewEx::WindowProc(message, wParam, lParam);
    }
    // Formats data and column id, e.g. data 41 in column id 7 gives "41/7"; returning true reports
    // the text as supplied.
    bool GetCellText(DWORD_PTR dwItemData, int nColumnId, CString& strText, VARIANT*) override
    {
        m_calls.push_back({ dwItemData, nColumnId });
        strText.Format(u"%d/%d", static_cast<int>(dwItemData), nColumnId);
        return true;
    }
    // Sees WM_TIMER as it reaches the control's default handling; the redraw timer is left out so
    // only other timers are counted.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam != IDT_PENDING_REDRAW)
            m_controlTimers.push_back(wParam);
        return CListViewEx::DefWindowProc(message, wParam, lParam);
    }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent != IDT_PENDING_REDRAW)
            m_viewTimers.push_back(nIDEvent);
        // Always forwarded, so the base still drives the pending redraws from its own timer.
        CListViewEx::OnTimer(nIDEvent);
    }
};
CTestOverview* CTestOverview::s_pLast = nullptr;
UINT CTestOverview::s_nTitle = kTitleId;

class ListViewExTest : public ::testing::Test {
protected:
    // The frame from resource 128 becomes the main window; the template creates document, MDI
    // child and view for each opened file.
    void SetUp() override
    {
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->LoadFrame(128));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        m_template
            = new CMultiDocTemplate(134, &NewObject<CRecordsDoc>, &NewObject<CMDIChildWnd>, &NewObject<CTestOverview>);
        m_app.AddDocTemplate(m_template);
    }
    void TearDown() override
    {
        m_frame->DestroyWindow();
        // The view may go only while messages are pumped, so wait up to 3 seconds for its
        // destructor to clear s_pLast.
        AfxPumpMessagesUntil([] { return CTestOverview::s_pLast == nullptr; }, 3000);
        CTestOverview::s_nTitle = kTitleId;
    }
    CTestOverview* Open()
    {
        // Opening creates the view, whose constructor has stored itself in s_pLast by the time
        // this returns.
        EXPECT_NE(m_template->OpenDocumentFile(u"DID"), nullptr);
        return CTestOverview::s_pLast;
    }
    CWinApp m_app { u"Merivane" };
    CMDIFrameWnd* m_frame = nullptr;
    CMultiDocTemplate* m_template = nullptr;
};

TEST_F(ListViewExTest, CellTextsComeFromTheHookWithTheColumnIds)
{
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetStyle() & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED), LVS_REPORT | LVS_OWNERDRAWFIXED);
    EXPECT_EQ(view->GetListCtrl().GetHeaderCtrl()->GetItemCount(), 3);
    view->m_calls.clear();
    EXPECT_EQ(view->GetItemText(1, 0), CString(u"41/7"));
    EXPECT_EQ(view->GetItemText(2, 2), CString(u"42/9"));
    // With column 0 hidden, real column 0 is the column with id 8.
    view->ShowColumn(0, false);
    view->m_calls.clear();
    EXPECT_EQ(view->GetItemText(0, 1), CString(u"40/8"));
    // Exactly one hook call for one read, asked with the id of the column, not its index.
    ASSERT_EQ(view->m_calls.size(), 1u);
    EXPECT_EQ(view->m_calls[0].columnId, 8);
    EXPECT_EQ(view->m_calls[0].data, 40u);
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    // Bypasses the view to read the control's own lParam, which is not the item data 40.
    ASSERT_TRUE(view->DefWindowProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_NE(item.lParam, 40);
}

TEST_F(ListViewExTest, ViewTitleAndExtendedStyle)
{
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetExtendedStyle(), 0x14030u);
    EXPECT_EQ(view->GetDocument()->GetTitle(), CString(u"Overview DID"));
    // The control never gets the label tip bit.
    EXPECT_EQ(static_cast<DWORD>(view->DefWindowProc(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) & LVS_EX_LABELTIP, 0u);
}

TEST_F(ListViewExTest, EmptyTitleLeavesStyleAndDocumentTitle)
{
    CTestOverview::s_nTitle = 999999u;
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    const CString title = view->GetDocument()->GetTitle();
    EXPECT_EQ(view->GetExtendedStyle(), 0u);
    // False because the title id gives no text; neither the style nor the document title changes.
    EXPECT_FALSE(view->ApplyViewTitle(TRUE));
    EXPECT_EQ(view->GetExtendedStyle(), 0u);
    EXPECT_EQ(view->GetDocument()->GetTitle(), title);
}

TEST_F(ListViewExTest, SelectByItemData)
{
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Returns 3 both here and for the unknown 77 below, so the return value alone does not tell a
    // found record from a missing one.
    EXPECT_EQ(view->SelectByItemData(42), 3);
    EXPECT_EQ(view->GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(view->GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(view->GetSelectedCount(), 1u);
    EXPECT_EQ(view->GetItemText(2, 0), CString(u"42/7"));
    // Data that matches no row clears the selection.
    EXPECT_EQ(view->SelectByItemData(77), 3);
    EXPECT_EQ(view->GetSelectedCount(), 0u);
}

// Selecting a record's row while the user works in another window (the record's sheet) tells
// assistive tools that the row changed, but moves no focus there; in the view itself it does.
TEST_F(ListViewExTest, SelectByItemDataAnnouncesTheFocusOnlyWhileTheViewHasIt)
{
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(QAccessible::queryAccessibleInterface(view->GetSafeWidget()), nullptr);
    CWnd sheet;
    ASSERT_TRUE(sheet.Create(u"sheet", WS_OVERLAPPED | WS_VISIBLE, RECT { 50, 50, 250, 150 }, nullptr, 0));
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 10, 10, 100, 30 }, &sheet, 1));
    struct Case {
        const char* what;
        CWnd* pActive;
        CWnd* pFocus;
        DWORD_PTR dwData;
        int nFocusEvents;
    };
    // Data 41 is row 1 and 42 is row 2; only while the view has the focus is a Focus event
    // expected.
    const Case cases[] = {
        { "the user in the sheet", &sheet, &field, 41, 0 },
        { "the user in the view", m_frame, view, 42, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::ActivateWindow(c.pActive->GetSafeWidget()));
        c.pFocus->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), c.pFocus);
        int nFocusEvents = 0;
        std::vector<int> changedRows;
        SetAccessibilityObserver([&](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Focus)
                ++nFocusEvents;
            if (event->type() == QAccessible::TableModelChanged) {
                auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
                if (change->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged)
                    changedRows.push_back(change->firstRow());
            }
        });
        EXPECT_EQ(view->SelectByItemData(c.dwData), 3);
        SetAccessibilityObserver(nullptr);
        EXPECT_EQ(nFocusEvents, c.nFocusEvents);
        // Either way exactly one DataChanged for the selected row, and the focused item moves
        // there.
        EXPECT_EQ(changedRows, std::vector<int> { static_cast<int>(c.dwData) - 40 });
        EXPECT_EQ(view->GetNextItem(-1, LVNI_FOCUSED), static_cast<int>(c.dwData) - 40);
    }
}

TEST_F(ListViewExTest, QueuedRedrawsFromAnotherThreadAndControlTimers)
{
    CTestOverview* view = Open();
    ASSERT_NE(view, nullptr);
    // From another thread the timer is started on the UI thread.
    std::thread worker([view] {
        // 99 matches no row and is dropped, so only row 1, data 41, is redrawn.
        view->QueueItemRedraw(41);
        view->QueueItemRedraw(99);
    });
    worker.join();
    ASSERT_TRUE(AfxPumpMessagesUntil([view] { return !view->m_redrawn.empty(); }, 5000));
    EXPECT_EQ(view->m_redrawn, std::vector<int> { 1 });
    // From the UI thread: the running timer takes it at its next tick.
    view->QueueItemRedraw(40);
    ASSERT_TRUE(AfxPumpMessagesUntil([view] { return view->m_redrawn.size() == 2; }, 5000));
    EXPECT_EQ(view->m_redrawn, (std::vector<int> { 1, 0 }));
    // A tick with an empty queue stops the timer.
    view->SendMessage(WM_TIMER, IDT_PENDING_REDRAW);
    EXPECT_FALSE(view->KillTimer(IDT_PENDING_REDRAW));
    view->QueueItemRedraw(42);
    EXPECT_TRUE(view->KillTimer(IDT_PENDING_REDRAW));

    // Another timer still reaches the view and the control.
    EXPECT_EQ(view->SetTimer(5, 10), 5u);
    EXPECT_TRUE(
        AfxPumpMessagesUntil([view] { return !view->m_viewTimers.empty() && !view->m_controlTimers.empty(); }, 2000));
    view->KillTimer(5);
    ASSERT_FALSE(view->m_viewTimers.empty());
    ASSERT_FALSE(view->m_controlTimers.empty());
    EXPECT_EQ(view->m_viewTimers.front(), 5u);
    EXPECT_EQ(view->m_controlTimers.front(), 5u);
}

} // namespace

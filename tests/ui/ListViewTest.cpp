// A list view in a document's MDI child frame: the view is the list window, takes the view's
// default style and its own, and gets its notifications back from the frame by reflection — the
// text request of a row included.
#include "platform/ui/ListView.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class CRecordsDoc : public CDocument { };

// An overview-like view: a report with one row a record, texts answered by the view.
class CRecordsView : public CListView {
public:
    static CRecordsView* s_pLast;
    std::vector<int> m_rightClicks;

    CRecordsView()
    {
        m_dwDefaultStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        s_pLast = this;
        MapNotifyReflectEx(LVN_GETDISPINFO, [this](NMHDR* hdr, LRESULT*) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
            std::u16string text = u"record " + testui::U16(static_cast<int>(info->item.lParam));
            text.resize(std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1)));
            std::copy(text.begin(), text.end(), info->item.pszText);
            info->item.pszText[text.size()] = 0;
            return FALSE;
        });
        MapNotifyReflect(NM_RCLICK, [this](NMHDR* hdr, LRESULT* result) {
            m_rightClicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem);
            *result = 1;
        });
    }
    ~CRecordsView() override { s_pLast = nullptr; }
    void OnInitialUpdate() override
    {
        CListView::OnInitialUpdate();
        SetMetrics(std::make_shared<CFixedListMetrics>(testui::kCharWidth, testui::kRowHeight, testui::kHeaderHeight));
        GetListCtrl().InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
        for (int id = 0; id < 3; ++id)
            GetListCtrl().InsertItem(LVIF_TEXT | LVIF_PARAM, id, LPSTR_TEXTCALLBACK, 0, 0, 0, 40 + id);
    }
};
CRecordsView* CRecordsView::s_pLast = nullptr;

} // namespace

TEST(ListViewTest, TheViewIsTheListAndItsFrameReflectsItsNotifications)
{
    CWinApp app(u"Merivane");
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    auto* docTemplate
        = new CMultiDocTemplate(134, &NewObject<CRecordsDoc>, &NewObject<CMDIChildWnd>, &NewObject<CRecordsView>);
    app.AddDocTemplate(docTemplate);
    ASSERT_NE(docTemplate->OpenDocumentFile(u"DID"), nullptr);
    CRecordsView* view = CRecordsView::s_pLast;
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->GetStyle() & (LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER),
        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER);
    EXPECT_EQ(&view->GetListCtrl(), view);
    EXPECT_NE(dynamic_cast<CMDIChildWnd*>(view->GetParent()), nullptr);
    // The request goes to the frame, which reflects it to the view.
    EXPECT_EQ(view->GetItemText(1, 0), CString(u"record 41"));

    BOOL selected = TRUE;
    EXPECT_TRUE(view->GetListSelection(selected));
    EXPECT_FALSE(selected);
    view->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(view->GetListSelection(selected));
    EXPECT_TRUE(selected);

    // A right click comes back to the view; its answer keeps the context menu away.
    testui::ShowActive(frame->GetSafeWidget());
    frame->MoveWindow(RECT { 0, 0, 600, 400 });
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    AfxPumpMessages();
    auto* viewport = static_cast<QAbstractScrollArea*>(view->GetSafeWidget())->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(20, 8));
    EXPECT_EQ(view->m_rightClicks, std::vector<int> { 0 });
    EXPECT_EQ(view->GetNextItem(-1, LVNI_SELECTED), 0);

    frame->DestroyWindow();
    AfxPumpMessagesUntil([] { return CRecordsView::s_pLast == nullptr; }, 3000);
    EXPECT_EQ(CRecordsView::s_pLast, nullptr);
}

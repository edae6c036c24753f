// A record overview in a document's MDI child frame for the sorting, drawing and tip tests: two
// columns, Name (id 1) and Id (id 2), one row a record; the Id column hands back a VT_I4 key
// while sorting. The texts and keys are the test's to set.
#pragma once

#include "controls/LabelTipCtrl.h"
#include "controls/ListViewEx.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QHeaderView>

#include <map>
#include <vector>

namespace testoverview {

class CRecordsDoc : public CDocument { };

struct Record {
    CString name;
    CString idText;
    LONG id = 0;
};

// A list view that fills its cells on demand from the static s_records, indexed by item data. It
// also logs whether label tips were enabled at each call made while sorting.
class CSortOverview : public CListViewEx {
public:
    // The most recently constructed view, or null once it is destroyed. Open and TearDown both
    // depend on it.
    static CSortOverview* s_pLast;
    static std::vector<Record> s_records;
    static int s_nNameWidth;
    // One entry per GetCellText call that had a sort key, in call order.
    std::vector<bool> m_tipsEnabledWhileSorting;

    CSortOverview()
        : CListViewEx(167)
    {
        m_dwDefaultStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        // The document template creates the view itself, so this static is how Open finds it.
        s_pLast = this;
    }
    // Clearing the pointer here is what TearDown's wait loop looks for to know the view has really
    // been destroyed.
    ~CSortOverview() override { s_pLast = nullptr; }
    void OnInitialUpdate() override
    {
        CListViewEx::OnInitialUpdate();
        // Fixed character width, row height and header height make pixel positions in the tests
        // predictable.
        SetMetrics(std::make_shared<CFixedListMetrics>(testui::kCharWidth, testui::kRowHeight, testui::kHeaderHeight));
        InsertColumn(1, CString(u"Name"), s_nNameWidth, true);
        InsertColumn(2, CString(u"Id"), 60, true);
        // Each row's item data is its index into s_records, and LPSTR_TEXTCALLBACK makes the list
        // ask GetCellText for every cell's text.
        for (size_t i = 0; i < s_records.size(); ++i) {
            InsertItem(LVIF_TEXT, static_cast<int>(i), LPSTR_TEXTCALLBACK, 0, 0, 0, 0);
            SetItemData(static_cast<int>(i), static_cast<DWORD_PTR>(i));
        }
        ApplyViewTitle(TRUE);
    }
    bool GetCellText(DWORD_PTR dwItemData, int nColumnId, CString& strText, VARIANT* pSortKey) override
    {
        // Item data past the end of the records gives no text and false.
        if (dwItemData >= s_records.size())
            return false;
        const Record& r = s_records[dwItemData];
        // A non-null pSortKey marks a call made during a sort, so the tip state at that moment is
        // logged.
        if (pSortKey)
            m_tipsEnabledWhileSorting.push_back(m_bTipsEnabled);
        // Column 1 gives the name. Any other column id is treated as Id, which alone also fills a
        // VT_I4 sort key with r.id.
        if (nColumnId == 1)
            strText = r.name;
        else {
            strText = r.idText;
            if (pSortKey) {
                pSortKey->vt = VT_I4;
                pSortKey->lVal = r.id;
            }
        }
        return true;
    }
    // Test access to the sort and tip state.
    COLORREF SortTint() const { return m_crSortColumn; }
    bool LabelTipShown() const { return m_bLabelTipShown; }
    CLabelTipCtrl* LabelTip() const { return m_pLabelTip; }
};

class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->LoadFrame(128));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        m_template = new CMultiDocTemplate(
            134, &NewObject<CRecordsDoc>, &NewObject<CMDIChildWnd>, &NewObject<CSortOverview>);
        m_app.AddDocTemplate(m_template);
    }
    void TearDown() override
    {
        m_frame->DestroyWindow();
        // Destroying the frame destroys the view later through the message loop, so messages are
        // pumped until s_pLast is cleared, with a limit of 3000.
        AfxPumpMessagesUntil([] { return CSortOverview::s_pLast == nullptr; }, 3000);
        CSortOverview::s_records.clear();
        // Resets the statics so the next test starts with no records and the default name width of
        // 80.
        CSortOverview::s_nNameWidth = 80;
    }
    CSortOverview* Open(std::vector<Record> records)
    {
        // The records must be in place before the document opens, because OnInitialUpdate inserts
        // one row per record while the view is created.
        CSortOverview::s_records = std::move(records);
        EXPECT_NE(m_template->OpenDocumentFile(u"DID"), nullptr);
        CSortOverview* view = CSortOverview::s_pLast;
        // A null view means the open failed, and callers must check for that.
        if (view) {
            testui::ShowActive(m_frame->GetSafeWidget());
            // A fixed 600 by 400 frame with the child maximized gives every test the same visible
            // area.
            m_frame->MoveWindow(RECT { 0, 0, 600, 400 });
            view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
            AfxPumpMessages();
        }
        return view;
    }
    // The names in display order.
    static std::vector<CString> Names(CSortOverview* view)
    {
        std::vector<CString> out;
        for (int i = 0; i < view->GetItemCount(); ++i)
            out.push_back(view->GetItemText(i, 0));
        return out;
    }
    static QWidget* HeaderViewport(CSortOverview* view)
    {
        // Mouse clicks for a header are delivered to its viewport, not to the QHeaderView itself.
        return static_cast<QHeaderView*>(view->GetHeaderCtrl()->GetSafeWidget())->viewport();
    }
    static QWidget* Viewport(CSortOverview* view)
    {
        return static_cast<QAbstractScrollArea*>(view->GetSafeWidget())->viewport();
    }
    // Clicks the header of the real column.
    static void ClickHeader(CSortOverview* view, int nReal)
    {
        RECT rc;
        view->GetHeaderCtrl()->GetItemRect(nReal, &rc);
        QTest::mouseClick(HeaderViewport(view), Qt::LeftButton, Qt::NoModifier,
            QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        // Pumps messages so the click's effects, such as a sort, are done before the caller checks
        // them.
        AfxPumpMessages();
    }
    static int HeaderFormat(CSortOverview* view, int nReal)
    {
        HDITEM hdi;
        hdi.mask = HDI_FORMAT;
        view->GetHeaderCtrl()->GetItem(nReal, &hdi);
        return hdi.fmt;
    }

    CWinApp m_app { u"Merivane" };
    CMDIFrameWnd* m_frame = nullptr;
    CMultiDocTemplate* m_template = nullptr;
};

// Inline definitions let several test files include this header without defining the statics more
// than once.
inline CSortOverview* CSortOverview::s_pLast = nullptr;
inline std::vector<Record> CSortOverview::s_records;
inline int CSortOverview::s_nNameWidth = 80;

} // namespace testoverview

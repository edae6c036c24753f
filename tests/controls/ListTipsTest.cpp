// Label tips over a real overview, driven with mouse moves: a cell whose text fits shows no tip,
// one cut off by a single character shows the whole text over the cell; moving to another cut
// cell moves the tip there; leaving the list hides it; markup shows as it is; no tip while
// another application is active.
#include "controls/ListCtrlEx.h"
#include "tests/controls/OverviewFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>

using namespace testoverview;

namespace {

// The Id column is 60 wide: 8 characters of 6 pixels and the insets of 6 on both sides fit.
std::vector<Record> TipRecords()
{
    return { { u"fits", u"12345678", 1 }, { u"cut", u"123456789", 2 }, { u"markup", u"<b>x</b> & more", 3 } };
}

class ListTipsTest : public OverviewTest {
protected:
    // Moves the pointer over row `row` of the view at client x.
    void MoveTo(CSortOverview* view, int row, int x)
    {
        const QPoint at(x, row * testui::kRowHeight + 8);
        QWidget* viewport = Viewport(view);
        // The toolkit drops a move to where the pointer is already (the last test left it there).
        if (QCursor::pos() == viewport->mapToGlobal(at))
            QTest::mouseMove(viewport, at + QPoint(0, 1));
        QCursor::setPos(viewport->mapToGlobal(at));
        QTest::mouseMove(viewport, at);
        AfxPumpMessages();
    }
    static CString TipText(CSortOverview* view) { return view->LabelTip()->GetShownText(); }
    static bool TipVisible(CSortOverview* view) { return view->LabelTip()->GetSafeWidget()->isVisible(); }
};

TEST_F(ListTipsTest, CutOffCellsShowTheirWholeTextOverTheCell)
{
    CSortOverview* view = Open(TipRecords());
    ASSERT_NE(view, nullptr);
    constexpr int kIdX = 80 + 30;

    MoveTo(view, 0, kIdX);
    EXPECT_FALSE(view->LabelTipShown());
    EXPECT_FALSE(TipVisible(view));

    MoveTo(view, 1, kIdX);
    EXPECT_TRUE(view->LabelTipShown());
    ASSERT_TRUE(TipVisible(view));
    EXPECT_EQ(TipText(view), CString(u"123456789"));
    // Exactly over the cell's label, raised by what the tip is taller than the cell.
    RECT cell;
    ASSERT_TRUE(view->GetSubItemRect(1, 1, LVIR_LABEL, cell));
    view->ClientToScreen(&cell);
    RECT tip;
    view->LabelTip()->GetWindowRect(&tip);
    EXPECT_EQ(tip.left, cell.left);
    const int raise = std::max(0, static_cast<int>((tip.bottom - tip.top) - (cell.bottom - cell.top + 1)));
    EXPECT_EQ(tip.top, cell.top - raise);
    // The tip never takes the focus nor the activation.
    EXPECT_EQ(QApplication::activeWindow(), m_frame->GetSafeWidget());
    EXPECT_TRUE(view->LabelTip()->GetSafeWidget()->windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(view->LabelTip()->GetSafeWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Onto another cut cell: the tip follows with that cell's text, markup and all.
    MoveTo(view, 2, kIdX + 5);
    ASSERT_TRUE(TipVisible(view));
    EXPECT_EQ(TipText(view), CString(u"<b>x</b> & more"));
    RECT moved;
    view->LabelTip()->GetWindowRect(&moved);
    EXPECT_EQ(moved.top - tip.top, testui::kRowHeight);

    // Back to the fitting cell: gone.
    MoveTo(view, 0, kIdX);
    EXPECT_FALSE(TipVisible(view));

    // Leaving the list hides a shown tip.
    MoveTo(view, 1, kIdX);
    ASSERT_TRUE(TipVisible(view));
    QWidget* viewport = Viewport(view);
    QCursor::setPos(viewport->mapToGlobal(QPoint(-50, -50)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    AfxPumpMessages();
    EXPECT_FALSE(TipVisible(view));
    EXPECT_FALSE(view->LabelTipShown());
}

TEST_F(ListTipsTest, ATipOverARowThatGoesShowsTheRowThatTakesItsPlace)
{
    std::vector<Record> records = TipRecords();
    records.push_back({ u"short", u"1", 4 });
    CSortOverview* view = Open(records);
    ASSERT_NE(view, nullptr);
    constexpr int kIdX = 80 + 30;
    MoveTo(view, 1, kIdX);
    ASSERT_TRUE(TipVisible(view));
    ASSERT_EQ(TipText(view), CString(u"123456789"));

    // The pointer rests; the row under it is deleted: the next one is cut off as well.
    ASSERT_TRUE(view->DeleteItem(1));
    AfxPumpMessages();
    ASSERT_TRUE(TipVisible(view));
    EXPECT_EQ(TipText(view), CString(u"<b>x</b> & more"));
    RECT cell, tip;
    ASSERT_TRUE(view->GetSubItemRect(1, 1, LVIR_LABEL, cell));
    view->ClientToScreen(&cell);
    view->LabelTip()->GetWindowRect(&tip);
    EXPECT_EQ(tip.left, cell.left);
    // And once more: the row that comes now fits its cell, so no tip.
    ASSERT_TRUE(view->DeleteItem(1));
    AfxPumpMessages();
    EXPECT_FALSE(TipVisible(view));
    EXPECT_FALSE(view->LabelTipShown());
}

TEST_F(ListTipsTest, ATipUnderARestingPointerFollowsTheRowsWhenTheyScroll)
{
    std::vector<Record> records;
    for (int i = 0; i < 60; ++i) {
        CString id;
        id.Format(u"123456789-%d", i);
        records.push_back({ u"row", id, i });
    }
    CSortOverview* view = Open(records);
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    AfxPumpMessages();
    constexpr int kIdX = 80 + 30;
    MoveTo(view, 1, kIdX);
    ASSERT_TRUE(TipVisible(view));
    ASSERT_EQ(TipText(view), CString(u"123456789-1"));
    auto underThePointer = [&] { return view->GetItemText(view->GetTopIndex() + 1, 1); };
    QWidget* list = view->GetSafeWidget();
    for (Qt::Key key : { Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home }) {
        QTest::keyClick(list, key);
        AfxPumpMessages();
        ASSERT_TRUE(TipVisible(view)) << key;
        EXPECT_EQ(TipText(view), underThePointer()) << key;
    }
    ASSERT_GT(view->GetItemCount(), view->GetCountPerPage() + 2);
    view->EnsureVisible(view->GetItemCount() - 1, FALSE);
    AfxPumpMessages();
    EXPECT_NE(view->GetTopIndex(), 0);
    EXPECT_EQ(TipText(view), underThePointer());
}

TEST_F(ListTipsTest, AWindowComingOverTheRestingPointerTakesTheTipAway)
{
    CSortOverview* view = Open(TipRecords());
    ASSERT_NE(view, nullptr);
    MoveTo(view, 1, 80 + 30);
    ASSERT_TRUE(TipVisible(view));
    // The pointer has not moved, but the list is left: another window lies over it now.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Viewport(view), &leave);
    AfxPumpMessages();
    EXPECT_FALSE(TipVisible(view));
    EXPECT_FALSE(view->LabelTipShown());
    // Back on the list the tip comes again.
    MoveTo(view, 1, 80 + 32);
    EXPECT_TRUE(TipVisible(view));
}

TEST_F(ListTipsTest, TheLabelColumnAndNoTipWhileAnotherApplicationIsActive)
{
    CSortOverview::s_nNameWidth = 40;
    std::vector<Record> records = TipRecords();
    records[0].name = u"abcdefghijkl";
    CSortOverview* view = Open(records);
    ASSERT_NE(view, nullptr);

    QApplication::setActiveWindow(nullptr);
    AfxPumpMessages();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    MoveTo(view, 0, 10);
    EXPECT_FALSE(TipVisible(view));
    testui::ShowActive(m_frame->GetSafeWidget());
    MoveTo(view, 1, 10);
    MoveTo(view, 0, 10);
    ASSERT_TRUE(TipVisible(view));
    EXPECT_EQ(TipText(view), CString(u"abcdefghijkl"));
    RECT cell;
    ASSERT_TRUE(view->GetSubItemRect(0, 0, LVIR_LABEL, cell));
    view->ClientToScreen(&cell);
    RECT tip;
    view->LabelTip()->GetWindowRect(&tip);
    EXPECT_EQ(tip.left, cell.left);
    // The label cell keeps the tip's own margins; the other cells widen them by 3.
    RECT margin;
    view->LabelTip()->GetMargin(&margin);
    EXPECT_EQ(margin.left, 0);
    MoveTo(view, 1, 80 - 40 + 50);
    view->LabelTip()->GetMargin(&margin);
    EXPECT_EQ(margin.left, 3);
    EXPECT_EQ(margin.right, 3);
}

} // namespace

namespace {

TEST_F(ListTipsTest, TipsFollowATopMostWindowOnceTheListHasTheFocusAndTheMouseMoves)
{
    CSortOverview* view = Open(TipRecords());
    ASSERT_NE(view, nullptr);
    QWidget* tip = view->LabelTip()->GetSafeWidget();
    MoveTo(view, 0, 110); // the check a focus asked for is done
    EXPECT_FALSE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
    m_frame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    testui::ShowActive(m_frame->GetSafeWidget());
    view->SetFocus();
    AfxPumpMessages();
    MoveTo(view, 0, 112);
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
    MoveTo(view, 1, 110);
    EXPECT_TRUE(TipVisible(view));

    m_frame->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    testui::ShowActive(m_frame->GetSafeWidget());
    m_frame->SetFocus();
    view->SetFocus();
    AfxPumpMessages();
    MoveTo(view, 0, 114);
    EXPECT_FALSE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace

namespace {

// A dialog list whose rows have item tips.
class CInfoTipList : public CListCtrlEx {
public:
    std::vector<int> m_asked;
    CString GetItemToolTip(int nItem) override
    {
        m_asked.push_back(nItem);
        return u"about row " + CString(static_cast<char16_t>(u'0' + nItem));
    }
    CToolTipCtrl* ItemTip() const { return m_pToolTip; }
};

TEST(ListItemTipTest, TheHookSuppliesTheItemTipOncePerItem)
{
    testui::ListFixture<CInfoTipList> f(LVS_REPORT);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 80);
    f.Items(3);
    f.list.SetExtendedStyle(LVS_EX_INFOTIP);
    testui::ShowActive(f.parent.GetSafeWidget());
    auto move = [&](int row, int x) {
        const QPoint at = f.At(x, testui::kHeaderHeight + row * testui::kRowHeight + 8);
        QCursor::setPos(f.Viewport()->mapToGlobal(at));
        QTest::mouseMove(f.Viewport(), at);
        AfxPumpMessages();
    };
    move(0, 30);
    f.list.m_asked.clear(); // whatever the pointer rested on before
    move(1, 10);
    move(1, 100); // the same item, another cell: not asked again
    move(2, 10);
    EXPECT_EQ(f.list.m_asked, (std::vector<int> { 1, 2 }));
    char16_t text[80] = {};
    TOOLINFO ti;
    ti.lpszText = text;
    ASSERT_TRUE(f.list.ItemTip()->GetToolInfo(ti, &f.list));
    EXPECT_EQ(CString(text), CString(u"about row 2"));
    // It shows after its own initial delay.
    AfxPumpMessagesUntil([&] { return !f.list.ItemTip()->GetShownText().IsEmpty(); }, 5000);
    EXPECT_EQ(f.list.ItemTip()->GetShownText(), CString(u"about row 2"));
}

} // namespace

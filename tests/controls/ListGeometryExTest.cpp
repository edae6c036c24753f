// Geometry, hit testing and input of CListBase on a real owner-drawn list with fixed metrics:
// rectangles as the control's with no reordering, the icon and label following the first
// displayed column, check boxes, and the first pixels of a row.
#include "tests/controls/ListBaseFixture.h"

#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageLoop.h"

#include <gtest/gtest.h>

#include <QTest>

#include <utility>

using namespace testlist;

// Failed comparisons show a rectangle's corners (found by argument lookup: not in a namespace).
static void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << " - " << rc.right << "," << rc.bottom << ")";
}

namespace {

// Three columns 60, 80 and 100 wide (60 + 20 * i), so A spans 0..60, B 60..140 and C 140..240;
// each of the three rows has image 0 and item data equal to its index.
struct GeometryFixture : ListFixture<CListCtrlEx> {
    CImageList images;
    explicit GeometryFixture(DWORD exStyle = 0)
        : ListFixture<CListCtrlEx>(LVS_REPORT | LVS_OWNERDRAWFIXED, exStyle)
    {
        // 16 by 16 images give the icon rectangle its width of 16.
        images.Create(16, 16, 0, 1, 1);
        list.SetImageList(&images, LVSIL_SMALL);
        for (int i = 0; i < 3; ++i) {
            const char16_t title[2] = { static_cast<char16_t>(u'A' + i), 0 };
            list.InsertColumn(i, CString(title), 60 + 20 * i, true);
        }
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, i, u"row", 0, 0, 0, i);
            list.SetItemText(i, 1, u"b");
            list.SetItemText(i, 2, u"c");
        }
    }
    CRect Cell(int nItem, int nColumn, int nCode)
    {
        CRect rc;
        // The control's own call (CListBase has one of the same name).
        EXPECT_TRUE(std::as_const(list).GetSubItemRect(nItem, nColumn, nCode, rc)) << nColumn << " " << nCode;
        return rc;
    }
    // Asks the control's default procedure directly, bypassing CListBase; under the
    // LVM_GETSUBITEMRECT convention the rectangle carries the real sub-item in top and the code in
    // left.
    CRect ControlCell(int nItem, int nReal, int nCode)
    {
        CRect rc;
        rc.top = nReal;
        rc.left = nCode;
        EXPECT_TRUE(list.DefWindowProc(LVM_GETSUBITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc)));
        return rc;
    }
    CRect Item(int nItem, int nCode)
    {
        CRect rc;
        EXPECT_TRUE(list.GetItemRect(nItem, &rc, static_cast<UINT>(nCode)));
        return rc;
    }
    // Returns the hit flags, and passes out the item and sub-item the hit test found.
    UINT Hit(int x, int y, int* pItem = nullptr, int* pSub = nullptr)
    {
        LVHITTESTINFO hit;
        hit.pt = POINT { x, y };
        int nItem = list.SubItemHitTest(&hit);
        if (pItem)
            *pItem = nItem;
        if (pSub)
            *pSub = hit.iSubItem;
        return hit.flags;
    }
};

TEST(ListGeometryExTest, WithoutReorderingTheRectanglesAreTheControls)
{
    GeometryFixture f;
    // With no reordering, the item's icon and label rectangles are the control's own rectangles
    // for sub-item 0.
    for (int code : { LVIR_ICON, LVIR_LABEL })
        EXPECT_EQ(f.Item(1, code), f.ControlCell(1, 0, code)) << code;
    EXPECT_EQ(f.Item(1, LVIR_BOUNDS), f.ControlCell(1, 0, LVIR_BOUNDS));
    for (int s : { 1, 2 })
        for (int code : { LVIR_BOUNDS, LVIR_LABEL })
            EXPECT_EQ(f.Cell(1, s, code), f.ControlCell(1, s, code)) << s << " " << code;
    // Sub-item 0 ends at its own column's edge, not the row's.
    CRect row = f.ControlCell(1, 0, LVIR_BOUNDS);
    CRect first = f.Cell(1, 0, LVIR_BOUNDS);
    EXPECT_EQ(first.left, row.left);
    // Column A is 60 wide, so sub-item 0 ends at 60.
    EXPECT_EQ(first.right, 60);
    EXPECT_EQ(f.Cell(1, 0, LVIR_LABEL), f.ControlCell(1, 0, LVIR_LABEL));
    CRect rc;
    // GetItemRect refuses LVIR_SELECTBOUNDS here.
    EXPECT_FALSE(f.list.GetItemRect(1, &rc, LVIR_SELECTBOUNDS));
    // A hidden column has no rectangle.
    f.list.ShowColumn(1, false);
    EXPECT_FALSE(std::as_const(f.list).GetSubItemRect(1, 1, LVIR_BOUNDS, rc));
}

TEST(ListGeometryExTest, IconAndLabelFollowTheFirstDisplayedColumn)
{
    GeometryFixture f;
    int order[] = { 2, 0, 1 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(3, order));
    // C is displayed first (0..100), then A (100..160), then B.
    CRect c = f.Cell(0, 2, LVIR_BOUNDS);
    CRect a = f.Cell(0, 0, LVIR_BOUNDS);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.right, 100);
    EXPECT_EQ(a.left, 100);
    EXPECT_EQ(a.right, 160);
    // The icon and label move into column C, since C is now displayed first.
    CRect icon = f.Item(0, LVIR_ICON);
    CRect label = f.Item(0, LVIR_LABEL);
    EXPECT_GE(icon.left, c.left);
    EXPECT_LE(icon.right, c.right);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_GE(label.left, icon.right);
    // The label runs to the right edge of C, the column that holds it.
    EXPECT_EQ(label.right, c.right);
    // Column 0 is a plain cell now.
    EXPECT_EQ(f.Cell(0, 0, LVIR_LABEL), a);
    int nItem = -1, nSub = -1;
    // A hit on the icon inside C reports logical sub-item 2, C's own index.
    EXPECT_EQ(f.Hit(icon.left + 2, icon.top + 4, &nItem, &nSub), LVHT_ONITEMICON);
    EXPECT_EQ(nItem, 0);
    EXPECT_EQ(nSub, 2);
    EXPECT_EQ(f.Hit(label.left + 3, label.top + 4, &nItem, &nSub), LVHT_ONITEMLABEL);
    EXPECT_EQ(nSub, 2);
    // Column A, now a plain cell, reports a label hit with sub-item 0.
    EXPECT_EQ(f.Hit(a.left + 8, a.top + 4, &nItem, &nSub), LVHT_ONITEMLABEL);
    EXPECT_EQ(nSub, 0);
}

TEST(ListGeometryExTest, KeepIconLeftOnlyForOwnerDrawnLists)
{
    ListFixture<CListCtrlEx> plain;
    // A list that is not owner-drawn refuses true and accepts false.
    EXPECT_FALSE(plain.list.KeepIconLeft(true));
    EXPECT_TRUE(plain.list.KeepIconLeft(false));
    GeometryFixture f;
    EXPECT_TRUE(f.list.KeepIconLeft(true));
}

TEST(ListGeometryExTest, FirstPixelsOfARowHitNothing)
{
    GeometryFixture f(LVS_EX_FULLROWSELECT);
    // 20 + 16 + 4 = 40 lies inside row 1.
    const int y = kHeaderHeight + kRowHeight + 4;
    int nItem = -1;
    // Even with full-row select, x = 1 hits nothing, while x = 30 hits the label.
    EXPECT_EQ(f.Hit(1, y, &nItem), LVHT_NOWHERE);
    EXPECT_EQ(f.Hit(30, y, &nItem), LVHT_ONITEMLABEL);
    EXPECT_EQ(nItem, 1);
}

TEST(ListGeometryExTest, CheckBoxClicksToggleTheSelectedItems)
{
    struct Row {
        const char* what;
        int nClicked;
        std::vector<bool> expected;
    };
    const Row rows[] = {
        { "a selected item among three", 1, { true, true, true } },
        { "an item that is not selected", 2, { false, false, true } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GeometryFixture f(LVS_EX_CHECKBOXES);
        // A fourth item is added so that the selection {0, 1, 3} has a gap.
        f.list.InsertItem(LVIF_TEXT, 3, u"fourth", 0, 0, 0, 0);
        f.list.SetItemText(3, 1, u"d");
        // Item -1 clears every selection first.
        f.list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int i : { 0, 1, 3 })
            f.list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        testui::ShowActive(f.parent.GetSafeWidget());
        CRect state;
        ASSERT_TRUE(f.list.GetStateIconRect(r.nClicked, state));
        QTest::mouseClick(
            f.Viewport(), Qt::LeftButton, Qt::NoModifier, f.At(state.CenterPoint().x, state.CenterPoint().y));
        const std::vector<bool> checked
            = { !!f.list.GetCheck(0), !!f.list.GetCheck(1), !!f.list.GetCheck(r.nClicked == 1 ? 3 : 2) };
        EXPECT_EQ(checked, r.expected);
        // The check box click leaves the selection as it was.
        EXPECT_EQ(f.Selected(), (std::vector<int> { 0, 1, 3 }));
    }
}

TEST(ListGeometryExTest, SpaceTogglesTheFocusedItemAndNothingWithoutOne)
{
    GeometryFixture f(LVS_EX_CHECKBOXES);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    // Item -1 clears focus and selection on every row, so Space has no focused item and checks
    // nothing.
    f.list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    QTest::keyClick(f.Viewport(), Qt::Key_Space);
    EXPECT_FALSE(f.list.GetCheck(0));
    EXPECT_FALSE(f.list.GetCheck(1));
    f.list.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 is focused, and rows 1 and 2 are selected; Space checks both selected rows.
    QTest::keyClick(f.Viewport(), Qt::Key_Space);
    EXPECT_FALSE(f.list.GetCheck(0));
    EXPECT_TRUE(f.list.GetCheck(1));
    EXPECT_TRUE(f.list.GetCheck(2));
    // GetNextCheckedItem returns an index and advances pos, which is 0 once the last checked item
    // has been returned.
    int pos = f.list.GetFirstCheckedItemPosition();
    EXPECT_EQ(f.list.GetNextCheckedItem(pos), 1);
    EXPECT_EQ(f.list.GetNextCheckedItem(pos), 2);
    EXPECT_EQ(pos, 0);
}

TEST(ListGeometryExTest, CellTextRectangleFollowsTheAlignment)
{
    GeometryFixture f;
    LVCOLUMN fmt;
    fmt.mask = LVCF_FMT;
    struct Row {
        int fmt;
        int left, right;
    };
    // Column B: 60..140; "b" is 6 wide, with insets 6 + 6: 18.
    const Row rows[] = { { LVCFMT_LEFT, 60, 78 }, { LVCFMT_RIGHT, 122, 140 }, { LVCFMT_CENTER, 91, 109 } };
    for (const Row& r : rows) {
        fmt.fmt = r.fmt;
        f.list.SetColumn(1, &fmt);
        CRect rc;
        ASSERT_TRUE(f.list.GetCellTextRect(0, 1, rc));
        EXPECT_EQ(rc.left, r.left) << r.fmt;
        EXPECT_EQ(rc.right, r.right) << r.fmt;
    }
}

TEST(ListGeometryExTest, CtrlNumpadPlusFitsTheColumnsWithTheLabelMoved)
{
    ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.list.InsertColumn(0, CString(u"A"), 60, true);
    f.list.InsertColumn(1, CString(u"B"), 80, true);
    f.Items(3); // "item 0" ...: 36 wide
    // The parent stops answering text requests, so the rows' column 1 is empty except "bb".
    f.parent.m_bAnswerTexts = false;
    f.list.SetItemText(1, 1, u"bb");
    int order[] = { 1, 0 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(2, order));
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    // Control goes down and up as separate key events around the keypad plus.
    QTest::keyPress(f.Viewport(), Qt::Key_Control);
    QTest::keyClick(f.Viewport(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyRelease(f.Viewport(), Qt::Key_Control);
    // Column 0: the widest text + 12; B, displayed first: "bb" + 8 + the label's 4-pixel offset.
    EXPECT_EQ(f.list.GetColumnWidth(0), 36 + 12);
    // "bb" is 12 wide: 12 + 8 + 4 = 24.
    EXPECT_EQ(f.list.GetColumnWidth(1), 12 + 8 + 4);
}

TEST(ListGeometryExTest, ControlLetGoInAnotherWindowIsNotHeldForTheNextPlus)
{
    ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.list.InsertColumn(0, CString(u"A"), 60, true);
    f.list.InsertColumn(1, CString(u"B"), 80, true);
    f.Items(3);
    int order[] = { 1, 0 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(2, order));
    CWnd other;
    ASSERT_TRUE(other.Create(u"other", WS_CHILD | WS_VISIBLE, RECT { 300, 0, 400, 100 }, &f.parent, 101));
    other.GetSafeWidget()->setFocusPolicy(Qt::StrongFocus);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    // Control goes down while the list has the focus, and is released after the focus has moved
    // away.
    QTest::keyPress(f.Viewport(), Qt::Key_Control);
    other.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &other);
    QTest::keyRelease(other.GetSafeWidget(), Qt::Key_Control);
    f.list.SetFocus();
    // The keypad's plus alone is no auto-size.
    QTest::keyClick(f.Viewport(), Qt::Key_Plus, Qt::KeypadModifier);
    // Both widths stay as inserted, since the plus came with no Control held.
    EXPECT_EQ(f.list.GetColumnWidth(0), 60);
    EXPECT_EQ(f.list.GetColumnWidth(1), 80);
}

// A list whose hot-tracking state can be read.
class CHotList : public CListCtrlEx {
public:
    // Exposes the list's hot item and cursor, which are protected in CListCtrlEx.
    int HotItem() const { return m_nHotItem; }
    HCURSOR Cursor() const { return m_hCursor; }
};

TEST(ListGeometryExTest, HotTrackingOnTheLabelOfAnOwnerDrawnList)
{
    ListFixture<CHotList> f(LVS_REPORT | LVS_OWNERDRAWFIXED, LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    f.list.InsertColumn(0, CString(u"A"), 80, true);
    f.list.InsertColumn(1, CString(u"B"), 80, true);
    f.Items(3);
    testui::ShowActive(f.parent.GetSafeWidget());
    ASSERT_NE(f.list.Cursor(), nullptr);
    // y = 20 + 16 + 5 = 41 is in row 1, and x = 10 is on its label.
    QTest::mouseMove(f.Viewport(), f.At(10, kHeaderHeight + kRowHeight + 5));
    EXPECT_EQ(f.list.HotItem(), 1);
    // Over a hot label the cursor is the hand.
    EXPECT_EQ(f.list.Cursor(), LoadCursor(nullptr, IDC_HAND));
    // Past the text of the label (not full-row select): nothing is hot.
    QTest::mouseMove(f.Viewport(), f.At(120, kHeaderHeight + kRowHeight + 5));
    EXPECT_EQ(f.list.HotItem(), -1);
    EXPECT_EQ(f.list.Cursor(), LoadCursor(nullptr, IDC_ARROW));
    QTest::mouseMove(f.Viewport(), f.At(10, kHeaderHeight + 5));
    EXPECT_EQ(f.list.HotItem(), 0);
    // Leaving the window clears the hot item.
    f.list.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(f.list.HotItem(), -1);
}

TEST(ListGeometryExTest, ChangesReevaluateTheCellUnderThePointer)
{
    ListFixture<CHotList> f(LVS_REPORT | LVS_OWNERDRAWFIXED, LVS_EX_ONECLICKACTIVATE);
    f.list.InsertColumn(0, CString(u"A"), 80, true);
    testui::ShowActive(f.parent.GetSafeWidget());
    POINT pt { 10, kHeaderHeight + 5 };
    f.list.ClientToScreen(&pt);
    // The system pointer is placed over where row 0 will appear.
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    POINT now;
    ASSERT_TRUE(GetCursorPos(&now));
    if (now.x != pt.x || now.y != pt.y)
        GTEST_SKIP() << "the platform does not place the pointer";
    EXPECT_EQ(f.list.HotItem(), -1);
    // A row appears under the pointer, which has not moved.
    f.list.InsertItem(0, u"under the pointer");
    // Inserting the row does not change the hot item at once.
    EXPECT_EQ(f.list.HotItem(), -1);
    AfxPumpMessages();
    // After the pending messages are handled, the row under the pointer is hot, and the pointer
    // has not been moved to make it so.
    EXPECT_EQ(f.list.HotItem(), 0);
    EXPECT_TRUE(GetCursorPos(&now));
    EXPECT_EQ(now.x, pt.x);
    EXPECT_EQ(now.y, pt.y);
}

TEST(ListGeometryExTest, FocusGoesToTheFirstSelectedItem)
{
    GeometryFixture f;
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Row 2 is selected before row 1, so the order of selection cannot explain the result.
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    f.parent.SetFocus();
    f.list.SetItemState(-1, 0, LVIS_FOCUSED);
    // Taking the focus with no focused item focuses the first selected item by index: 1, not 2.
    f.list.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &f.list);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 1);
    f.parent.SetFocus();
    // Losing the focus leaves no item focused.
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), -1);
}

} // namespace

// The list-view control's rectangles, hit tests, scrolling and automatic widths, with fixed
// metrics: characters 6 pixels, rows 16, header 20; the window is 300 by 200 without a border.
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

using testui::ListFixture;

namespace {

RECT ItemRect(CListCtrl& list, int item, UINT code)
{
    RECT rc {};
    EXPECT_TRUE(list.GetItemRect(item, &rc, code));
    return rc;
}

RECT SubRect(CListCtrl& list, int item, int sub, int code)
{
    CRect rc;
    EXPECT_TRUE(list.GetSubItemRect(item, sub, code, rc));
    return rc;
}

} // namespace

TEST(ListGeometryTest, ItemAndCellRectangles)
{
    struct Case {
        DWORD exStyle;
        int indent;
        RECT bounds, icon, label, select;
    };
    // Columns 60, 50, 40: the row is 150 wide; item 1's row runs from 36 to 52.
    const Case cases[] = {
        { 0, 0, { 0, 36, 150, 52 }, { 4, 36, 4, 52 }, { 4, 36, 60, 52 }, { 4, 36, 60, 52 } },
        { LVS_EX_FULLROWSELECT, 0, { 0, 36, 150, 52 }, { 4, 36, 4, 52 }, { 4, 36, 60, 52 }, { 0, 36, 150, 52 } },
        // A check box (16 wide) comes before the icon.
        { LVS_EX_CHECKBOXES, 0, { 0, 36, 150, 52 }, { 20, 36, 20, 52 }, { 20, 36, 60, 52 }, { 4, 36, 60, 52 } },
        // One indent step is a small icon's width (16 without a small image list).
        { 0, 1, { 0, 36, 150, 52 }, { 20, 36, 20, 52 }, { 20, 36, 60, 52 }, { 20, 36, 60, 52 } },
    };
    for (const Case& c : cases) {
        ListFixture<> f(LVS_REPORT, c.exStyle);
        f.Columns({ 60, 50, 40 });
        f.Items(3);
        LVITEM indent;
        indent.mask = LVIF_INDENT;
        indent.iItem = 1;
        indent.iIndent = c.indent;
        f.list.SetItem(&indent);
        EXPECT_EQ(ItemRect(f.list, 1, LVIR_BOUNDS), c.bounds) << c.exStyle;
        EXPECT_EQ(ItemRect(f.list, 1, LVIR_ICON), c.icon) << c.exStyle;
        EXPECT_EQ(ItemRect(f.list, 1, LVIR_LABEL), c.label) << c.exStyle;
        EXPECT_EQ(ItemRect(f.list, 1, LVIR_SELECTBOUNDS), c.select) << c.exStyle;
        // Sub-item 0's bounds are the whole row; another sub-item is its cell.
        EXPECT_EQ(SubRect(f.list, 1, 0, LVIR_BOUNDS), c.bounds);
        EXPECT_EQ(SubRect(f.list, 1, 1, LVIR_BOUNDS), (RECT { 60, 36, 110, 52 }));
        EXPECT_EQ(SubRect(f.list, 1, 2, LVIR_ICON), (RECT { 110, 36, 110, 52 }));
        EXPECT_EQ(SubRect(f.list, 1, 2, LVIR_LABEL), (RECT { 110, 36, 150, 52 }));
    }
    ListFixture<> f;
    f.Columns({ 60 });
    f.Items(1);
    RECT rc { 99, 0, 0, 0 };
    EXPECT_FALSE(f.list.GetItemRect(0, &rc, 99));
    EXPECT_FALSE(f.list.GetItemRect(1, &rc, LVIR_BOUNDS));
    CRect sub;
    EXPECT_FALSE(f.list.GetSubItemRect(0, 1, LVIR_BOUNDS, sub));
}

TEST(ListGeometryTest, ReorderedAndScrolledColumns)
{
    ListFixture<> f;
    f.Columns({ 60, 50, 40 });
    f.Items(2);
    int order[] = { 2, 0, 1 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(3, order));
    int read[3] = {};
    ASSERT_TRUE(f.list.GetColumnOrderArray(read, 3));
    EXPECT_EQ(std::vector<int>(read, read + 3), std::vector<int>(order, order + 3));
    EXPECT_FALSE(f.list.GetColumnOrderArray(read, 2));
    // The label stays in column 0, wherever column 0 is shown.
    EXPECT_EQ(ItemRect(f.list, 0, LVIR_LABEL), (RECT { 44, 20, 100, 36 }));
    EXPECT_EQ(SubRect(f.list, 0, 2, LVIR_BOUNDS), (RECT { 0, 20, 40, 36 }));

    f.list.SetColumnWidth(1, 400);
    ASSERT_TRUE(f.list.Scroll(CSize(30, 0)));
    EXPECT_EQ(ItemRect(f.list, 0, LVIR_BOUNDS), (RECT { -30, 20, 470, 36 }));
    EXPECT_EQ(SubRect(f.list, 0, 2, LVIR_BOUNDS), (RECT { -30, 20, 10, 36 }));
}

TEST(ListGeometryTest, HitTestsInAndAroundTheRows)
{
    struct Case {
        DWORD exStyle;
        bool subItem;
        POINT pt;
        int item;
        int sub;
        UINT flags;
    };
    // Columns 60 and 50; three rows from y 20 to 68.
    const Case cases[] = {
        { 0, false, { 10, 25 }, 0, 0, LVHT_ONITEMLABEL },
        { 0, false, { 10, 60 }, 2, 0, LVHT_ONITEMLABEL },
        { 0, false, { 2, 25 }, -1, 0, LVHT_NOWHERE },
        { LVS_EX_FULLROWSELECT, false, { 2, 25 }, 0, 0, LVHT_ONITEMLABEL },
        { 0, false, { 70, 25 }, -1, 0, LVHT_NOWHERE },
        { LVS_EX_FULLROWSELECT, false, { 70, 25 }, 0, 0, LVHT_ONITEMLABEL },
        { 0, true, { 70, 41 }, 1, 1, LVHT_ONITEMLABEL },
        { LVS_EX_CHECKBOXES, false, { 6, 25 }, 0, 0, LVHT_ONITEMSTATEICON },
        { 0, false, { 10, 10 }, -1, 0, LVHT_NOWHERE },
        { 0, false, { 10, 80 }, -1, 0, LVHT_NOWHERE },
        { 0, true, { 200, 25 }, -1, 0, LVHT_NOWHERE },
        { 0, false, { -5, 25 }, -1, 0, LVHT_TOLEFT },
        { 0, false, { 10, 250 }, -1, 0, LVHT_BELOW },
        { 0, false, { 310, -3 }, -1, 0, LVHT_TORIGHT | LVHT_ABOVE },
    };
    for (const Case& c : cases) {
        ListFixture<> f(LVS_REPORT, c.exStyle);
        f.Columns({ 60, 50 });
        f.Items(3);
        LVHITTESTINFO info;
        info.pt = c.pt;
        int item = c.subItem ? f.list.SubItemHitTest(&info) : f.list.HitTest(&info);
        EXPECT_EQ(item, c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.iItem, c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
        if (c.subItem) {
            EXPECT_EQ(info.iSubItem, c.sub);
        }
    }
}

TEST(ListGeometryTest, ScrollingPagesAndVisibility)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(40);
    CRect client;
    f.list.GetClientRect(&client);
    // A vertical scroll bar (14 wide in the toolkit's style) takes its part of the width.
    EXPECT_EQ(client, CRect(0, 0, 286, 200));
    EXPECT_EQ(f.list.GetCountPerPage(), 11);
    EXPECT_EQ(f.list.GetTopIndex(), 0);

    EXPECT_TRUE(f.list.EnsureVisible(15, FALSE));
    EXPECT_EQ(f.list.GetTopIndex(), 5);
    // Item 16 is partly shown at the bottom.
    EXPECT_TRUE(f.list.EnsureVisible(16, TRUE));
    EXPECT_EQ(f.list.GetTopIndex(), 5);
    EXPECT_TRUE(f.list.EnsureVisible(2, FALSE));
    EXPECT_EQ(f.list.GetTopIndex(), 2);
    EXPECT_EQ(ItemRect(f.list, 2, LVIR_BOUNDS), (RECT { 0, 20, 110, 36 }));

    f.list.Scroll(CSize(0, 1));
    EXPECT_EQ(f.list.GetTopIndex(), 3);
    f.list.Scroll(CSize(0, -48));
    EXPECT_EQ(f.list.GetTopIndex(), 0);
    f.list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(-WHEEL_DELTA))), 0);
    EXPECT_EQ(f.list.GetTopIndex(), 3);
    f.list.EnsureVisible(39, FALSE);
    EXPECT_EQ(f.list.GetTopIndex(), 29);
    // Never beyond the last page.
    f.list.Scroll(CSize(0, 1000));
    EXPECT_EQ(f.list.GetTopIndex(), 29);
}

TEST(ListGeometryTest, ScrollPositionsTravelAtFullWidth)
{
    ListFixture<> f(LVS_REPORT | LVS_OWNERDATA);
    f.Columns({ 60, 50 });
    f.list.SetItemCount(100000);
    testui::ShowActive(f.parent.GetSafeWidget());
    QScrollBar* bar = static_cast<QAbstractScrollArea*>(f.list.GetSafeWidget())->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->maximum(), 100000 - f.list.GetCountPerPage());
    SCROLLINFO info;
    ASSERT_TRUE(f.list.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMax, 100000 - 1);
    EXPECT_EQ(info.nPage, static_cast<UINT>(f.list.GetCountPerPage()));
    EXPECT_FALSE(f.list.GetScrollInfo(SB_HORZ, &info)); // the columns fit

    // The thumb dragged to 90 %, then to the end: the rows there are shown.
    testui::DragThumb(bar, 0.9);
    EXPECT_NEAR(f.list.GetTopIndex(), 0.9 * bar->maximum(), 500);
    EXPECT_EQ(bar->value(), f.list.GetTopIndex());
    testui::DragThumb(bar, 1.0);
    EXPECT_EQ(f.list.GetTopIndex(), bar->maximum());
    // A position sent by a program reads its 16 bits unsigned.
    f.list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40000));
    EXPECT_EQ(f.list.GetTopIndex(), 40000);

    // Every move of the rows is announced after the fact, with how far they moved.
    std::vector<int> moved;
    f.parent.m_answer = [&](NMHDR* hdr) {
        if (hdr->code == LVN_ENDSCROLL)
            moved.push_back(reinterpret_cast<NMLVSCROLL*>(hdr)->dy);
        return LRESULT(0);
    };
    f.list.EnsureVisible(10, FALSE);
    f.list.EnsureVisible(10, FALSE); // shown already: no move
    f.list.Scroll(CSize(0, 2 * testui::kRowHeight));
    EXPECT_EQ(moved, (std::vector<int> { (10 - 40000) * testui::kRowHeight, 2 * testui::kRowHeight }));
}

TEST(ListGeometryTest, AutomaticWidths)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.list.InsertItem(0, u"longer label");
    f.list.InsertItem(1, u"short");
    // Column 0: 4 before the label, 2 inside on each side of "longer label" (72).
    ASSERT_TRUE(f.list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_EQ(f.list.GetColumnWidth(0), 80);
    // Column 1: the asked texts "r0c1" (24) and 6 on each side.
    ASSERT_TRUE(f.list.SetColumnWidth(1, LVSCW_AUTOSIZE));
    EXPECT_EQ(f.list.GetColumnWidth(1), 36);
    // The last column with the header reaches the right edge.
    ASSERT_TRUE(f.list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_EQ(f.list.GetColumnWidth(1), 300 - 80);
    EXPECT_EQ(f.list.GetStringWidth(u"abc"), 18);
    EXPECT_FALSE(f.list.SetColumnWidth(2, 10));
}

TEST(ListGeometryTest, ListModeFillsColumnsTopToBottom)
{
    ListFixture<> f(LVS_LIST);
    f.Items(30); // "item N": 6 or 7 characters
    // 12 rows a column; a column as wide as the widest label ("item 10": 42) with the insets.
    EXPECT_EQ(f.list.GetColumnWidth(0), 4 + 42 + 4 + 4);
    int width = f.list.GetColumnWidth(0);
    EXPECT_EQ(ItemRect(f.list, 13, LVIR_BOUNDS), (RECT { width, 16, 2 * width, 32 }));
    LVHITTESTINFO info;
    info.pt = POINT { width + 10, 20 };
    EXPECT_EQ(f.list.HitTest(&info), 13);
    info.pt = POINT { width + 1, 20 };
    EXPECT_EQ(f.list.HitTest(&info), -1);
    EXPECT_EQ(f.list.GetNextItem(13, LVNI_TORIGHT), 25);
    EXPECT_EQ(f.list.GetNextItem(13, LVNI_ABOVE), 12);
    EXPECT_TRUE(f.list.SetColumnWidth(0, 100));
    EXPECT_EQ(ItemRect(f.list, 13, LVIR_BOUNDS), (RECT { 100, 16, 200, 32 }));
}

// In list mode an item scrolled into view shows its left edge (its icon and the start of its
// label), also when its column is wider than the view; a narrower column shows whole.
TEST(ListGeometryTest, ListModeEnsureVisibleShowsTheItemsLeftEdge)
{
    struct Case {
        const char* what;
        int nColumnWidth; // 0: as wide as the widest label
        std::vector<int> items; // made visible one after the other
    };
    const Case cases[] = {
        { "a column wider than the view, rightwards", 0, { 20, 35 } },
        { "a column wider than the view, back leftwards", 0, { 35, 15 } },
        { "a column wider than the view, the long item", 0, { 33 } },
        { "narrow columns", 100, { 35, 2, 47 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture<> f(LVS_LIST);
        // Item 33 has 60 characters: 360 pixels and more, wider than the 300 of the view.
        for (int i = 0; i < 48; ++i)
            f.list.InsertItem(i, i == 33 ? std::u16string(60, u'w').c_str() : (u"item " + testui::U16(i)).c_str());
        if (c.nColumnWidth)
            f.list.SetColumnWidth(0, c.nColumnWidth);
        CRect client;
        f.list.GetClientRect(&client);
        for (int nItem : c.items) {
            SCOPED_TRACE(nItem);
            EXPECT_TRUE(f.list.EnsureVisible(nItem, FALSE));
            const RECT bounds = ItemRect(f.list, nItem, LVIR_BOUNDS);
            EXPECT_GE(bounds.left, 0);
            EXPECT_LT(bounds.left, client.right);
            if (c.nColumnWidth)
                EXPECT_LE(bounds.right, client.right);
            else
                EXPECT_GT(bounds.right - bounds.left, client.Width());
        }
    }
}

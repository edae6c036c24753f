// The item store of CListBase on a real list: the control holds only the callback placeholder
// of a shown cell, texts come from the store or from the parent with the logical sub-item and
// the caller's item data, hidden cells keep their data, and the parent sees the caller's data.
#include "tests/controls/ListBaseFixture.h"

#include "platform/ui/HeaderCtrl.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <climits>
#include <functional>

using namespace testlist;

namespace {

// Records the text requests the control raises (they come back to the list by reflection).
class CWatchedList : public CListCtrlEx {
public:
    // One text request from the control: its item and real sub-item.
    struct Request {
        int item;
        int subItem;
    };
    // The control's own text requests, in the order they arrive.
    std::vector<Request> m_controlRequests;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Only the outermost request is recorded; while forwarding, a nested request goes straight
        // to the base class.
        if (message == WM_NOTIFY && hdr->code == LVN_GETDISPINFO && !m_bForwarding) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            m_controlRequests.push_back({ info->item.iItem, info->item.iSubItem });
            m_bForwarding = true;
            BOOL result = CListCtrlEx::OnChildNotify(message, wParam, lParam, pResult);
            m_bForwarding = false;
            return result;
        }
        return CListCtrlEx::OnChildNotify(message, wParam, lParam, pResult);
    }
    bool m_bForwarding = false;
};

// Column indexes 10..12 lie past the end and so are appended as A, B and C at 0..2.
struct ItemsFixture : ListFixture<CWatchedList> {
    explicit ItemsFixture(DWORD style = LVS_REPORT | LVS_OWNERDRAWFIXED)
        : ListFixture<CWatchedList>(style)
    {
        for (int i = 0; i < 3; ++i) {
            const char16_t title[2] = { static_cast<char16_t>(u'A' + i), 0 };
            list.InsertColumn(10 + i, CString(title), 60, true);
        }
    }
    // Inserts a row with its label text and item data.
    int Insert(int nItem, LPCTSTR text, LPARAM data)
    {
        return list.InsertItem(LVIF_TEXT | LVIF_PARAM, nItem, text, 0, 0, 0, data);
    }
};

TEST(ListItemsTest, ControlHoldsThePlaceholderWhileTheTextReadsBack)
{
    ItemsFixture f;
    ASSERT_EQ(f.Insert(0, u"hello", 7), 0);
    f.list.m_controlRequests.clear();
    EXPECT_EQ(CellText(f.list, 0, 0), u"hello");
    // The control had to ask: it holds only the placeholder, the store answered.
    ASSERT_EQ(f.list.m_controlRequests.size(), 1u);
    EXPECT_TRUE(f.parent.m_requests.empty());
    EXPECT_EQ(f.list.GetItemData(0), 7u);
}

TEST(ListItemsTest, SortingListHoldsTheTextItself)
{
    // A list that sorts itself keeps its texts in the control, so nothing is asked back.
    ItemsFixture f(LVS_REPORT | LVS_SORTASCENDING);
    f.Insert(0, u"b", 1);
    f.Insert(0, u"a", 2);
    f.list.m_controlRequests.clear();
    // "a" is inserted second but sorts first, taking its item data 2 with it.
    EXPECT_EQ(CellText(f.list, 0, 0), u"a");
    EXPECT_EQ(f.list.GetItemData(0), 2u);
    EXPECT_TRUE(f.list.m_controlRequests.empty());
}

TEST(ListItemsTest, PlaceholderCellAsksTheParentInLogicalTerms)
{
    ItemsFixture f;
    f.list.ShowColumn(0, false);
    // The callback text makes this cell a placeholder that the parent must answer.
    f.Insert(0, LPSTR_TEXTCALLBACK, 42);
    // Real column 1 is logical column 2.
    EXPECT_EQ(CellText(f.list, 0, 2), u"r0c2");
    ASSERT_EQ(f.parent.m_requests.size(), 1u);
    // The parent is asked about logical sub-item 2 with the caller's item data, while the control
    // asked about real sub-item 1.
    EXPECT_EQ(f.parent.m_requests[0].subItem, 2);
    EXPECT_EQ(f.parent.m_requests[0].lParam, 42);
    ASSERT_EQ(f.list.m_controlRequests.size(), 1u);
    EXPECT_EQ(f.list.m_controlRequests[0].subItem, 1);
    // The control's item data is still the record.
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    ASSERT_TRUE(f.list.DefWindowProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    // The control's own lParam is not the caller's value; GetItemData still returns it.
    EXPECT_NE(item.lParam, 42);
    EXPECT_EQ(f.list.GetItemData(0), 42u);
}

TEST(ListItemsTest, CallbackThenTextShowsTheText)
{
    ItemsFixture f;
    f.Insert(0, LPSTR_TEXTCALLBACK, 1);
    EXPECT_TRUE(f.list.SetItemText(0, 0, u"set"));
    EXPECT_TRUE(f.list.SetItemText(0, 1, u"sub"));
    f.parent.m_requests.clear();
    EXPECT_EQ(CellText(f.list, 0, 0), u"set");
    EXPECT_EQ(CellText(f.list, 0, 1), u"sub");
    // Column 2 was never set, so it still comes from the parent, which makes the only request.
    EXPECT_EQ(CellText(f.list, 0, 2), u"r0c2");
    EXPECT_EQ(f.parent.m_requests.size(), 1u);
    // Sub-item 3 lies past the three columns, and item -1 names no item.
    EXPECT_FALSE(f.list.SetItemText(0, 3, u"x"));
    EXPECT_FALSE(f.list.SetItemText(-1, 0, u"x"));
}

TEST(ListItemsTest, HiddenCellKeepsItsDataAndShowsAgain)
{
    ItemsFixture f;
    f.Insert(0, u"row", 5);
    f.list.ShowColumn(1, false);
    LVITEM set;
    set.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT;
    set.iItem = 0;
    set.iSubItem = 1;
    set.pszText = const_cast<char16_t*>(u"hidden cell");
    set.iImage = 3;
    set.iIndent = 2;
    ASSERT_TRUE(f.list.SetItem(&set));

    // Seven characters hold "hidden" and the terminator, so "hidden cell" is cut to six letters.
    char16_t buf[7] = {};
    LVITEM get;
    get.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT | LVIF_PARAM;
    get.iItem = 0;
    get.iSubItem = 1;
    get.pszText = buf;
    get.cchTextMax = 7;
    ASSERT_TRUE(f.list.GetItem(&get));
    EXPECT_EQ(std::u16string(buf), u"hidden");
    EXPECT_EQ(get.iImage, 3);
    EXPECT_EQ(get.iIndent, 2);
    // The item data comes back through the hidden cell as well.
    EXPECT_EQ(get.lParam, 5);
    EXPECT_EQ(CellText(f.list, 0, 1), u"hidden cell");
    // An empty hidden cell reads as empty.
    f.list.ShowColumn(2, false);
    // A hidden cell never set reads as empty rather than asking the parent.
    EXPECT_EQ(CellText(f.list, 0, 2), u"");

    f.list.ShowColumn(1, true);
    f.parent.m_requests.clear();
    EXPECT_EQ(CellText(f.list, 0, 1), u"hidden cell");
    // Shown again, the cell's stored text is read without a parent request.
    EXPECT_TRUE(f.parent.m_requests.empty());
    // The image went back to the control with the cell.
    LVITEM real;
    real.mask = LVIF_IMAGE;
    real.iItem = 0;
    real.iSubItem = 1;
    ASSERT_TRUE(f.list.DefWindowProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&real)));
    EXPECT_EQ(real.iImage, 3);
}

TEST(ListItemsTest, StateOfAnItemWithColumnZeroHidden)
{
    ItemsFixture f;
    f.Insert(0, u"a", 1);
    f.Insert(1, u"b", 2);
    f.list.ShowColumn(0, false);
    ASSERT_EQ(f.list.GetItemState(1, LVIS_SELECTED), 0u);
    // The state goes to the item through the hidden column 0, selected and cleared again.
    for (UINT wanted : { LVIS_SELECTED, 0u }) {
        LVITEM state;
        state.mask = LVIF_STATE;
        state.stateMask = LVIS_SELECTED;
        state.iItem = 1;
        state.iSubItem = 0;
        state.state = wanted;
        EXPECT_TRUE(f.list.SetItem(&state));
        EXPECT_EQ(f.list.GetItemState(1, LVIS_SELECTED), wanted);
        // Item 0 is never touched.
        EXPECT_EQ(f.list.GetItemState(0, LVIS_SELECTED), 0u);
    }
    EXPECT_EQ(f.list.GetItemText(1, 0), CString(u"b"));
}

TEST(ListItemsTest, FindByItemData)
{
    ItemsFixture f;
    // Item data alternates 10, 11, 10, 11.
    for (int i = 0; i < 4; ++i)
        f.Insert(i, u"x", 10 + i % 2);
    struct Row {
        int nStart;
        LPARAM data;
        bool bWrap;
        int nExpected;
    };
    // The start item is excluded: from 0 the next 10 is at 2, from 2 nothing follows without
    // wrapping, wrapping from 2 finds 0, and from 3 data 11 wraps to 1.
    const Row rows[] = {
        { -1, 10, false, 0 },
        { 0, 10, false, 2 },
        { 2, 10, false, -1 },
        { 2, 10, true, 0 },
        { 3, 11, true, 1 },
        { -1, 99, true, -1 },
    };
    for (const Row& r : rows) {
        LVFINDINFO find;
        find.flags = LVFI_PARAM | (r.bWrap ? LVFI_WRAP : 0);
        find.lParam = r.data;
        EXPECT_EQ(f.list.FindItem(&find, r.nStart), r.nExpected) << r.nStart << " " << r.data;
    }
}

TEST(ListItemsTest, FindFromTheLastPossibleStart)
{
    ItemsFixture f;
    // Item data 10, 11, 12, with "wanted" and data 11 both at item 1.
    for (int i = 0; i < 3; ++i)
        f.Insert(i, i == 1 ? u"wanted" : u"other", 10 + i);
    struct Row {
        const char* what;
        UINT flags;
        int nExpected;
    };
    const Row rows[] = {
        { "item data", LVFI_PARAM, -1 },
        { "item data, wrapping", LVFI_PARAM | LVFI_WRAP, 1 },
        { "text", LVFI_STRING, -1 },
        { "text, wrapping", LVFI_STRING | LVFI_WRAP, 1 },
    };
    for (const Row& r : rows) {
        LVFINDINFO find;
        find.flags = r.flags;
        find.lParam = 11;
        find.psz = u"wanted";
        // A start of INT_MAX gives the same result as the last item: nothing after it, and only
        // wrapping reaches item 1.
        EXPECT_EQ(f.list.FindItem(&find, INT_MAX), r.nExpected) << r.what;
        EXPECT_EQ(f.list.FindItem(&find, 2), r.nExpected) << r.what << " from the last item";
    }
}

// Showing a column again gives the control the cells' texts and images; the item's data and
// state stay what they are now, whatever a cell record of that column was stored with.
TEST(ListItemsTest, ShowingAColumnLeavesTheItemsDataAndState)
{
    struct Row {
        const char* what;
        // Makes column nColumn hold a record with item data 1001 and the selected state (the
        // item was inserted so).
        std::function<void(ItemsFixture&)> store;
        int nColumn;
    };
    const Row rows[] = {
        { "a sub-item set with its item data",
            [](ItemsFixture& f) {
                LVITEM cell;
                cell.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
                cell.iItem = 0;
                cell.iSubItem = 1;
                cell.pszText = const_cast<char16_t*>(u"cell");
                cell.lParam = 1001;
                cell.state = cell.stateMask = LVIS_SELECTED;
                ASSERT_TRUE(f.list.SetItem(&cell));
            },
            1 },
        { "a column inserted at 0 after the items",
            [](ItemsFixture& f) { ASSERT_EQ(f.list.InsertColumn(0, u"New", LVCFMT_LEFT, 30), 0); }, 1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ItemsFixture f;
        // The store is emptied first so the single row is inserted with data 1001 and selected.
        f.list.DeleteAllItems();
        ASSERT_EQ(
            f.list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 0, u"cell", LVIS_SELECTED, LVIS_SELECTED, 0, 1001),
            0);
        r.store(f);
        ASSERT_EQ(f.list.GetItemData(0), 1001u);
        f.list.ShowColumn(r.nColumn, false);
        // The data and the state change while the column is hidden.
        EXPECT_TRUE(f.list.SetItemData(0, 2002));
        f.list.SetItemState(0, 0, LVIS_SELECTED);
        f.list.ShowColumn(r.nColumn, true);
        // Showing the column keeps the new data and state rather than those the cell record was
        // stored with.
        EXPECT_EQ(f.list.GetItemData(0), 2002u);
        EXPECT_EQ(f.list.GetItemState(0, LVIS_SELECTED), 0u);
        EXPECT_EQ(CellText(f.list, 0, r.nColumn), u"cell");
    }
}

// A cell that the parent sets while the control tells of a new item stays.
TEST(ListItemsTest, CellsSetWhileTheItemIsAnnouncedStay)
{
    struct Row {
        const char* what;
        UINT code;
        int nColumn;
        bool bHidden;
    };
    const Row rows[] = {
        { "inserted, a shown sub-item", LVN_INSERTITEM, 1, false },
        { "inserted, a hidden sub-item", LVN_INSERTITEM, 2, true },
        { "inserted, the label", LVN_INSERTITEM, 0, false },
        { "selected on insertion", LVN_ITEMCHANGED, 2, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ItemsFixture f;
        if (r.bHidden)
            f.list.ShowColumn(r.nColumn, false);
        int nSet = 0;
        f.parent.m_answer = [&](NMHDR* hdr) -> LRESULT {
            // nSet makes the parent set the cell on the first matching notification only.
            if (hdr->code == r.code && nSet++ == 0) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
                EXPECT_TRUE(f.list.SetItemText(nm->iItem, r.nColumn, u"from the parent"));
            }
            return 0;
        };
        ASSERT_EQ(
            f.list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 0, u"label", LVIS_SELECTED, LVIS_SELECTED, 0, 5), 0);
        // The hook is removed before the checks, so reading cells raises nothing further.
        f.parent.m_answer = nullptr;
        EXPECT_EQ(nSet, 1);
        EXPECT_EQ(CellText(f.list, 0, r.nColumn), u"from the parent");
        // Setting a cell during the announcement leaves the item data as inserted.
        EXPECT_EQ(f.list.GetItemData(0), 5u);
        if (r.nColumn != 0) {
            EXPECT_EQ(CellText(f.list, 0, 0), u"label");
        }
        if (r.bHidden) {
            f.list.ShowColumn(r.nColumn, true);
            EXPECT_EQ(CellText(f.list, 0, r.nColumn), u"from the parent");
        }
    }
}

// A null text is an empty text, in the control and in the store alike.
TEST(ListItemsTest, ANullTextEmptiesTheCellShownOrHidden)
{
    struct Row {
        const char* what;
        bool bHiddenWhenSet;
        bool bSetItem; // LVM_SETITEM, else LVM_SETITEMTEXT
        int nColumn;
    };
    const Row rows[] = {
        { "shown, set item", false, true, 1 },
        { "shown, set text", false, false, 1 },
        { "hidden, set item", true, true, 1 },
        { "hidden, set text", true, false, 1 },
        { "the label, set item", false, true, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ItemsFixture f;
        f.Insert(0, u"old", 1);
        ASSERT_TRUE(f.list.SetItemText(0, r.nColumn, u"old"));
        if (r.bHiddenWhenSet)
            f.list.ShowColumn(r.nColumn, false);
        if (r.bSetItem) {
            LVITEM cell;
            cell.mask = LVIF_TEXT;
            cell.iItem = 0;
            cell.iSubItem = r.nColumn;
            cell.pszText = nullptr;
            EXPECT_TRUE(f.list.SetItem(&cell));
        } else {
            EXPECT_TRUE(f.list.SetItemText(0, r.nColumn, nullptr));
        }
        f.parent.m_requests.clear();
        // Shown, hidden, shown again: one value.
        for (bool bShow : { !r.bHiddenWhenSet, r.bHiddenWhenSet, !r.bHiddenWhenSet }) {
            f.list.ShowColumn(r.nColumn, bShow);
            EXPECT_EQ(CellText(f.list, 0, r.nColumn), u"") << (bShow ? "shown" : "hidden");
        }
        // An empty text is stored as a text, not as a placeholder, so the parent is never asked.
        EXPECT_TRUE(f.parent.m_requests.empty());
    }
}

// Setting a cell of an item that does not exist fails, whether its column is shown or not.
TEST(ListItemsTest, SettingACellOfAMissingItemFails)
{
    struct Row {
        const char* what;
        int nColumn;
        bool bHidden;
        UINT mask;
    };
    const Row rows[] = {
        { "shown, text", 1, false, LVIF_TEXT },
        { "hidden, text", 1, true, LVIF_TEXT },
        { "hidden, image", 2, true, LVIF_IMAGE },
        { "hidden, item data", 2, true, LVIF_PARAM },
        { "hidden label, state", 0, true, LVIF_STATE },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ItemsFixture f;
        f.Insert(0, u"only", 1);
        if (r.bHidden)
            f.list.ShowColumn(r.nColumn, false);
        LVITEM cell;
        cell.mask = r.mask;
        // Only item 0 exists, so item 1 is missing.
        cell.iItem = 1;
        cell.iSubItem = r.nColumn;
        cell.pszText = const_cast<char16_t*>(u"x");
        cell.iImage = 2;
        cell.lParam = 9;
        cell.state = cell.stateMask = LVIS_SELECTED;
        EXPECT_FALSE(f.list.SetItem(&cell));
        EXPECT_FALSE(f.list.SetItemText(1, r.nColumn, u"x"));
        EXPECT_EQ(f.list.GetItemCount(), 1);
        // The failures leave the one item and its data untouched.
        EXPECT_EQ(f.list.GetItemData(0), 1u);
    }
}

TEST(ListItemsTest, DeletingItemsAndColumnsFreesTheirCells)
{
    ItemsFixture f;
    EXPECT_TRUE(f.list.DeleteAllItems());
    for (int i = 0; i < 3; ++i) {
        f.Insert(i, u"text", i);
        f.list.SetItemText(i, 2, u"cell");
    }
    // Deleting item 1 leaves items 0 and 2, so index 1 now holds data 2.
    EXPECT_TRUE(f.list.DeleteColumn(2));
    EXPECT_TRUE(f.list.DeleteItem(1));
    // Item 5 does not exist.
    EXPECT_FALSE(f.list.DeleteItem(5));
    EXPECT_EQ(f.list.GetItemData(1), 2u);
    // A column inserted later has empty cells; the others keep theirs.
    EXPECT_EQ(f.list.InsertColumn(0, u"New", LVCFMT_LEFT, 30), 0);
    EXPECT_EQ(CellText(f.list, 1, 1), u"text");
    EXPECT_EQ(CellText(f.list, 1, 0), u"r1c0");
    EXPECT_TRUE(f.list.DeleteAllItems());
    EXPECT_EQ(f.list.GetItemCount(), 0);
    // The rest goes with the window (the leak check sees it).
    f.Insert(0, u"left", 1);
}

TEST(ListItemsTest, AccessibilityReadsTheStoredCellsOfTheShownColumns)
{
    ItemsFixture f;
    f.Insert(0, u"first", 1);
    f.list.SetItemText(0, 1, u"hidden");
    f.list.SetItemText(0, 2, u"shown");
    f.list.ShowColumn(1, false);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    // The hidden column is left out, so the accessible table has two columns and its column 1 is
    // C.
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->columnDescription(1), QString("C"));
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), QString("first"));
    EXPECT_EQ(t->cellAt(0, 1)->text(QAccessible::Name), QString("shown"));
}

TEST(ListItemsTest, ItemsBeforeTheFirstColumnKeepTheirLabels)
{
    ListFixture<CListCtrlEx> f;
    // The item is inserted before any column exists.
    f.list.InsertItem(LVIF_TEXT, 0, u"early", 0, 0, 0, 0);
    ASSERT_EQ(f.list.InsertColumn(0, CString(u"A"), 60, false), 0);
    ASSERT_EQ(f.list.InsertColumn(1, CString(u"B"), 60, false), 1);
    EXPECT_EQ(CellText(f.list, 0, 0), u"early");
    // Column 1 has no stored text, so the parent's answer is read.
    EXPECT_EQ(CellText(f.list, 0, 1), u"r0c1");
}

TEST(ListItemsTest, ParentSeesTheCallersItemData)
{
    ItemsFixture f;
    f.Insert(0, u"a", 100);
    f.Insert(1, u"b", 200);
    f.parent.m_notes.clear();
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    testui::ShowActive(f.parent.GetSafeWidget());
    // The click lands on row 0, so NM_CLICK carries that row's data, 100.
    QTest::mouseClick(f.Viewport(), Qt::LeftButton, Qt::NoModifier, f.At(10, kHeaderHeight + 4));
    // Deleting row 0 raises LVN_DELETEITEM with its data, 100.
    f.list.DeleteItem(0);
    bool sawChange = false, sawClick = false, sawDelete = false;
    for (const auto& note : f.parent.m_notes) {
        if (note.code == LVN_ITEMCHANGED && note.item >= 0) {
            sawChange = true;
            EXPECT_TRUE(note.lParam == 100 || note.lParam == 200) << note.lParam;
        } else if (note.code == NM_CLICK) {
            sawClick = true;
            EXPECT_EQ(note.lParam, 100);
        } else if (note.code == LVN_DELETEITEM) {
            sawDelete = true;
            EXPECT_EQ(note.lParam, 100);
        }
    }
    EXPECT_TRUE(sawChange);
    EXPECT_TRUE(sawClick);
    EXPECT_TRUE(sawDelete);
}

TEST(ListItemsTest, ItemCopyGrowsItsBuffer)
{
    // A list that sorts itself holds the texts in the control, which fills the copy's buffer
    // (the buffer has to grow past its 128 characters); otherwise the store answers with its own
    // text.
    for (DWORD style : { LVS_REPORT | LVS_SORTASCENDING, LVS_REPORT | LVS_OWNERDRAWFIXED }) {
        SCOPED_TRACE(style);
        ItemsFixture f(style);
        // Lengths just below, at and well above 128 characters.
        for (size_t length : { 127u, 128u, 300u, 1000u }) {
            const std::u16string text(length, u'x');
            ASSERT_EQ(f.Insert(0, text.c_str(), 9), 0);
            LVITEM* copy = f.list.GetItemCopy(0, 0);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(std::u16string(copy->pszText), text) << length;
            // The buffer is larger than the text, leaving room for the terminator.
            EXPECT_EQ(copy->cchTextMax > static_cast<int>(length), true) << length;
            // Each copy is released with FreeItem.
            CListBase::FreeItem(copy);
            f.list.DeleteAllItems();
        }
        // With every item deleted, a copy of item 4 is refused with null.
        EXPECT_EQ(f.list.GetItemCopy(4, 0), nullptr);
    }
}

} // namespace

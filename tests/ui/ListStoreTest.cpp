// The list-view control's item store and columns: texts kept or asked of the parent, cells that
// move with their columns, searches, sorting.
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using testui::CListParent;
using testui::ListFixture;

TEST(ListStoreTest, StoredAndAskedTextsRoundTrip)
{
    ListFixture<> f;
    f.Columns({ 60, 60, 60 });
    // The trailing 7 is the item's LPARAM, which the parent is later shown in its text requests;
    // the label is stored, so reading it back asks nothing.
    f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, u"kept", 0, 0, 0, 7);
    // A callback label is never stored, so each read of this item's label raises a text request
    // carrying LPARAM 8.
    f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, LPSTR_TEXTCALLBACK, 0, 0, 0, 8);
    f.list.SetItemText(0, 2, u"sub two");

    EXPECT_EQ(f.list.GetItemText(0, 0), CString(u"kept"));
    EXPECT_EQ(f.list.GetItemText(0, 2), CString(u"sub two"));
    // Both texts read so far were stored, so the parent has not been asked yet.
    EXPECT_TRUE(f.parent.m_requests.empty());
    // A cell never set, and a callback label, are asked of the parent with the item's LPARAM.
    EXPECT_EQ(f.list.GetItemText(0, 1), CString(u"r0c1"));
    EXPECT_EQ(f.list.GetItemText(1, 0), CString(u"r1c0"));
    // Exactly two requests: one for the unset cell (0, 1) and one for the callback label of item
    // 1, in the order they were read.
    ASSERT_EQ(f.parent.m_requests.size(), 2u);
    EXPECT_EQ(f.parent.m_requests[0].subItem, 1);
    EXPECT_EQ(f.parent.m_requests[0].lParam, 7);
    EXPECT_EQ(f.parent.m_requests[1].item, 1);
    EXPECT_EQ(f.parent.m_requests[1].lParam, 8);

    // Cut to the buffer.
    WCHAR small[4];
    // A buffer of 4 holds three characters and the terminator, so "sub two" comes back as "sub"
    // and the count 3.
    EXPECT_EQ(f.list.GetItemText(0, 2, small, 4), 3);
    EXPECT_EQ(CString(small), CString(u"sub"));
    // Out of range: nothing.
    EXPECT_FALSE(f.list.SetItemText(5, 0, u"x"));
    // Three columns give sub-items 0 to 2 only, so sub-item 3 is refused just as item 5 is.
    EXPECT_FALSE(f.list.SetItemText(0, 3, u"x"));
    LVITEM none;
    none.mask = LVIF_TEXT;
    none.iItem = 0;
    none.iSubItem = 3;
    EXPECT_FALSE(f.list.GetItem(&none));
    // The refused calls above leave item 1's data at the 8 it was inserted with.
    EXPECT_EQ(f.list.GetItemData(1), 8u);
}

namespace {

// Answers text requests with a text of its own instead of filling the buffer.
class COwnTextParent : public CListParent {
public:
    // The text handed back to the list by pointer; the test changes it to see whether the list
    // kept the earlier answer.
    std::u16string m_text = u"own answer";
    // When set, each answer also asks the list to store the text it was given, so later reads need
    // no request.
    bool m_bKeep = false;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFO) {
            // The pointer is pointed at this parent's own string; nothing is written into the
            // caller's buffer.
            info->item.pszText = m_text.data();
            if (m_bKeep)
                info->item.mask |= LVIF_DI_SETITEM;
            return TRUE;
        }
        // Every other notification goes to the recording parent, which logs it and answers it.
        return CListParent::OnNotify(wParam, lParam, pResult);
    }
};

struct OwnTextFixture {
    COwnTextParent parent;
    CListCtrl list;
    OwnTextFixture()
    {
        parent.Create(u"p", WS_OVERLAPPED, RECT { 0, 0, 300, 200 }, nullptr, 0);
        list.Create(WS_CHILD | LVS_REPORT, RECT { 0, 0, 200, 100 }, &parent, 1);
        list.InsertColumn(0, u"A");
        // A single callback item, so every read of its label comes to this parent.
        list.InsertItem(0, LPSTR_TEXTCALLBACK);
    }
};

} // namespace

TEST(ListStoreTest, AnAnswerWithItsOwnTextIsPassedOnOrKept)
{
    OwnTextFixture f;
    WCHAR buffer[32] = u"untouched";
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 32;
    ASSERT_TRUE(f.list.GetItem(&item));
    // GetItem hands the caller the parent's own pointer, which leaves the buffer's "untouched"
    // text where it was.
    EXPECT_EQ(item.pszText, f.parent.m_text.data());
    // LVM_GETITEMTEXT copies it into the caller's buffer.
    EXPECT_EQ(f.list.GetItemText(0, 0), CString(u"own answer"));

    f.parent.m_bKeep = true;
    f.list.GetItemText(0, 0);
    f.parent.m_text = u"changed";
    // The first read after m_bKeep was set stored "own answer", so the parent's new text is never
    // seen.
    EXPECT_EQ(f.list.GetItemText(0, 0), CString(u"own answer"));
}

TEST(ListStoreTest, CellsMoveWithTheirColumns)
{
    ListFixture<> f;
    f.Columns({ 50, 50 });
    f.list.InsertItem(0, u"label");
    f.list.SetItemText(0, 1, u"second");

    // Insertion past the end appends.
    EXPECT_EQ(f.list.InsertColumn(7, u"C"), 2);
    // A negative position is refused rather than treated as the start.
    EXPECT_EQ(f.list.InsertColumn(-1, u"X"), -1);
    // Inserting at 1 moves every later column right, so the cell "second" now sits under sub-item
    // 2 while the label stays at 0.
    EXPECT_EQ(f.list.InsertColumn(1, u"new"), 1);
    EXPECT_EQ(f.list.GetItemText(0, 0), CString(u"label"));
    EXPECT_EQ(f.list.GetItemText(0, 2), CString(u"second"));
    // The new column's cell was never set: asked.
    EXPECT_EQ(f.list.GetItemText(0, 1), CString(u"r0c1"));

    // Columns were A, new, B, C; after this they are new, B, C, so index 3 no longer exists and
    // B's cell is read at 1.
    EXPECT_TRUE(f.list.DeleteColumn(0));
    EXPECT_FALSE(f.list.DeleteColumn(3));
    EXPECT_EQ(f.list.GetItemText(0, 1), CString(u"second"));
    LVCOLUMN column;
    WCHAR title[16];
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = title;
    column.cchTextMax = 16;
    ASSERT_TRUE(f.list.GetColumn(1, &column));
    EXPECT_EQ(CString(title), CString(u"B"));
    EXPECT_EQ(column.cx, 50);
    // The sub-item number stays what it was at insertion.
    EXPECT_EQ(column.iSubItem, 1);
}

TEST(ListStoreTest, SortedStylesPlaceItemsByTheirLabel)
{
    ListFixture<> f(LVS_REPORT | LVS_SORTASCENDING);
    f.Columns({ 80 });
    // Each label goes in at index 0, but the sorted style places it by its text instead of at that
    // index.
    for (const char16_t* text : { u"pear", u"Apple", u"melon", u"apple", u"Banana" })
        f.list.InsertItem(0, text);
    std::vector<CString> shown;
    for (int i = 0; i < f.list.GetItemCount(); ++i)
        shown.push_back(f.list.GetItemText(i, 0));
    // Case is ignored, so Banana lies between the apples and melon; Apple, inserted before apple,
    // comes first.
    EXPECT_EQ(shown, (std::vector<CString> { u"Apple", u"apple", u"Banana", u"melon", u"pear" }));
}

TEST(ListStoreTest, FindItemByDataTextAndWrap)
{
    ListFixture<> f;
    f.Columns({ 80 });
    f.Items(5); // "item 0" .. "item 4", LPARAM 100 ..
    // Items 0 and 3 now share LPARAM 100.
    f.list.SetItemData(3, 100);
    struct Case {
        UINT flags;
        LPARAM lParam;
        const char16_t* text;
        int start;
        int found;
    };
    // The search begins after the start item: from 0 it reaches item 3, and from 3 it finds
    // nothing unless it wraps back to item 0. LVFI_STRING needs the whole label and ignores case,
    // so "item" matches nothing while "ITEM 2" matches item 2. With LVFI_WRAP, "item 1" from item
    // 2 goes through items 3, 4 and 0 before it finds item 1.
    const Case cases[] = {
        { LVFI_PARAM, 100, nullptr, -1, 0 },
        { LVFI_PARAM, 100, nullptr, 0, 3 },
        { LVFI_PARAM, 100, nullptr, 3, -1 },
        { LVFI_PARAM | LVFI_WRAP, 100, nullptr, 3, 0 },
        { LVFI_PARAM, 999, nullptr, -1, -1 },
        { LVFI_STRING, 0, u"ITEM 2", -1, 2 },
        { LVFI_STRING, 0, u"item", -1, -1 },
        { LVFI_PARTIAL, 0, u"item", 1, 2 },
        { LVFI_PARTIAL | LVFI_WRAP, 0, u"item 1", 2, 1 },
    };
    for (const Case& c : cases) {
        LVFINDINFO info;
        info.flags = c.flags;
        info.lParam = c.lParam;
        info.psz = c.text;
        EXPECT_EQ(f.list.FindItem(&info, c.start), c.found) << c.flags << " " << c.start;
    }
}

namespace {

int CompareDescending(LPARAM a, LPARAM b, LPARAM)
{
    // A positive result puts a after b, so a larger LPARAM comes first. For a = 3 and b = 5 the
    // result is 2.
    return static_cast<int>(b - a);
}

int CompareLastDigit(LPARAM a, LPARAM b, LPARAM)
{
    // Only the last decimal digit counts. For a = 17 and b = 23 the result is 7 - 3 = 4, so 17
    // goes after 23.
    return static_cast<int>(a % 10) - static_cast<int>(b % 10);
}

// A compare that contradicts itself: it answers from a counter, not from the items.
int CompareInconsistently(LPARAM, LPARAM, LPARAM sort)
{
    // The sort's extra argument carries the address of the caller's counter.
    int& calls = *reinterpret_cast<int*>(sort);
    ++calls;
    // 7919 % 3 is 2, so calls 1, 2 and 3 give 1, 0 and -1, and the cycle repeats with every third
    // call.
    return (calls * 7919) % 3 - 1;
}

// The compare gets no list argument, so it reaches the list through this pointer, which the test
// sets before the sort and clears after it.
CListCtrl* g_pSortedList = nullptr;

int CompareDeletingItems(LPARAM a, LPARAM b, LPARAM)
{
    if (g_pSortedList->GetItemCount() > 2)
        g_pSortedList->DeleteItem(0);
    return static_cast<int>(a - b);
}

} // namespace

TEST(ListStoreTest, SortingIsStableAndSafeWithAnyCompare)
{
    ListFixture<> f;
    f.Columns({ 80 });
    // LPARAMs 0..29; the compare looks at the last digit only, so equal keys keep their order.
    for (int i = 0; i < 30; ++i)
        f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, (u"x" + testui::U16(i)).c_str(), 0, 0, 0, (i * 7) % 30);
    f.list.SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Item 5 was inserted with (5 * 7) % 30 = 5. Because 7 and 30 share no factor, the LPARAMs 0
    // to 29 each appear exactly once.
    DWORD_PTR focusData = f.list.GetItemData(5);
    ASSERT_TRUE(f.list.SortItems(&CompareLastDigit, 0));
    std::vector<DWORD_PTR> data;
    for (int i = 0; i < 30; ++i)
        data.push_back(f.list.GetItemData(i));
    for (int i = 1; i < 30; ++i) {
        ASSERT_LE(data[i - 1] % 10, data[i] % 10);
        if (data[i - 1] % 10 == data[i] % 10) {
            // Same key: the order of insertion.
            auto before = [&](DWORD_PTR d) {
                for (int k = 0; k < 30; ++k)
                    if (static_cast<DWORD_PTR>((k * 7) % 30) == d)
                        return k;
                return -1;
            };
            EXPECT_LT(before(data[i - 1]), before(data[i]));
        }
    }
    // Selection and focus went with the item.
    int focus = f.list.GetNextItem(-1, LVNI_FOCUSED);
    ASSERT_GE(focus, 0);
    EXPECT_EQ(f.list.GetItemData(focus), focusData);
    // Only the focused item is selected, so the selection moved with that one item during the
    // sort.
    EXPECT_EQ(f.Selected(), std::vector<int> { focus });

    // An inconsistent compare leaves every item in the list exactly once.
    int calls = 0;
    ASSERT_TRUE(f.list.SortItems(&CompareInconsistently, reinterpret_cast<DWORD_PTR>(&calls)));
    EXPECT_GT(calls, 0);
    std::vector<DWORD_PTR> after;
    for (int i = 0; i < f.list.GetItemCount(); ++i)
        after.push_back(f.list.GetItemData(i));
    std::sort(after.begin(), after.end());
    std::vector<DWORD_PTR> all(30);
    std::iota(all.begin(), all.end(), 0);
    // Sorted, the data must be 0 to 29 once each, which rules out any item lost or doubled by the
    // self-contradicting compare.
    EXPECT_EQ(after, all);

    // A compare that changes the list stops the sort; nothing moves.
    g_pSortedList = &f.list;
    std::vector<CString> texts;
    EXPECT_FALSE(f.list.SortItems(&CompareDeletingItems, 0));
    // Items deleted inside the compare stay deleted, even though the sort reports failure.
    EXPECT_LT(f.list.GetItemCount(), 30);
    g_pSortedList = nullptr;
}

TEST(ListStoreTest, StateChangesAreAnnouncedAndCanBeRefused)
{
    ListFixture<> f;
    f.Columns({ 80 });
    f.Items(3);
    // The notes raised by Items(3) are cleared, so only this change is counted.
    f.parent.m_notes.clear();
    f.list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto changed = f.parent.NotesOf(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(changed[0].oldState, 0u);
    // Item 1 was inserted with LPARAM 100 + 1.
    EXPECT_EQ(changed[0].lParam, 101);

    // The focus moves: the old item loses it first.
    f.parent.m_notes.clear();
    f.list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    changed = f.parent.NotesOf(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 1);
    // The first note is item 1 losing the focus while keeping its selection.
    EXPECT_EQ(changed[0].newState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changed[1].item, 2);

    // A parent that refuses keeps the state.
    f.parent.m_answer = [](NMHDR* h) { return h->code == LVN_ITEMCHANGING ? 1 : 0; };
    EXPECT_FALSE(f.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(f.list.GetItemState(0, LVIS_SELECTED), 0u);
    // Only item 1, selected earlier, is still selected.
    EXPECT_EQ(f.list.GetSelectedCount(), 1u);
    f.parent.m_answer = nullptr;

    // Item -1 is every item.
    f.list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(f.list.GetSelectedCount(), 3u);
    POSITION pos = f.list.GetFirstSelectedItemPosition();
    std::vector<int> walked;
    while (pos)
        walked.push_back(f.list.GetNextSelectedItem(pos));
    // The position walk visits the selected items in index order.
    EXPECT_EQ(walked, (std::vector<int> { 0, 1, 2 }));
}

TEST(ListStoreTest, SingleSelectionKeepsOneAndDeletionsAreAnnounced)
{
    ListFixture<> f(LVS_REPORT | LVS_SINGLESEL);
    f.Columns({ 80 });
    f.Items(4);
    f.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // With LVS_SINGLESEL, selecting item 2 drops item 0.
    EXPECT_EQ(f.Selected(), std::vector<int> { 2 });

    f.parent.m_notes.clear();
    EXPECT_TRUE(f.list.DeleteItem(1));
    EXPECT_FALSE(f.list.DeleteItem(9));
    auto deleted = f.parent.NotesOf(LVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].lParam, 101);
    // Deleting item 1 shifts the selected item 2 down to index 1.
    EXPECT_EQ(f.Selected(), std::vector<int> { 1 });

    f.parent.m_notes.clear();
    EXPECT_TRUE(f.list.DeleteAllItems());
    EXPECT_EQ(
        f.parent.Codes(), (std::vector<UINT> { LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM }));
    // A parent that takes the whole deletion hears of no single item.
    f.Items(2);
    f.parent.m_notes.clear();
    f.parent.m_answer = [](NMHDR* h) { return h->code == LVN_DELETEALLITEMS ? 1 : 0; };
    EXPECT_TRUE(f.list.DeleteAllItems());
    // Answering 1 to LVN_DELETEALLITEMS suppresses the per-item notes, yet the items and the
    // selection still go.
    EXPECT_EQ(f.parent.Codes(), std::vector<UINT> { LVN_DELETEALLITEMS });
    EXPECT_EQ(f.list.GetItemCount(), 0);
    EXPECT_EQ(f.list.GetSelectedCount(), 0u);
}

TEST(ListStoreTest, OwnerDataKeepsOnlyCountAndStates)
{
    ListFixture<> f(LVS_REPORT | LVS_OWNERDATA);
    f.Columns({ 80, 80 });
    // With LVS_OWNERDATA, items cannot be inserted; only a count is set.
    EXPECT_EQ(f.list.InsertItem(0, u"x"), -1);
    f.list.SetItemCount(1000);
    EXPECT_EQ(f.list.GetItemCount(), 1000);
    // No text is kept, so every cell is asked of the parent, even in the last row.
    EXPECT_EQ(f.list.GetItemText(999, 1), CString(u"r999c1"));
    f.list.SetItemState(500, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 500);
}

TEST(ListStoreTest, TheSelectionIsFoundAfterEveryChangeOfTheItems)
{
    // After each step, the search for the selected items from every start agrees with the items'
    // states, read one by one.
    using Step = std::function<void(CListCtrl&)>;
    const struct {
        const char* what;
        Step step;
    } steps[] = {
        { "one selected",
            [](CListCtrl& l) { l.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); } },
        { "another selected", [](CListCtrl& l) { l.SetItemState(6, LVIS_SELECTED, LVIS_SELECTED); } },
        { "an item inserted above",
            [](CListCtrl& l) { l.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, u"new", 0, 0, 0, 99); } },
        { "an item inserted selected",
            [](CListCtrl& l) {
                // The item goes in with LVIS_SELECTED both as its state and as its state mask, so
                // it arrives selected.
                l.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 2, u"sel", LVIS_SELECTED, LVIS_SELECTED, 0, 98);
            } },
        { "an item deleted above", [](CListCtrl& l) { l.DeleteItem(0); } },
        { "the items sorted the other way", [](CListCtrl& l) { l.SortItems(&CompareDescending, 0); } },
        { "the selected item deleted", [](CListCtrl& l) { l.DeleteItem(l.GetNextItem(-1, LVNI_SELECTED)); } },
        { "the selection cleared", [](CListCtrl& l) { l.SetItemState(-1, 0, LVIS_SELECTED); } },
        { "every item selected", [](CListCtrl& l) { l.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED); } },
        { "all but one cleared",
            [](CListCtrl& l) {
                // Index 4 keeps whatever selection it has; every other item is cleared one by one.
                for (int i = 0; i < l.GetItemCount(); ++i)
                    if (i != 4)
                        l.SetItemState(i, 0, LVIS_SELECTED);
            } },
        { "the last item deleted", [](CListCtrl& l) { l.DeleteItem(l.GetItemCount() - 1); } },
        { "all deleted and filled again",
            [](CListCtrl& l) {
                l.DeleteAllItems();
                for (int i = 0; i < 5; ++i)
                    l.InsertItem(LVIF_TEXT | LVIF_PARAM, i, u"again", 0, 0, 0, 200 + i);
                l.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            } },
    };
    // The same steps run against a fresh ten-item list in each selection style.
    for (DWORD style : { DWORD(LVS_REPORT | LVS_SINGLESEL), DWORD(LVS_REPORT) }) {
        SCOPED_TRACE(style & LVS_SINGLESEL ? "single selection" : "many selected");
        ListFixture<> f(style);
        f.Columns({ 80 });
        f.Items(10);
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            s.step(f.list);
            const int nCount = f.list.GetItemCount();
            // With both flags, an item matches only when both bits are set, since its masked state
            // must equal the whole of wanted.
            for (UINT wanted : { UINT(LVNI_SELECTED), UINT(LVNI_SELECTED | LVNI_FOCUSED) }) {
                for (int nStart = -1; nStart < nCount; ++nStart) {
                    int nExpected = -1;
                    // The expected result is the first index after nStart whose state holds all
                    // the wanted bits, or -1 if there is none.
                    for (int i = nStart + 1; i < nCount && nExpected < 0; ++i)
                        if (f.list.GetItemState(i, wanted) == wanted)
                            nExpected = i;
                    ASSERT_EQ(f.list.GetNextItem(nStart, wanted), nExpected) << nStart << " " << wanted;
                }
            }
        }
    }

    // A list that keeps only its count and states: the selected item cut off by a smaller count.
    ListFixture<> owner(LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL);
    owner.Columns({ 80 });
    owner.list.SetItemCount(1000);
    owner.list.SetItemState(700, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(owner.list.GetNextItem(-1, LVNI_SELECTED), 700);
    // The search starts after item 700, so nothing is found from there.
    EXPECT_EQ(owner.list.GetNextItem(700, LVNI_SELECTED), -1);
    owner.list.SetItemCount(500);
    // Shrinking the count to 500 cuts off item 700, so no selection is found any longer.
    EXPECT_EQ(owner.list.GetNextItem(-1, LVNI_SELECTED), -1);
    owner.list.SetItemState(20, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(owner.list.GetNextItem(-1, LVNI_SELECTED), 20);
}

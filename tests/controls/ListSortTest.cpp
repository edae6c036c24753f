// Sorting a record overview by header clicks: ascending, then descending, with the header's arrow
// and the tinted column; natural order with case ignored; a typed key deciding over the text; no
// tips while the sort runs. A dialog list keeps its order on a click.
#include "controls/NaturalCompare.h"
#include "platform/ui/RecordingDC.h"
#include "tests/controls/ListBaseFixture.h"
#include "tests/controls/OverviewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace testoverview;

namespace {

std::vector<Record> Records()
{
    // Names in natural order: "A2" < "a9" < "a10" < "b1"; keys: 9 before 10 although "x" > "b".
    return { { u"a10", u"x", 10 }, { u"A2", u"b", 100 }, { u"b1", u"a", 9 }, { u"a9", u"c", 2 } };
}

TEST_F(OverviewTest, HeaderClicksSortAscendingThenDescendingWithArrowAndTint)
{
    CSortOverview* view = Open(Records());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSortValue(), 0);
    EXPECT_EQ(view->GetSelectedColumn(), -1); // colouring on, nothing sorted: no column selected

    ClickHeader(view, 0);
    EXPECT_EQ(Names(view), (std::vector<CString> { u"A2", u"a9", u"a10", u"b1" }));
    EXPECT_EQ(view->GetSortValue(), 1);
    EXPECT_TRUE(HeaderFormat(view, 0) & HDF_SORTUP);
    EXPECT_FALSE(HeaderFormat(view, 0) & HDF_SORTDOWN);
    EXPECT_FALSE(HeaderFormat(view, 1) & (HDF_SORTUP | HDF_SORTDOWN));
    EXPECT_EQ(view->GetSelectedColumn(), 0);
    EXPECT_EQ(view->SortTint(), RGB(247, 247, 247));
    // The tip stayed off while the compares ran.
    ASSERT_FALSE(view->m_tipsEnabledWhileSorting.empty());
    for (bool enabled : view->m_tipsEnabledWhileSorting)
        EXPECT_FALSE(enabled);

    // Drawing: the sort column's cells on the tint, the other on the background.
    CRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = 1;
    dis.hDC = dc.GetSafeHdc();
    view->GetItemRect(1, &dis.rcItem, LVIR_BOUNDS);
    view->DrawItem(&dis);
    const CDrawOp* name = dc.FindText(u"a9");
    const CDrawOp* id = dc.FindText(u"c");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(name->bkColor, RGB(247, 247, 247));
    EXPECT_EQ(id->bkColor, view->GetBkColor());

    ClickHeader(view, 0);
    EXPECT_EQ(Names(view), (std::vector<CString> { u"b1", u"a10", u"a9", u"A2" }));
    EXPECT_EQ(view->GetSortValue(), -1);
    EXPECT_TRUE(HeaderFormat(view, 0) & HDF_SORTDOWN);
    EXPECT_FALSE(HeaderFormat(view, 0) & HDF_SORTUP);

    int column = -1;
    bool descending = false;
    EXPECT_TRUE(view->GetSortColumn(&column, &descending));
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(descending);
}

TEST_F(OverviewTest, ATypedKeySortsNineBeforeTen)
{
    CSortOverview::s_dataBase = 5000000; // item data far apart from the row count
    CSortOverview* view = Open(Records());
    ASSERT_NE(view, nullptr);
    ClickHeader(view, 1);
    // Keys 2, 9, 10, 100: the texts "c", "a", "x", "b" do not decide.
    EXPECT_EQ(Names(view), (std::vector<CString> { u"a9", u"b1", u"a10", u"A2" }));
    EXPECT_TRUE(HeaderFormat(view, 1) & HDF_SORTUP);
    EXPECT_FALSE(HeaderFormat(view, 0) & (HDF_SORTUP | HDF_SORTDOWN));
    EXPECT_EQ(view->GetSelectedColumn(), 1);

    // Sorting by a hidden column's neighbour: hiding the sort column leaves no column tinted.
    view->SortItems(0, false);
    view->ShowColumn(0, false);
    view->SetSortColumn(2); // the Id column, now real column 0
    EXPECT_EQ(view->GetSelectedColumn(), 0);
    view->SetSortColumn(-1); // the hidden Name column
    EXPECT_EQ(view->GetSelectedColumn(), -1);
    view->SortItems(-1, false); // the current column and direction
    view->SetSortColumn(0);
    view->SortItems(-1, false); // unsorted: nothing happens
    view->ShowColumn(0, true);
    EXPECT_EQ(Names(view), (std::vector<CString> { u"b1", u"a10", u"a9", u"A2" }));
}

TEST(ListSortTest, DialogListsDoNotSortOnAClickButSortThroughTheirCells)
{
    testlist::ListFixture<CListCtrlEx> f(LVS_REPORT);
    f.list.InsertColumn(0, CString(u"Name"), 80, false);
    f.parent.m_bAnswerTexts = true;
    const char16_t* names[] = { u"x10", u"X2", u"x1" };
    for (int i = 0; i < 3; ++i)
        f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, names[i], 0, 0, 0, 100 + i);
    f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, 3, LPSTR_TEXTCALLBACK, 0, 0, 0, 103); // asked: "r<n>c0"
    testui::ShowActive(f.parent.GetSafeWidget());
    RECT rc;
    f.list.GetHeaderCtrl()->GetItemRect(0, &rc);
    QWidget* header = static_cast<QHeaderView*>(f.list.GetHeaderCtrl()->GetSafeWidget())->viewport();
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    AfxPumpMessages();
    EXPECT_EQ(testlist::CellText(f.list, 0, 0), u"x10"); // no sort on a click
    EXPECT_EQ(f.list.GetSortValue(), 1); // but the arrow is there
    EXPECT_EQ(f.parent.NotesOf(LVN_COLUMNCLICK).size(), 1u);

    f.parent.m_requests.clear();
    f.list.SortItems(0, false);
    EXPECT_EQ(f.list.GetItemData(0), 103u); // the parent's "r3c0" first
    EXPECT_EQ(testlist::CellText(f.list, 1, 0), u"x1");
    EXPECT_EQ(testlist::CellText(f.list, 2, 0), u"X2");
    EXPECT_EQ(testlist::CellText(f.list, 3, 0), u"x10");
    // The callback cell was asked of the parent with the caller's item data.
    bool asked = false;
    for (const testui::ListNote& n : f.parent.m_requests)
        asked = asked || n.lParam == 103;
    EXPECT_TRUE(asked);
    f.list.SortItems(0, true);
    EXPECT_EQ(f.list.GetItemData(0), 100u); // "x10"
    EXPECT_EQ(f.list.GetItemData(3), 103u);
}

// A dialog list whose parent may change the list while it answers a text request.
class CChangingParent : public testui::CListParent {
public:
    CListCtrlEx* m_pList = nullptr;
    // Runs at the text request with this number (counted from 1).
    int m_nAt = 0;
    std::function<void(CListCtrlEx&)> m_change;
    int m_nSeen = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFO && m_pList && ++m_nSeen == m_nAt && m_change)
            m_change(*m_pList);
        return testui::CListParent::OnNotify(wParam, lParam, pResult);
    }
};

struct DialogList {
    CChangingParent parent;
    CListCtrlEx list;
    // Rows "name <n>" with item data n, in a shuffled order; texts stored or asked of the parent.
    explicit DialogList(int nRows, bool bCallback)
    {
        EXPECT_TRUE(parent.Create(u"parent", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0));
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &parent, 100));
        parent.m_pList = &list;
        list.InsertColumn(0, CString(u"Name"), 80, false);
        for (int i = 0; i < nRows; ++i) {
            const int n = (i * 7) % nRows;
            const std::u16string text = u"name " + testui::U16(n);
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, bCallback ? LPSTR_TEXTCALLBACK : text.c_str(), 0, 0, 0, n);
        }
    }
    std::vector<DWORD_PTR> Data()
    {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemData(i));
        return out;
    }
};

// A parent that deletes or inserts rows while it answers the sort's text requests: the sort
// stops or goes on over what is left, and nothing reads a row that is gone (AddressSanitizer
// watches the memory of the deleted rows).
TEST(ListSortTest, ADialogListSortSurvivesAParentThatChangesTheList)
{
    struct Row {
        const char* what;
        int nAt;
        std::function<void(CListCtrlEx&)> change;
        int nRowsAfter;
    };
    const Row rows[] = {
        { "first request deletes the first row", 1, [](CListCtrlEx& l) { l.DeleteItem(0); }, 11 },
        { "a middle request deletes the last row", 6, [](CListCtrlEx& l) { l.DeleteItem(l.GetItemCount() - 1); }, 11 },
        { "the last request deletes a row", 12, [](CListCtrlEx& l) { l.DeleteItem(3); }, 11 },
        { "a request deletes every row", 4, [](CListCtrlEx& l) { l.DeleteAllItems(); }, 0 },
        { "a request inserts a row", 2,
            [](CListCtrlEx& l) { l.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, LPSTR_TEXTCALLBACK, 0, 0, 0, 99); }, 13 },
        { "a request deletes and inserts a row", 5,
            [](CListCtrlEx& l) {
                l.DeleteItem(2);
                l.InsertItem(LVIF_TEXT | LVIF_PARAM, 2, LPSTR_TEXTCALLBACK, 0, 0, 0, 98);
            },
            12 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DialogList f(12, true);
        f.parent.m_nAt = r.nAt;
        f.parent.m_change = r.change;
        f.list.SortItems(0, false);
        f.parent.m_change = nullptr;
        EXPECT_GE(f.parent.m_nSeen, r.nAt);
        EXPECT_EQ(f.list.GetItemCount(), r.nRowsAfter);
        // Every row left is whole: its data and its text read back.
        for (int i = 0; i < f.list.GetItemCount(); ++i)
            EXPECT_EQ(f.list.GetItemText(i, 0), CString(u"r" + testui::U16(i) + u"c0"));
        // The list sorts as usual afterwards.
        f.list.SortItems(0, true);
        EXPECT_EQ(f.list.GetItemCount(), r.nRowsAfter);
    }
}

// A dialog-list sort asks each row's text once, and orders the rows as a stable sort of the
// same texts in natural order does (rows of equal texts keep their order), both ways.
TEST(ListSortTest, ADialogListSortAsksEachRowOnceAndSortsStably)
{
    for (bool bCallback : { false, true }) {
        SCOPED_TRACE(bCallback ? "texts from the parent" : "stored texts");
        constexpr int kRows = 40;
        DialogList f(kRows, bCallback);
        // Texts with ties and numbers: the parent answers "r<row>c0"; the stored ones repeat.
        std::vector<CString> texts;
        for (int i = 0; i < kRows; ++i) {
            const CString text
                = bCallback ? CString(u"r" + testui::U16(i) + u"c0") : CString(u"Item " + testui::U16((i * 5) % 9));
            if (!bCallback)
                f.list.SetItemText(i, 0, text);
            texts.push_back(text);
        }
        for (bool bDescending : { false, true }) {
            SCOPED_TRACE(bDescending ? "descending" : "ascending");
            std::vector<std::pair<CString, DWORD_PTR>> expected;
            const std::vector<DWORD_PTR> before = f.Data();
            for (int i = 0; i < kRows; ++i)
                expected.push_back({ bCallback ? CString(u"r" + testui::U16(i) + u"c0") : f.list.GetItemText(i, 0),
                    before[static_cast<size_t>(i)] });
            std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                const int n = NaturalCompare(a.first, b.first, true);
                return bDescending ? n > 0 : n < 0;
            });
            f.parent.m_requests.clear();
            f.list.SortItems(0, bDescending);
            EXPECT_EQ(f.parent.m_requests.size(), bCallback ? static_cast<size_t>(kRows) : 0u);
            std::vector<DWORD_PTR> wanted;
            for (const auto& e : expected)
                wanted.push_back(e.second);
            EXPECT_EQ(f.Data(), wanted);
        }
    }
}

// A dialog list sorts by the cells of the clicked column, also when a column beside it is
// hidden and the columns were inserted without ids.
TEST(ListSortTest, ADialogListSortsByItsOwnColumnBesideAHiddenOne)
{
    testlist::ListFixture<CListCtrlEx> f(LVS_REPORT);
    f.Columns({ 60, 60 });
    f.list.SetColumnHideable(1, true);
    f.list.ShowColumn(1, false);
    ASSERT_EQ(f.list.InsertColumn(2, u"C", LVCFMT_LEFT, 60), 2);
    const char16_t* b[] = { u"b1", u"b2", u"b3" };
    const char16_t* c[] = { u"c3", u"c1", u"c2" };
    for (int i = 0; i < 3; ++i) {
        f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, u"a", 0, 0, 0, i);
        f.list.SetItemText(i, 1, b[i]);
        f.list.SetItemText(i, 2, c[i]);
    }
    f.list.SortItems(2, false);
    EXPECT_EQ(testlist::CellText(f.list, 0, 2), u"c1");
    EXPECT_EQ(testlist::CellText(f.list, 1, 2), u"c2");
    EXPECT_EQ(testlist::CellText(f.list, 2, 2), u"c3");
    EXPECT_EQ(f.list.GetItemData(0), 1u);
}

} // namespace

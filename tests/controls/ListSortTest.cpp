// Sorting a record overview by header clicks: ascending, then descending, with the header's arrow
// and the tinted column; natural order with case ignored; a typed key deciding over the text; no
// tips while the sort runs. A dialog list keeps its order on a click.
#include "platform/ui/RecordingDC.h"
#include "tests/controls/ListBaseFixture.h"
#include "tests/controls/OverviewFixture.h"

#include <gtest/gtest.h>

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

} // namespace

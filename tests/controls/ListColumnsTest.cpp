// The column model of CListBase on a real list: logical and real indexes and orders, hidden
// columns answered from their stored copy, the order after a header drag, the sort column
// following inserts and deletes, the header menu and the column state block.
#include "tests/controls/ListBaseFixture.h"

#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>

using namespace testlist;

namespace {

// A list over CListBase with its protected parts reachable.
class CTestList : public CListCtrlEx {
public:
    using CListBase::m_aColumns;
    using CListBase::m_nHideableCount;
    using CListBase::m_nSortColumn;
    std::vector<UINT> m_passedCommands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (CListCtrlEx::OnCommand(wParam, lParam))
            return TRUE;
        m_passedCommands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

struct ColumnsFixture : ListFixture<CTestList> {
    // Columns "A".."" of width 50 + 10 * i, all hideable.
    explicit ColumnsFixture(int nColumns, DWORD style = LVS_REPORT | LVS_OWNERDRAWFIXED)
        : ListFixture<CTestList>(style)
    {
        for (int i = 0; i < nColumns; ++i) {
            const char16_t title[2] = { static_cast<char16_t>(u'A' + i), 0 };
            EXPECT_EQ(list.InsertColumn(100 + i, CString(title), 50 + 10 * i, true), i);
        }
    }
    std::vector<int> Order()
    {
        std::vector<int> order(static_cast<size_t>(list.GetColumnCount()), -9);
        EXPECT_EQ(list.SendMessage(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data())),
            static_cast<LRESULT>(order.size()));
        return order;
    }
    // The control's own order of its real columns.
    std::vector<int> RealOrder()
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        std::vector<int> order(static_cast<size_t>(header->GetItemCount()));
        if (!order.empty())
            header->GetOrderArray(order.data(), static_cast<int>(order.size()));
        return order;
    }
    // The header's items are shown (and clicked) on its viewport.
    QWidget* HeaderViewport() { return static_cast<QHeaderView*>(list.GetHeaderCtrl()->GetSafeWidget())->viewport(); }
    // The control's display order given as logical columns: what the screen shows.
    std::vector<int> ScreenOrder()
    {
        std::vector<int> out;
        for (int nReal : RealOrder())
            out.push_back(list.GetLogicalColumn(nReal));
        return out;
    }
    // The logical order with the hidden columns left out: what the screen should show.
    std::vector<int> ShownOrder()
    {
        std::vector<int> out;
        for (int nColumn : Order())
            if (list.m_aColumns[static_cast<size_t>(nColumn)]->bVisible)
                out.push_back(nColumn);
        return out;
    }
    CString RealTitle(int nReal)
    {
        char16_t buf[32] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = 32;
        list.DefWindowProc(LVM_GETCOLUMN, static_cast<WPARAM>(nReal), reinterpret_cast<LPARAM>(&col));
        return buf;
    }
};

TEST(ListColumnsTest, TranslationsFollowHiddenColumns)
{
    ColumnsFixture f(5);
    // Logical orders 0..4; hide B (1) and D (3), then move E to display position 0.
    f.list.ShowColumn(1, false);
    f.list.ShowColumn(3, false);
    LVCOLUMN col;
    col.mask = LVCF_ORDER;
    col.iOrder = 0;
    ASSERT_TRUE(f.list.SendMessage(LVM_SETCOLUMN, 4, reinterpret_cast<LPARAM>(&col)));
    // Logical orders now: E0 A1 B2 C3 D4; shown A, C, E at real 0, 1, 2.
    struct Row {
        int n;
        int real, logical, realOrder, logicalOrder;
    };
    const Row rows[] = {
        { -1, 0, -1, 0, -1 },
        { 0, 0, 0, 0, 0 },
        { 1, 1, 2, 1, 1 },
        { 2, 1, 4, 2, 3 },
        { 3, 2, -1, 2, -1 },
        { 4, 2, -1, 3, -1 },
        { 5, 3, -1, 3, -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(f.list.GetRealColumn(r.n), r.real);
        EXPECT_EQ(f.list.GetLogicalColumn(r.n), r.logical);
        EXPECT_EQ(f.list.GetRealOrder(r.n), r.realOrder);
        EXPECT_EQ(f.list.GetLogicalOrder(r.n), r.logicalOrder);
    }
    EXPECT_EQ(f.Order(), (std::vector<int> { 4, 0, 1, 2, 3 }));
    // The control shows E first too.
    EXPECT_EQ(f.RealOrder(), (std::vector<int> { 2, 0, 1 }));
}

TEST(ListColumnsTest, InsertAtCountAppendsAndBeyondFails)
{
    struct Row {
        int nAt;
        int nExpected;
    };
    const Row rows[] = { { 3, 3 }, { 4, -1 }, { -1, -1 }, { 0, 0 }, { 1, 1 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nAt);
        ColumnsFixture f(3);
        EXPECT_EQ(f.list.InsertColumn(r.nAt, u"New", LVCFMT_LEFT, 40), r.nExpected);
        EXPECT_EQ(f.list.GetColumnCount(), r.nExpected < 0 ? 3 : 4);
        if (r.nExpected >= 0) {
            EXPECT_EQ(f.RealTitle(r.nExpected), CString(u"New"));
            // The new column takes its own display position; the others move right.
            std::vector<int> order = f.Order();
            EXPECT_EQ(order[static_cast<size_t>(r.nExpected)], r.nExpected);
        }
    }
}

TEST(ListColumnsTest, HiddenColumnIsAnsweredFromItsStoredCopy)
{
    ColumnsFixture f(4);
    LVCOLUMN fmt;
    fmt.mask = LVCF_FMT;
    fmt.fmt = LVCFMT_RIGHT;
    ASSERT_TRUE(f.list.SendMessage(LVM_SETCOLUMN, 2, reinterpret_cast<LPARAM>(&fmt)));
    f.list.SetColumnWidth(2, 77);
    f.list.ShowColumn(2, false);

    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(f.RealTitle(2), CString(u"D"));
    char16_t buf[3] = { u'x', u'x', u'x' };
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_ORDER | LVCF_SUBITEM;
    col.pszText = buf;
    col.cchTextMax = 3;
    ASSERT_TRUE(f.list.GetColumn(2, &col));
    EXPECT_EQ(CString(buf), CString(u"C"));
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(col.cx, 77);
    EXPECT_EQ(col.iOrder, 2);
    EXPECT_EQ(col.iSubItem, 2);
    EXPECT_EQ(f.list.GetColumnWidth(2), 0);
    EXPECT_EQ(f.list.GetColumnWidthEx(2), 77);
    // A width set while hidden is remembered, not given to the control.
    EXPECT_TRUE(f.list.SetColumnWidth(2, 81));
    EXPECT_EQ(f.list.GetColumnWidth(3), 80);
    EXPECT_FALSE(f.list.GetColumn(4, &col));

    f.list.ShowColumn(2, true);
    EXPECT_EQ(f.list.GetColumnWidth(2), 81);
    EXPECT_EQ(f.RealTitle(2), CString(u"C"));
    EXPECT_EQ(f.RealOrder(), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST(ListColumnsTest, HeaderDragWithHiddenColumnsKeepsTheirPlaces)
{
    ColumnsFixture f(4);
    f.list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    f.list.ShowColumn(1, false);
    // Shown: A (0..50), C (50..120), D (120..200). Drag A behind D.
    testui::ShowActive(f.parent.GetSafeWidget());
    QWidget* header = f.HeaderViewport();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    for (int x = 25; x <= 190; x += 5)
        QTest::mouseMove(header, QPoint(x, 10));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(190, 10));
    AfxPumpMessages();
    ASSERT_EQ(f.RealOrder(), (std::vector<int> { 1, 2, 0 }));
    // B keeps its remembered place before C.
    EXPECT_EQ(f.Order(), (std::vector<int> { 1, 2, 3, 0 }));
    f.list.ShowColumn(1, true);
    EXPECT_EQ(f.RealOrder(), (std::vector<int> { 1, 2, 3, 0 }));
}

TEST(ListColumnsTest, SetColumnOrderArrayInLogicalTerms)
{
    ColumnsFixture f(4);
    f.list.ShowColumn(2, false);
    int order[] = { 3, 2, 0, 1 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(4, order));
    EXPECT_EQ(f.Order(), (std::vector<int> { 3, 2, 0, 1 }));
    EXPECT_EQ(f.RealOrder(), (std::vector<int> { 2, 0, 1 }));
    int bad[] = { 0, 7, 1, 2 };
    EXPECT_FALSE(f.list.SetColumnOrderArray(4, bad));
    EXPECT_EQ(f.Order(), (std::vector<int> { 3, 2, 0, 1 }));
}

// A column moved with LVM_SETCOLUMN lands where the logical order puts it, also when hidden
// columns lie on the way; the screen and the order array agree, before and after the hidden
// columns are shown again.
TEST(ListColumnsTest, MovingAColumnPastHiddenOnesAgreesWithTheScreen)
{
    struct Row {
        std::vector<int> hidden;
        int nColumn;
        int nOrder;
        std::vector<int> expected; // logical order afterwards
    };
    const Row rows[] = {
        { { 2 }, 0, 2, { 1, 2, 0, 3 } }, // rightwards onto a hidden column
        { { 3 }, 0, 3, { 1, 2, 3, 0 } }, // onto the last position, hidden
        { { 1, 2 }, 0, 2, { 1, 2, 0, 3 } }, // past two hidden columns
        { { 1 }, 0, 1, { 1, 0, 2, 3 } }, // one place right, onto a hidden column
        { { 2 }, 1, 3, { 0, 2, 3, 1 } }, // past a hidden column
        { { 1 }, 3, 1, { 0, 3, 1, 2 } }, // leftwards onto a hidden column
        { { 0 }, 3, 0, { 3, 0, 1, 2 } }, // leftwards to the front, hidden
        { {}, 0, 3, { 1, 2, 3, 0 } }, // nothing hidden
        { { 2 }, 2, 0, { 2, 0, 1, 3 } }, // a hidden column moved
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.hidden) + " move " + std::to_string(r.nColumn) + " to "
            + std::to_string(r.nOrder));
        ColumnsFixture f(4);
        for (int nColumn : r.hidden)
            f.list.ShowColumn(nColumn, false);
        LVCOLUMN col;
        col.mask = LVCF_ORDER;
        col.iOrder = r.nOrder;
        ASSERT_TRUE(f.list.SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(r.nColumn), reinterpret_cast<LPARAM>(&col)));
        EXPECT_EQ(f.Order(), r.expected);
        EXPECT_EQ(f.ScreenOrder(), f.ShownOrder());
        for (int nColumn : r.hidden)
            f.list.ShowColumn(nColumn, true);
        EXPECT_EQ(f.Order(), r.expected);
        EXPECT_EQ(f.ScreenOrder(), r.expected);
    }
}

// A column inserted without a display position takes the one of its logical index, beside
// reordered and hidden columns; one inserted without an id has its logical index as id.
TEST(ListColumnsTest, AColumnInsertedAmongReorderedAndHiddenOnesTakesItsLogicalPlace)
{
    struct Row {
        std::vector<int> order; // set first, logical columns by display position
        int nHidden;
        int nAt;
        int nOrder; // -1: inserted without LVCF_ORDER
        std::vector<int> expected;
    };
    const Row rows[] = {
        { { 2, 0, 1 }, 0, 1, -1, { 3, 1, 0, 2 } },
        { { 2, 0, 1 }, 1, 1, -1, { 3, 1, 0, 2 } },
        { { 1, 2, 0 }, 0, 2, -1, { 1, 3, 2, 0 } },
        { { 1, 2, 0 }, 2, 0, -1, { 0, 2, 3, 1 } },
        { { 0, 1, 2 }, 0, 1, -1, { 0, 1, 2, 3 } },
        { { 2, 0, 1 }, 0, 3, -1, { 2, 0, 1, 3 } },
        { { 2, 0, 1 }, 0, 1, 0, { 1, 3, 0, 2 } },
        { { 2, 0, 1 }, 1, 3, 1, { 2, 3, 0, 1 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.order) + " hide " + std::to_string(r.nHidden) + " insert at "
            + std::to_string(r.nAt) + " order " + std::to_string(r.nOrder));
        ColumnsFixture f(3);
        ASSERT_TRUE(f.list.SetColumnOrderArray(3, const_cast<int*>(r.order.data())));
        f.list.ShowColumn(r.nHidden, false);
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH | (r.nOrder >= 0 ? LVCF_ORDER : 0);
        col.pszText = const_cast<char16_t*>(u"N");
        col.cx = 30;
        col.iOrder = r.nOrder;
        ASSERT_EQ(f.list.InsertColumn(r.nAt, &col), r.nAt);
        EXPECT_EQ(f.list.GetColumnId(r.nAt), r.nAt);
        EXPECT_EQ(f.Order(), r.expected);
        EXPECT_EQ(f.ScreenOrder(), f.ShownOrder());
        const int nHiddenNow = r.nHidden >= r.nAt ? r.nHidden + 1 : r.nHidden;
        f.list.ShowColumn(nHiddenNow, true);
        EXPECT_EQ(f.ScreenOrder(), r.expected);
    }
}

// Whatever width or sort a caller asks for, the arrangement saved afterwards restores, and a
// hidden column never reports a negative width.
TEST(ListColumnsTest, ASavedStateAlwaysRestores)
{
    struct Row {
        const char* what;
        std::function<void(ColumnsFixture&)> act;
    };
    const Row rows[] = {
        { "auto-size a hidden column",
            [](ColumnsFixture& f) { EXPECT_TRUE(f.list.SetColumnWidth(1, LVSCW_AUTOSIZE)); } },
        { "auto-size a hidden column with its title",
            [](ColumnsFixture& f) { EXPECT_TRUE(f.list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER)); } },
        { "a negative width", [](ColumnsFixture& f) { f.list.SetColumnWidth(1, -7); } },
        { "auto-size through SetColumnWidthEx", [](ColumnsFixture& f) { f.list.SetColumnWidthEx(1, LVSCW_AUTOSIZE); } },
        { "a disabled column",
            [](ColumnsFixture& f) {
                f.list.ShowColumn(1, true);
                f.list.EnableColumn(1, false);
                f.list.SetColumnWidthEx(1, LVSCW_AUTOSIZE_USEHEADER);
            } },
        { "sort by a column beyond the columns", [](ColumnsFixture& f) { f.list.SortItems(5, false); } },
        { "sort by the column at the count", [](ColumnsFixture& f) { f.list.SortItems(3, true); } },
        { "sort value beyond the columns", [](ColumnsFixture& f) { f.list.SetSortColumn(-6); } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ColumnsFixture f(3);
        f.list.InsertItem(0, u"a rather long text");
        f.list.ShowColumn(1, false);
        r.act(f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(f.list.GetColumnWidthEx(k), 0) << k;
            LVCOLUMN col;
            col.mask = LVCF_WIDTH;
            ASSERT_TRUE(f.list.GetColumn(k, &col));
            EXPECT_GE(col.cx, 0) << k;
        }
        EXPECT_LE(std::abs(f.list.GetSortValue()), 3);
        BYTE* pBlock = nullptr;
        UINT nSize = 0;
        ASSERT_TRUE(f.list.SaveColumnState(&pBlock, &nSize));
        ColumnsFixture g(3);
        EXPECT_TRUE(g.list.RestoreColumnState(pBlock, nSize));
        EXPECT_TRUE(f.list.RestoreColumnState(pBlock, nSize));
        delete[] pBlock;
        EXPECT_EQ(g.Order(), f.Order());
        EXPECT_EQ(g.list.GetSortValue(), f.list.GetSortValue());
    }
}

// An auto-size asked of a hidden column sizes it when it is shown again, as it sizes a shown one.
TEST(ListColumnsTest, AHiddenColumnAutoSizesWhenShown)
{
    for (int nCode : { LVSCW_AUTOSIZE, LVSCW_AUTOSIZE_USEHEADER }) {
        SCOPED_TRACE(nCode);
        ColumnsFixture f(3);
        f.list.InsertItem(0, u"x");
        f.list.SetItemText(0, 1, u"a rather long text in the middle");
        f.list.ShowColumn(1, false);
        EXPECT_TRUE(f.list.SetColumnWidth(1, nCode));
        EXPECT_EQ(f.list.GetColumnWidthEx(1), 60); // the width it had, until it is shown
        f.list.ShowColumn(1, true);
        const int nShownWidth = f.list.GetColumnWidth(1);
        EXPECT_NE(nShownWidth, 60);
        ASSERT_TRUE(f.list.SetColumnWidth(1, nCode));
        EXPECT_EQ(f.list.GetColumnWidth(1), nShownWidth);
        // A width given later while hidden wins over an earlier auto-size.
        f.list.ShowColumn(1, false);
        f.list.SetColumnWidth(1, LVSCW_AUTOSIZE);
        f.list.SetColumnWidth(1, 44);
        f.list.ShowColumn(1, true);
        EXPECT_EQ(f.list.GetColumnWidth(1), 44);
    }
}

TEST(ListColumnsTest, SortColumnFollowsInsertsAndDeletes)
{
    struct Row {
        const char* what;
        int nSortValue;
        bool bInsert;
        int nAt;
        int nExpected;
    };
    const Row rows[] = {
        { "delete the sort column", 2, false, 1, 0 },
        { "delete left of it", -3, false, 0, -2 },
        { "delete right of it", 2, false, 2, 2 },
        { "insert left of it", 2, true, 0, 3 },
        { "insert at it", -2, true, 1, -3 },
        { "insert right of it", 2, true, 3, 2 },
        { "unsorted stays", 0, true, 0, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ColumnsFixture f(3);
        f.list.m_nSortColumn = r.nSortValue;
        if (r.bInsert)
            EXPECT_EQ(f.list.InsertColumn(r.nAt, u"X", LVCFMT_LEFT, 30), r.nAt);
        else
            EXPECT_TRUE(f.list.DeleteColumn(r.nAt));
        EXPECT_EQ(f.list.m_nSortColumn, r.nExpected);
    }
}

TEST(ListColumnsTest, DeletingAHiddenColumnKeepsTheOrdersAPermutation)
{
    ColumnsFixture f(4);
    f.list.ShowColumn(1, false);
    EXPECT_TRUE(f.list.DeleteColumn(1));
    EXPECT_FALSE(f.list.DeleteColumn(3));
    EXPECT_EQ(f.Order(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
}

TEST(ListColumnsTest, HideableRulesAndEnable)
{
    // Column 0 of a list that is not owner-drawn cannot be hidden.
    ColumnsFixture plain(2, LVS_REPORT);
    EXPECT_EQ(plain.list.m_nHideableCount, 1);
    plain.list.ShowColumn(0, false);
    EXPECT_EQ(plain.list.GetHeaderCtrl()->GetItemCount(), 2);

    ColumnsFixture f(3);
    EXPECT_EQ(f.list.m_nHideableCount, 3);
    f.list.ShowColumn(1, false);
    // Made not hideable, a hidden column comes back.
    f.list.SetColumnHideable(1, false);
    EXPECT_EQ(f.list.m_nHideableCount, 2);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
    f.list.ShowColumn(1, false);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);

    // A disabled column leaves the control and remembers that it was visible.
    f.list.EnableColumn(2, false);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 2);
    f.list.ShowColumn(2, false);
    f.list.EnableColumn(2, true);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(f.list.GetColumnWidth(2), 70);
}

// The header menu as the user sees it: its entries (title, enabled, ticked) and a chosen one.
struct MenuEntry {
    QString text;
    bool enabled;
    bool checked;
    bool operator==(const MenuEntry& o) const
    {
        return text == o.text && enabled == o.enabled && checked == o.checked;
    }
};

void PrintTo(const MenuEntry& e, std::ostream* os)
{
    *os << e.text.toStdString() << (e.enabled ? "" : " (greyed)") << (e.checked ? " (ticked)" : "");
}

std::vector<MenuEntry> OpenHeaderMenu(ColumnsFixture& f, int nChoose = -1, QPoint at = QPoint(5, 5))
{
    std::vector<MenuEntry> entries;
    bool opened = false;
    CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT) {
        opened = true;
        const QList<QAction*> actions = menu->actions();
        for (QAction* a : actions)
            entries.push_back({ a->text(), a->isEnabled(), a->isChecked() });
        if (nChoose >= 0 && nChoose < actions.size())
            QTimer::singleShot(0, menu, [menu, a = actions[nChoose]] {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        else
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
    });
    QWidget* header = f.HeaderViewport();
    QTest::mouseClick(header, Qt::RightButton, Qt::NoModifier, at);
    CMenu::SetTrackHook(nullptr);
    AfxPumpMessages();
    if (!opened)
        entries.push_back({ QStringLiteral("<no menu>"), false, false });
    return entries;
}

TEST(ListColumnsTest, HeaderMenuListsEnabledTitledColumns)
{
    ColumnsFixture f(4);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetColumnHideable(0, false);
    f.list.ShowColumn(2, false);
    f.list.EnableColumn(3, false);
    LVCOLUMN untitled;
    untitled.mask = LVCF_TEXT;
    untitled.pszText = const_cast<char16_t*>(u"");
    f.list.InsertColumn(4, &untitled);
    f.list.SetColumnHideable(4, true);
    const std::vector<MenuEntry> expected = {
        { "A", false, true },
        { "B", true, true },
        { "C", true, false },
    };
    EXPECT_EQ(OpenHeaderMenu(f), expected);

    // Choosing C shows it again; choosing B hides it.
    OpenHeaderMenu(f, 2);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 4);
    OpenHeaderMenu(f, 1);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(f.RealTitle(1), CString(u"C"));
}

TEST(ListColumnsTest, NoHeaderMenuWithoutHideableColumns)
{
    ColumnsFixture f(2);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetColumnHideable(0, false);
    f.list.SetColumnHideable(1, false);
    EXPECT_EQ(OpenHeaderMenu(f), (std::vector<MenuEntry> { { "<no menu>", false, false } }));
    // A right click in the list goes on to the parent.
    QTest::mouseClick(f.Viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(f.parent.m_contextFrom, std::vector<CWnd*> { &f.list });
}

TEST(ListColumnsTest, ColumnZeroIsChosenFromTheMenuToo)
{
    ColumnsFixture f(2);
    testui::ShowActive(f.parent.GetSafeWidget());
    OpenHeaderMenu(f, 0);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(f.RealTitle(0), CString(u"B"));
}

TEST(ListColumnsTest, EveryColumnHiddenLeavesTheHeaderMenuReachable)
{
    ColumnsFixture f(2);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.ShowColumn(0, false);
    f.list.ShowColumn(1, false);
    ASSERT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 0);
    QWidget* header = f.list.GetHeaderCtrl()->GetSafeWidget();
    EXPECT_TRUE(header->isVisible());
    EXPECT_GT(header->height(), 0);
    const std::vector<MenuEntry> expected = { { "A", true, false }, { "B", true, false } };
    EXPECT_EQ(OpenHeaderMenu(f, 1, QPoint(100, 5)), expected);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 1);
}

TEST(ListColumnsTest, OtherCommandsArePassedOn)
{
    ColumnsFixture f(2);
    f.list.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 1);
    f.list.SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
    f.list.SendMessage(WM_COMMAND, MAKEWPARAM(0, 1), 0);
    EXPECT_EQ(f.list.m_passedCommands, (std::vector<UINT> { 2, 0 }));
}

// The block of a known list: 3 columns, sorted descending by column 1, column 2 hidden.
std::vector<BYTE> KnownBlock()
{
    return {
        3, 0, 0, 0, // count
        0xFE, 0xFF, 0xFF, 0xFF, // sort value -2
        1, 50, 0, 0, 0, 2, 0, 0, 0, // A: shown, 50 wide, order 2
        1, 60, 0, 0, 0, 0, 0, 0, 0, // B: shown, 60, order 0
        0, 70, 0, 0, 0, 1, 0, 0, 0, // C: hidden, 70, order 1
    };
}

TEST(ListColumnsTest, StateBlockBytes)
{
    ColumnsFixture f(3);
    int order[] = { 1, 2, 0 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(3, order));
    f.list.ShowColumn(2, false);
    f.list.m_nSortColumn = -2;
    BYTE* pBlock = nullptr;
    UINT nSize = 0;
    ASSERT_TRUE(f.list.SaveColumnState(&pBlock, &nSize));
    EXPECT_EQ(std::vector<BYTE>(pBlock, pBlock + nSize), KnownBlock());
    delete[] pBlock;
    EXPECT_FALSE(f.list.SaveColumnState(nullptr, &nSize));

    // A fresh list takes the arrangement.
    ColumnsFixture g(3);
    const std::vector<BYTE> block = KnownBlock();
    ASSERT_TRUE(g.list.RestoreColumnState(block.data(), static_cast<UINT>(block.size())));
    EXPECT_EQ(g.list.m_nSortColumn, -2);
    EXPECT_EQ(g.Order(), (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(g.list.GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(g.RealOrder(), (std::vector<int> { 1, 0 }));
    EXPECT_EQ(g.list.GetColumnWidth(0), 50);
    EXPECT_EQ(g.list.GetColumnWidthEx(2), 70);
    // In the configuration: two hexadecimal digits a byte.
    EXPECT_EQ(CListBase::EncodeColumnState(block.data(), 5), CString(u"03000000FE"));
    std::vector<BYTE> decoded;
    ASSERT_TRUE(CListBase::DecodeColumnState(CListBase::EncodeColumnState(block.data(), 35), decoded));
    EXPECT_EQ(decoded, block);
    EXPECT_FALSE(CListBase::DecodeColumnState(u"0G", decoded));
    EXPECT_FALSE(CListBase::DecodeColumnState(u"012", decoded));
}

TEST(ListColumnsTest, StateBlockRefusalsChangeNothing)
{
    struct Row {
        const char* what;
        size_t nOffset; // byte changed (or the size cut)
        BYTE value;
        bool bCut;
        BOOL expected;
    };
    const Row rows[] = {
        { "wrong size", 20, 0, true, TRUE },
        { "wrong count", 0, 4, false, TRUE },
        { "sort beyond the count", 4, 4, false, FALSE },
        { "sort below minus the count", 4, 0xFB, false, FALSE },
        { "visibility 2", 8, 2, false, FALSE },
        { "negative width", 12, 0x80, false, FALSE },
        { "order beyond the count", 13, 3, false, FALSE },
        { "order twice", 22, 2, false, FALSE },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ColumnsFixture f(3);
        std::vector<BYTE> block = KnownBlock();
        if (r.bCut)
            block.resize(r.nOffset);
        else
            block[r.nOffset] = r.value;
        EXPECT_EQ(f.list.RestoreColumnState(block.data(), static_cast<UINT>(block.size())), r.expected);
        EXPECT_EQ(f.list.m_nSortColumn, 0);
        EXPECT_EQ(f.Order(), (std::vector<int> { 0, 1, 2 }));
        EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
        EXPECT_EQ(f.list.GetColumnWidth(0), 50);
    }
}

} // namespace

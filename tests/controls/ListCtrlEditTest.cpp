// The editable grid and its parent protocol driven as a user drives it: double clicks, Tab,
// Shift+Tab, Up, Down and Delete, with a parent that allows, refuses and writes cells itself.
#include "controls/ListCtrlEdit.h"
#include "controls/InPlaceEdit.h"
#include "platform/ui/ListMetrics.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// Stands in for the grid's parent window: each list notification is recorded and answered with a
// default, and then the test's hook, if set, may change the answer.
class CGridParent : public CWnd {
public:
    // Every cell the list asked about, in the order asked, recorded before m_onQuery runs.
    std::vector<Cell> m_queries;
    // Copies of each end-of-edit info, taken after m_onEnd ran, so accept and setText show what
    // the hook left in them.
    std::vector<LCE_ENDEDIT_INFO> m_ends;
    std::vector<int> m_deleteQueries;
    std::vector<CString> m_changes;
    // An empty hook leaves the default answer (allow = true) in place.
    std::function<void(LCE_QUERYEDIT_INFO&)> m_onQuery;
    std::function<void(LCE_ENDEDIT_INFO&)> m_onEnd;
    std::function<void(LCE_QUERYDELETE_INFO&)> m_onDelete;
    // Counts NM_DBLCLK notifications that reach the parent; a double click that opens an editor is
    // expected to leave it at zero.
    int m_dblClicks = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // For WM_NOTIFY, lParam points at the NMHDR that starts every notification.
        if (reinterpret_cast<NMHDR*>(lParam)->code == NM_DBLCLK)
            ++m_dblClicks;
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    // The list's own messages carry a pointer to their info structure in wParam.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_LCE_QUERYEDIT: {
            auto* info = reinterpret_cast<LCE_QUERYEDIT_INFO*>(wParam);
            // lParam is the sender's control id, and 100 is the id Grid gives the list.
            EXPECT_EQ(lParam, 100);
            m_queries.push_back({ info->item, info->subItem });
            // Allow is set before the hook runs, so a hook that refuses only some cells need not
            // allow the others.
            info->allow = true;
            if (m_onQuery)
                m_onQuery(*info);
            return 0;
        }
        case WM_LCE_ENDEDIT: {
            auto* info = reinterpret_cast<LCE_ENDEDIT_INFO*>(wParam);
            // The hook runs before the copy is taken, so a refusal or setText = false it makes is
            // what m_ends records.
            if (m_onEnd)
                m_onEnd(*info);
            m_ends.push_back(*info);
            return 0;
        }
        case WM_LCE_QUERYDELETE: {
            auto* info = reinterpret_cast<LCE_QUERYDELETE_INFO*>(wParam);
            // The row index as the list passes it, which shifts as earlier rows are deleted.
            m_deleteQueries.push_back(info->item);
            info->allow = true;
            if (m_onDelete)
                m_onDelete(*info);
            return 0;
        }
        case WM_LCE_EDITCHANGE:
            // Each change notification records the editor's text at that moment, so the last entry
            // is the full typed text.
            m_changes.push_back(reinterpret_cast<LCE_EDITSTATE*>(wParam)->currentText);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// Pixel sizes shared by the fixed metrics and CellPoint.
constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;
// The same width is given to every inserted column, so CellPoint can find column c at c * 60.
constexpr int kColumnWidth = 60;

// A grid of rows x 3 columns (cells "r<row>c<column>") with trigger 1, in an active window.
struct Grid {
    // Declared before the list, so the members are destroyed list first and parent second.
    CGridParent parent;
    CListCtrlEdit list { 1 };

    explicit Grid(int rows, DWORD style = 0, int rightAlignedColumn = -1)
    {
        EXPECT_TRUE(parent.Create(u"grid", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0));
        // Id 100 is what WindowProc expects in lParam.
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, RECT { 0, 0, 300, 200 }, &parent, 100));
        // Fixed metrics make the row and header heights exact, so CellPoint lands inside the
        // intended cell.
        list.SetMetrics(std::make_shared<CFixedListMetrics>(6, kRowHeight, kHeaderHeight));
        for (int c = 0; c < 3; ++c) {
            std::u16string title(1, static_cast<char16_t>(u'A' + c));
            // Only the column given as rightAlignedColumn is right-aligned; the default of -1
            // matches none.
            list.InsertColumn(c, title.c_str(), c == rightAlignedColumn ? LVCFMT_RIGHT : LVCFMT_LEFT, kColumnWidth);
        }
        for (int r = 0; r < rows; ++r) {
            // InsertItem sets the label (column 0); SetItemText fills columns 1 and 2.
            list.InsertItem(r, Text(r, 0).c_str());
            for (int c = 1; c < 3; ++c)
                list.SetItemText(r, c, Text(r, c).c_str());
        }
        // The window is activated so that keys sent by testsupport reach the focused list.
        EXPECT_TRUE(testsupport::ActivateWindow(parent.GetSafeWidget()));
        list.SetFocus();
    }
    // An editor still open closes with the list, and goes from the event loop.
    ~Grid()
    {
        list.DestroyWindow();
        QTest::qWait(0);
    }
    static std::u16string Text(int r, int c)
    {
        // One digit each for row and column, so r and c must stay below 10; Text(1, 2) gives
        // "r1c2".
        return u"r" + std::u16string(1, static_cast<char16_t>(u'0' + r)) + u"c"
            + std::u16string(1, static_cast<char16_t>(u'0' + c));
    }
    QWidget* Viewport() { return static_cast<QAbstractScrollArea*>(list.GetSafeWidget())->viewport(); }
    // Points at the middle of a cell in viewport coordinates, with no header height added: for (1,
    // 2), x = 2 * 60 + 30 = 150 and y = 1 * 16 + 8 = 24.
    QPoint CellPoint(int r, int c) { return QPoint(c * kColumnWidth + 30, r * kRowHeight + 8); }
    void DoubleClick(int r, int c) { QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(r, c)); }
    void Click(int r, int c, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, mods, CellPoint(r, c));
    }
    // The cell being edited, or (-1, -1).
    Cell Editing()
    {
        if (!list.IsEditing())
            return { -1, -1 };
        return { list.GetEditState().item, list.GetEditState().subItem };
    }
    QLineEdit* Editor()
    {
        // Null when no edit is open, and also when the editor's widget is not a QLineEdit.
        return list.IsEditing() ? qobject_cast<QLineEdit*>(list.GetEditState().editor->GetSafeWidget()) : nullptr;
    }
    CString CellText(int r, int c) { return list.GetItemText(r, c); }
};

} // namespace

TEST(ListCtrlEditTest, TabShiftTabUpAndDownWalkTheCells)
{
    // Two rows, so walking the cells crosses from one row to the next.
    Grid g(2);
    g.DoubleClick(0, 2);
    ASSERT_EQ(g.Editing(), Cell(0, 2));
    ASSERT_NE(g.Editor(), nullptr);
    EXPECT_EQ(g.Editor()->text(), QStringLiteral("r0c2"));

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Cell then;
    };
    // From (0, 2): Tab wraps to the next row's first cell (1, 0), Shift+Tab comes back, and Down
    // and Up keep the column; the final Tab from (1, 2), the last cell, opens nothing.
    const Step steps[] = {
        { Qt::Key_Tab, Qt::NoModifier, { 1, 0 } }, { Qt::Key_Backtab, Qt::ShiftModifier, { 0, 2 } },
        { Qt::Key_Down, Qt::NoModifier, { 1, 2 } }, { Qt::Key_Up, Qt::NoModifier, { 0, 2 } },
        { Qt::Key_Down, Qt::NoModifier, { 1, 2 } },
        { Qt::Key_Tab, Qt::NoModifier, { -1, -1 } }, // the last cell: closed, nothing opened
    };
    for (const Step& s : steps) {
        testsupport::PressKey(s.key, s.mods);
        // The event loop runs once, so anything the list opens later is open before the check.
        QTest::qWait(0);
        EXPECT_EQ(g.Editing(), s.then) << s.key;
    }
    // With the editor closed, the keyboard focus is back on the list itself.
    EXPECT_EQ(CWnd::GetFocus(), &g.list);
    // Every edit ended unchanged and wrote nothing.
    EXPECT_EQ(g.parent.m_ends.size(), std::size(steps));
    for (const auto& end : g.parent.m_ends)
        EXPECT_EQ(end.newText, end.oldText);

    // Down on the last row closes and opens none.
    g.DoubleClick(1, 1);
    ASSERT_EQ(g.Editing(), Cell(1, 1));
    testsupport::PressKey(Qt::Key_Down);
    EXPECT_EQ(g.Editing(), Cell(-1, -1));
    EXPECT_EQ(CWnd::GetFocus(), &g.list);
}

TEST(ListCtrlEditTest, ARefusedColumnIsSkippedAfterItsQuery)
{
    Grid g(2);
    // Only column 1 is refused; the other cells are allowed.
    g.parent.m_onQuery = [](LCE_QUERYEDIT_INFO& q) { q.allow = q.subItem != 1; };
    // The double click is asked about the refused cell and opens nothing.
    g.DoubleClick(0, 1);
    EXPECT_EQ(g.Editing(), Cell(-1, -1));
    g.DoubleClick(0, 0);
    ASSERT_EQ(g.Editing(), Cell(0, 0));
    // Queries are cleared so that only those raised by Tab are checked.
    g.parent.m_queries.clear();
    testsupport::PressKey(Qt::Key_Tab);
    EXPECT_EQ(g.Editing(), Cell(0, 2));
    // The refused cell was asked, then the next one (asked again as the edit begins).
    ASSERT_GE(g.parent.m_queries.size(), 2u);
    EXPECT_EQ(g.parent.m_queries[0], Cell(0, 1));
    EXPECT_EQ(g.parent.m_queries[1], Cell(0, 2));
    // Escape closes the open editor before the grid is destroyed.
    testsupport::PressKey(Qt::Key_Escape);
}

TEST(ListCtrlEditTest, ARefusedValueReopensTheCellWithTheQueriesText)
{
    Grid g(2);
    // A parent that shows a box (which takes the focus, as a real one does) and refuses.
    CWnd box;
    // The box is created hidden; the refusal shows it only for a moment.
    ASSERT_TRUE(box.Create(u"box", WS_OVERLAPPED, RECT { 50, 50, 150, 100 }, nullptr, 0));
    int refusals = 0;
    // The hook refuses "bad", takes the focus and activation away from the grid as a message box
    // would, and then hands them back.
    g.parent.m_onEnd = [&](LCE_ENDEDIT_INFO& e) {
        if (e.newText == u"bad") {
            ++refusals;
            e.accept = false;
            box.ShowWindow(SW_SHOW);
            box.SetFocus();
            testsupport::ActivateWindow(box.GetSafeWidget());
            box.ShowWindow(SW_HIDE);
            testsupport::ActivateWindow(g.parent.GetSafeWidget());
        }
    };
    g.DoubleClick(1, 1);
    ASSERT_EQ(g.Editing(), Cell(1, 1));
    testsupport::TypeText(QStringLiteral("bad"));
    // Tab ends the edit; the refusal keeps the cell rather than moving on.
    testsupport::PressKey(Qt::Key_Tab);
    // Right after Tab nothing is open, because the cell reopens from the event loop.
    EXPECT_EQ(g.Editing(), Cell(-1, -1));
    QTest::qWait(0);
    ASSERT_EQ(g.Editing(), Cell(1, 1));
    EXPECT_EQ(refusals, 1);
    // The edit state keeps the refused value as startText, while the editor shows the cell's
    // stored text and the cell itself is unchanged.
    EXPECT_EQ(g.list.GetEditState().startText, CString(u"bad"));
    ASSERT_NE(g.Editor(), nullptr);
    EXPECT_EQ(g.Editor()->text(), QStringLiteral("r1c1"));
    EXPECT_EQ(g.CellText(1, 1), CString(u"r1c1"));
    // A second pass of the event loop neither closes nor reopens the cell.
    QTest::qWait(0);
    EXPECT_EQ(g.Editing(), Cell(1, 1));

    // A good value is written.
    testsupport::TypeText(QStringLiteral("good"));
    testsupport::PressKey(Qt::Key_Return);
    EXPECT_EQ(g.CellText(1, 1), CString(u"good"));
    // The old text is still the stored value, since the refused "bad" was never written.
    EXPECT_EQ(g.parent.m_ends.back().oldText, CString(u"r1c1"));
    EXPECT_EQ(g.parent.m_ends.back().newText, CString(u"good"));
}

TEST(ListCtrlEditTest, AParentThatWritesTheCellItselfKeepsItsText)
{
    Grid g(2);
    g.parent.m_onEnd = [&](LCE_ENDEDIT_INFO& e) {
        // setText = false tells the list not to write the new text; the hook writes its own value
        // instead.
        e.setText = false;
        g.list.SetItemText(e.item, e.subItem, u"mine");
    };
    g.DoubleClick(0, 1);
    testsupport::TypeText(QStringLiteral("typed"));
    testsupport::PressKey(Qt::Key_Return);
    EXPECT_EQ(g.CellText(0, 1), CString(u"mine"));
    // The end info still reports what was typed, although the cell holds the parent's text.
    EXPECT_EQ(g.parent.m_ends.back().newText, CString(u"typed"));
    // The text changes were told as they came.
    ASSERT_FALSE(g.parent.m_changes.empty());
    EXPECT_EQ(g.parent.m_changes.back(), CString(u"typed"));
}

TEST(ListCtrlEditTest, DeleteAsksForEachSelectedRowAndRemovesExactlyThose)
{
    Grid g(7);
    // Rows 2 and 5 are selected; the others are not.
    g.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    g.list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    testsupport::PressKey(Qt::Key_Delete);
    // The second query names row 4 rather than 5: once row 2 is gone, old row 5 sits at index 4.
    EXPECT_EQ(g.parent.m_deleteQueries, (std::vector<int> { 2, 4 }));
    std::vector<CString> left;
    for (int r = 0; r < g.list.GetItemCount(); ++r)
        left.push_back(g.CellText(r, 0));
    EXPECT_EQ(left, (std::vector<CString> { u"r0c0", u"r1c0", u"r3c0", u"r4c0", u"r6c0" }));

    // A refused request keeps the row.
    g.parent.m_onDelete = [](LCE_QUERYDELETE_INFO& d) { d.allow = false; };
    g.parent.m_deleteQueries.clear();
    // Item -1 clears the selection of every row before row 1 is selected.
    g.list.SetItemState(-1, 0, LVIS_SELECTED);
    g.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    testsupport::PressKey(Qt::Key_Delete);
    // Row 1 is asked about once and refused, so the count stays at the five left earlier.
    EXPECT_EQ(g.parent.m_deleteQueries, std::vector<int> { 1 });
    EXPECT_EQ(g.list.GetItemCount(), 5);
}

TEST(ListCtrlEditTest, ASingleClickSelectsADoubleClickEditsAndTheListHearsNoDoubleClick)
{
    Grid g(2);
    // A single click only selects the row; no edit query is raised.
    g.Click(1, 2);
    EXPECT_EQ(g.Editing(), Cell(-1, -1));
    EXPECT_EQ(g.list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_TRUE(g.parent.m_queries.empty());
    g.DoubleClick(1, 2);
    EXPECT_EQ(g.Editing(), Cell(1, 2));
    EXPECT_EQ(g.parent.m_dblClicks, 0);
    // A click elsewhere while editing only closes the editor.
    g.Click(0, 0);
    EXPECT_EQ(g.Editing(), Cell(-1, -1));
}

TEST(ListCtrlEditTest, EditorStylesAndRefusedEditorTypes)
{
    // Column 2 is right-aligned, so its editor can be compared with a left-aligned column's.
    Grid g(2, 0, 2);
    CWnd* editor = g.list.BeginCellEdit(0, 2, nullptr);
    ASSERT_NE(editor, nullptr);
    // The editor window gets control id 10.
    EXPECT_EQ(editor->GetDlgCtrlID(), 10);
    // The right-aligned column's editor style differs from column 1's below only by the bit 0x2.
    EXPECT_EQ(editor->GetStyle(), 0x50000082u);
    // The editor has a client edge.
    EXPECT_TRUE(editor->GetExStyle() & WS_EX_CLIENTEDGE);
    testsupport::PressKey(Qt::Key_Escape);
    editor = g.list.BeginCellEdit(0, 1, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetStyle(), 0x50000080u);
    testsupport::PressKey(Qt::Key_Escape);

    // An editor type the grid has not: refused, and nothing of it is left.
    g.parent.m_onQuery = [](LCE_QUERYEDIT_INFO& q) { q.editorType = 9; };
    EXPECT_EQ(g.list.BeginCellEdit(0, 0, nullptr), nullptr);
    EXPECT_FALSE(g.list.IsEditing());
    // Clearing the hook restores the defaults, and the same cell opens again.
    g.parent.m_onQuery = nullptr;
    EXPECT_NE(g.list.BeginCellEdit(0, 0, nullptr), nullptr);
    // A column beyond the model.
    testsupport::PressKey(Qt::Key_Escape);
    // Column 3 lies past the grid's three columns.
    EXPECT_EQ(g.list.BeginCellEdit(0, 3, nullptr), nullptr);
    EXPECT_FALSE(g.list.IsEditing());
    // The event loop runs once so that the editors closed above can go.
    QTest::qWait(0);
}

TEST(ListCtrlEditTest, NavigationSkipsHiddenColumnsAndIsNeverAskedAboutThem)
{
    Grid g(2);
    g.list.SetColumnHideable(1, true);
    // The column is hidden, not removed, so the count still includes it.
    g.list.ShowColumn(1, false);
    ASSERT_EQ(g.list.GetColumnCount(), 3);
    ASSERT_NE(g.list.BeginCellEdit(0, 0, nullptr), nullptr);
    g.parent.m_queries.clear();
    // Tab from (0, 0) passes over the hidden column 1 straight to (0, 2).
    testsupport::PressKey(Qt::Key_Tab);
    EXPECT_EQ(g.Editing(), Cell(0, 2));
    // Tab from the row's last shown cell wraps to the next row's first cell.
    testsupport::PressKey(Qt::Key_Tab);
    EXPECT_EQ(g.Editing(), Cell(1, 0));
    testsupport::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g.Editing(), Cell(0, 2));
    // No query was raised about the hidden column during the walk.
    for (const Cell& asked : g.parent.m_queries)
        EXPECT_NE(asked.second, 1);
    // A hidden column cannot be edited directly either.
    testsupport::PressKey(Qt::Key_Escape);
    EXPECT_EQ(g.list.BeginCellEdit(0, 1, nullptr), nullptr);
    EXPECT_FALSE(g.list.IsEditing());
}

// F2 opens the focused row's first cell that the parent lets edit, as Tab would find it.
TEST(ListCtrlEditTest, F2OpensTheFocusedRowsFirstCellThatTheParentLetsEdit)
{
    struct Case {
        const char* what;
        int nFocused; // clicked first; -1: no row focused
        int nRefusedBelow; // the parent refuses the columns below this one
        int nHidden; // a hidden column, or -1
        Cell opened;
    };
    // "every column refused" allows only sub-items of 3 or more, which no cell has, so F2 opens
    // nothing.
    const Case cases[] = {
        { "every cell allowed", 1, 0, -1, { 1, 0 } },
        { "the first column refused", 1, 1, -1, { 1, 1 } },
        { "a hidden column passed over", 0, 1, 1, { 0, 2 } },
        { "every column refused", 1, 3, -1, { -1, -1 } },
        { "no focused row", -1, 0, -1, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g(2);
        if (c.nHidden >= 0) {
            g.list.SetColumnHideable(c.nHidden, true);
            g.list.ShowColumn(c.nHidden, false);
        }
        // A click on column 0 makes that row the focused row; with no click, no row is focused.
        if (c.nFocused >= 0)
            g.Click(c.nFocused, 0);
        ASSERT_EQ(g.list.GetNextItem(-1, LVNI_FOCUSED), c.nFocused);
        // The lambda captures the case by reference, and each grid lives only within this loop
        // pass.
        g.parent.m_onQuery = [&](LCE_QUERYEDIT_INFO& q) { q.allow = q.subItem >= c.nRefusedBelow; };
        g.parent.m_queries.clear();
        testsupport::PressKey(Qt::Key_F2);
        EXPECT_EQ(g.Editing(), c.opened);
        // With no hidden column this check cannot fail, since no query names sub-item -1.
        for (const Cell& asked : g.parent.m_queries)
            EXPECT_NE(asked.second, c.nHidden);
        if (c.opened.first < 0)
            continue;
        ASSERT_NE(g.Editor(), nullptr);
        // The opened editor takes the keyboard focus.
        EXPECT_EQ(QApplication::focusWidget(), g.Editor());
        EXPECT_EQ(g.Editor()->text(), QString::fromStdU16String(Grid::Text(c.opened.first, c.opened.second)));
        testsupport::PressKey(Qt::Key_Escape);
        EXPECT_EQ(g.Editing(), Cell(-1, -1));
    }
}

// An open editor is a child of its table for assistive tools, reachable from the table and
// finding its place in it, and the table's focus while it has the keyboard; once closed it is gone.
TEST(ListCtrlEditTest, AnOpenEditorIsAChildOfItsTable)
{
    // The same checks run for each of the three editor types.
    for (int nType : { LCE_EDITOR_EDIT, LCE_EDITOR_DROPLIST, LCE_EDITOR_DATE }) {
        SCOPED_TRACE(nType);
        Grid g(2);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(g.list.GetSafeWidget());
        ASSERT_NE(table, nullptr);
        // The number of accessible children before any editor is open.
        const int nCells = table->childCount();
        g.parent.m_onQuery = [nType](LCE_QUERYEDIT_INFO& q) { q.editorType = nType; };
        g.DoubleClick(1, 1);
        ASSERT_TRUE(g.list.IsEditing());
        QAccessibleInterface* editor
            = QAccessible::queryAccessibleInterface(g.list.GetEditState().editor->GetSafeWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parent(), table);
        // The editor is added after all the cells, so it is child number nCells.
        ASSERT_EQ(table->childCount(), nCells + 1);
        EXPECT_EQ(table->indexOfChild(editor), nCells);
        EXPECT_EQ(table->child(nCells), editor);
        EXPECT_EQ(table->focusChild(), editor);
        // rect() is in screen coordinates, which is what childAt expects.
        const QPoint centre = editor->rect().center();
        EXPECT_EQ(table->childAt(centre.x(), centre.y()), editor);
        // The cells keep their places before it.
        EXPECT_EQ(table->child(nCells - 1)->text(QAccessible::Name), QString("r1c2"));

        testsupport::PressKey(Qt::Key_Escape);
        QTest::qWait(0);
        ASSERT_FALSE(g.list.IsEditing());
        // After closing, the count drops back and nothing is found at the editor's old index.
        EXPECT_EQ(table->childCount(), nCells);
        EXPECT_EQ(table->child(nCells), nullptr);
    }
}

// A dialog button pressed without a focus change (a mnemonic, a screen reader) ends the open edit
// through EndOpenEdit, as the focus leaving it would.
TEST(ListCtrlEditTest, EndOpenEditEndsTheEditAsALostFocusDoes)
{
    struct Case {
        const char* name;
        const char* typed;
        bool bEnded;
        const char16_t* cell;
    };
    // One value the parent accepts and one it refuses.
    const Case cases[] = {
        { "a value taken", "x1", true, u"x1" },
        { "a value refused", "bad", false, u"r0c1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(2);
        // The hook refuses only the text "bad".
        g.parent.m_onEnd = [](LCE_ENDEDIT_INFO& e) { e.accept = e.newText != u"bad"; };
        // With no edit open, EndOpenEdit reports success.
        EXPECT_TRUE(g.list.EndOpenEdit());
        g.DoubleClick(0, 1);
        ASSERT_EQ(g.Editing(), Cell(0, 1));
        testsupport::TypeText(QString::fromLatin1(c.typed));
        // The result says whether the edit ended: false when the parent refuses.
        EXPECT_EQ(g.list.EndOpenEdit(), c.bEnded);
        // Either way the parent hears of exactly one end.
        ASSERT_EQ(g.parent.m_ends.size(), 1u);
        EXPECT_EQ(g.parent.m_ends[0].newText, CString::FromUtf8(c.typed));
        // A refused value leaves the stored text in the cell.
        EXPECT_EQ(g.CellText(0, 1), CString(c.cell));
        // A refused value reopens its cell.
        QTest::qWait(0);
        EXPECT_EQ(g.Editing(), c.bEnded ? Cell(-1, -1) : Cell(0, 1));
    }
}

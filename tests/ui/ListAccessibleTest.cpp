// The list-view control read through the toolkit's accessibility, as a screen reader reads it:
// a table with its column headers and cells, their texts, selection and focus, and the
// announcements of focus and selection changes.
#include "platform/ui/ListAccessible.h"
#include "platform/ui/Edit.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using testui::ListFixture;

namespace {

// Record is installed as a plain function, so what it hears is kept in globals that each Listener
// clears.
std::vector<std::pair<QAccessible::Event, QString>> g_events;

// A change of the table's rows: its kind and the rows it names.
struct RowsNote {
    QAccessibleTableModelChangeEvent::ModelChangeType type;
    int nFirst, nLast;
    // The defaulted equality lets whole vectors of notes be compared in one expectation.
    bool operator==(const RowsNote&) const = default;
};
std::vector<RowsNote> g_rows;

// Stores every event's type with the name of its object, or an empty string when there is no
// object. Table-model changes also store their kind and first and last rows.
void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    g_events.push_back({ event->type(), iface ? iface->text(QAccessible::Name) : QString() });
    if (event->type() == QAccessible::TableModelChanged) {
        auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        g_rows.push_back({ change->modelChangeType(), change->firstRow(), change->lastRow() });
    }
}

// Listens to the announcements for the lifetime of the object.
struct Listener {
    // Both globals are shared, so only one Listener may be alive at a time. A second one would
    // clear the first one's record and remove the observer when it ends.
    Listener()
    {
        g_events.clear();
        g_rows.clear();
        SetAccessibilityObserver(&Record);
    }
    ~Listener() { SetAccessibilityObserver(nullptr); }
    // True if any recorded event matches both the type and the name.
    bool Heard(QAccessible::Event type, const QString& name) const
    {
        for (const auto& [t, n] : g_events)
            if (t == type && n == name)
                return true;
        return false;
    }
    size_t Count(QAccessible::Event type) const
    {
        return static_cast<size_t>(
            std::count_if(g_events.begin(), g_events.end(), [type](const auto& e) { return e.first == type; }));
    }
    // Counts only the table-model changes of the given kind.
    size_t CountRows(QAccessibleTableModelChangeEvent::ModelChangeType type) const
    {
        return static_cast<size_t>(
            std::count_if(g_rows.begin(), g_rows.end(), [type](const RowsNote& n) { return n.type == type; }));
    }
};

} // namespace

TEST(ListAccessibleTest, ATableOfHeadersAndCells)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(3);
    f.list.SetItemText(1, 1, u"second");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->columnCount(), 2);
    // Children run row by row: a header row, then 3 item rows, each with 2 columns, giving 2 × 4 =
    // 8.
    EXPECT_EQ(table->childCount(), 2 * 4);
    EXPECT_EQ(t->columnDescription(1), QString("B"));

    QAccessibleInterface* header = table->child(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), QString("B"));
    QAccessibleInterface* cell = t->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QString("second"));
    // A cell whose text is asked of the parent reads the answer.
    EXPECT_EQ(t->cellAt(2, 1)->text(QAccessible::Name), QString("r2c1"));
    // Child 3 is the second child of the first item row, so it reads row 0, column 1.
    EXPECT_EQ(table->child(2 + 1)->text(QAccessible::Name), QString("r0c1"));
    // Cell (1,1) sits after the header row and one item row, at index 2 × 2 + 1 = 5.
    EXPECT_EQ(table->indexOfChild(cell), 2 * 2 + 1);
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rowIndex(), 1);
    EXPECT_EQ(c->columnIndex(), 1);
    // The cell's column header is the same object as child 1 of the table.
    EXPECT_EQ(c->columnHeaderCells().value(0), header);

    // Columns in display order.
    int order[] = { 1, 0 };
    // With order {1, 0}, column 1 is shown first, so display column 0 reads sub-item 1.
    f.list.SetColumnOrderArray(2, order);
    EXPECT_EQ(t->cellAt(1, 0)->text(QAccessible::Name), QString("second"));
    EXPECT_EQ(t->columnDescription(0), QString("B"));
}

TEST(ListAccessibleTest, SelectionAndFocusAreReadAndAnnounced)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(5);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);

    Listener listener;
    // The two presses end on row 1, and item 0, selected along the way, is announced as removed
    // from the selection.
    QTest::keyClick(f.list.GetSafeWidget(), Qt::Key_Down);
    QTest::keyClick(f.list.GetSafeWidget(), Qt::Key_Down);
    EXPECT_EQ(t->selectedRows(), QList<int> { 1 });
    EXPECT_TRUE(t->isRowSelected(1));
    QAccessibleInterface* focus = table->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QString("item 1"));
    EXPECT_TRUE(focus->state().focused);
    EXPECT_TRUE(focus->state().selected);
    EXPECT_FALSE(t->cellAt(0, 0)->state().selected);
    EXPECT_TRUE(listener.Heard(QAccessible::Focus, "item 1"));
    EXPECT_TRUE(listener.Heard(QAccessible::SelectionAdd, "item 1"));
    EXPECT_TRUE(listener.Heard(QAccessible::SelectionRemove, "item 0"));

    // Selecting through the accessibility selects in the list.
    EXPECT_TRUE(t->selectRow(3));
    // selectRow adds row 3 without dropping row 1. unselectRow then removes only row 1.
    EXPECT_EQ(f.Selected(), (std::vector<int> { 1, 3 }));
    EXPECT_TRUE(t->unselectRow(1));
    EXPECT_EQ(f.Selected(), std::vector<int> { 3 });

    // The row at a point.
    QPoint inside = f.Viewport()->mapToGlobal(f.At(70, testui::kHeaderHeight + 2 * testui::kRowHeight + 5));
    // x 70 lies in the second, 50-wide column past the 60 of the first, and y falls in row 2 below
    // the header. The point is mapped to global coordinates because childAt takes screen
    // positions.
    QAccessibleInterface* hit = table->childAt(inside.x(), inside.y());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->text(QAccessible::Name), QString("r2c1"));
}

TEST(ListAccessibleTest, ListModeIsAList)
{
    ListFixture<> f(LVS_LIST);
    f.Items(4);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // In list mode there is no table interface, only one list item per row.
    EXPECT_EQ(list->tableInterface(), nullptr);
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(2)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString("item 2"));
}

// The focus item is announced only while the list has the keyboard focus: a list the user is not
// in keeps its focus item to itself, whoever moves it.
TEST(ListAccessibleTest, FocusIsAnnouncedOnlyWhileTheListHasTheKeyboardFocus)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(5);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 0, 210, 100, 230 }, &f.parent, 101));
    testui::ShowActive(f.parent.GetSafeWidget());
    ASSERT_NE(QAccessible::queryAccessibleInterface(f.list.GetSafeWidget()), nullptr);
    // Each case sets focus and selection together, so the selection is announced whichever way the
    // focus goes.
    constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
    struct Case {
        const char* what;
        bool bListFocused;
        std::function<void()> act;
        size_t nFocusEvents;
    };
    const Case cases[] = {
        { "state set, list not focused", false, [&] { f.list.SetItemState(3, kBoth, kBoth); }, 0 },
        { "item set with its state, list not focused", false,
            [&] { f.list.SetItem(2, 0, LVIF_STATE, nullptr, 0, kBoth, kBoth, 0); }, 0 },
        { "state set, list focused", true, [&] { f.list.SetItemState(1, kBoth, kBoth); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bListFocused)
            f.list.SetFocus();
        else
            other.SetFocus();
        // Checks that the focus really sits where the case needs it before acting.
        ASSERT_EQ(CWnd::GetFocus() == &f.list, c.bListFocused);
        Listener listener;
        c.act();
        // A focus announcement comes only in the case where the list holds the keyboard focus.
        EXPECT_EQ(listener.Count(QAccessible::Focus), c.nFocusEvents);
        // The selection is told either way.
        EXPECT_GE(listener.Count(QAccessible::SelectionAdd), 1u);
    }
    // Gaining the focus tells which item has it.
    other.SetFocus();
    Listener listener;
    // The list regaining the focus announces item 1, the focus item set by the last case.
    f.list.SetFocus();
    EXPECT_TRUE(listener.Heard(QAccessible::Focus, "item 1"));
}

// Rows inserted and removed are announced one by one, never as a reset of the whole table (a
// paste of many rows would send a reset a row); cells read before keep reading their own row.
// A row whose texts change announces its cells changed.
TEST(ListAccessibleTest, RowChangesAreAnnouncedRowByRow)
{
    using Change = QAccessibleTableModelChangeEvent;
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(3);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    // A screen reader holds on to a cell by its id.
    const QAccessible::Id item2Id = QAccessible::uniqueId(t->cellAt(2, 0));

    {
        Listener listener;
        // Odd passes insert at the top and even ones append. Pass 0 appends at row 3 and pass 1
        // inserts at row 0, giving the first two notes, and 500 rows end up above "item 2".
        for (int i = 0; i < 1000; ++i)
            f.list.InsertItem(i % 2 ? 0 : f.list.GetItemCount(), u"new");
        EXPECT_EQ(listener.CountRows(Change::ModelReset), 0u);
        EXPECT_EQ(listener.CountRows(Change::RowsInserted), 1000u);
        EXPECT_EQ(g_rows[0], (RowsNote { Change::RowsInserted, 3, 3 }));
        EXPECT_EQ(g_rows[1], (RowsNote { Change::RowsInserted, 0, 0 }));
    }
    // 500 rows went in above it.
    ASSERT_EQ(f.list.GetItemText(502, 0), CString(u"item 2"));
    // The cell id taken before the inserts still finds the same item, now at row 502.
    QAccessibleInterface* item2 = QAccessible::accessibleInterface(item2Id);
    ASSERT_NE(item2, nullptr);
    EXPECT_EQ(item2->tableCellInterface()->rowIndex(), 502);
    EXPECT_EQ(item2->text(QAccessible::Name), QString("item 2"));
    EXPECT_EQ(t->cellAt(502, 0), item2);

    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<RowsNote> heard;
    };
    // Text changes and redraws announce changed data for their rows. A state change alone
    // announces no row change, a delete announces its row removed, and a sort resets the table.
    const Case cases[] = {
        { "a label set", [&] { f.list.SetItemText(4, 0, u"four"); }, { { Change::DataChanged, 4, 4 } } },
        { "a sub-item set", [&] { f.list.SetItemText(5, 1, u"five"); }, { { Change::DataChanged, 5, 5 } } },
        { "a text asked again", [&] { f.list.SetItem(6, 0, LVIF_TEXT, LPSTR_TEXTCALLBACK, 0, 0, 0, 0); },
            { { Change::DataChanged, 6, 6 } } },
        { "rows redrawn", [&] { f.list.RedrawItems(7, 9); }, { { Change::DataChanged, 7, 9 } } },
        { "a state alone", [&] { f.list.SetItemState(8, LVIS_SELECTED, LVIS_SELECTED); }, {} },
        { "a row deleted above", [&] { f.list.DeleteItem(1); }, { { Change::RowsRemoved, 1, 1 } } },
        { "a sort", [&] { f.list.SortItems([](LPARAM, LPARAM, LPARAM) { return 0; }, 0); },
            { { Change::ModelReset, 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listener listener;
        c.act();
        // A reset's row numbers are zeroed before comparing, so only its kind is checked.
        std::vector<RowsNote> heard = g_rows;
        for (RowsNote& n : heard)
            if (n.type == Change::ModelReset)
                n.nFirst = n.nLast = 0;
        EXPECT_EQ(heard, c.heard);
    }
}

// A row removed takes its cells with it; the cells below move up.
TEST(ListAccessibleTest, CellsFollowTheRowsRemoved)
{
    ListFixture<> f;
    f.Columns({ 60, 50 });
    f.Items(4);
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget())->tableInterface();
    ASSERT_NE(t, nullptr);
    // The ids are taken before the delete so the cells can be looked up again afterwards.
    const QAccessible::Id item3Id = QAccessible::uniqueId(t->cellAt(3, 1));
    const QAccessible::Id item1Id = QAccessible::uniqueId(t->cellAt(1, 0));
    f.list.DeleteItem(1);
    // The cell of the deleted row no longer resolves.
    EXPECT_EQ(QAccessible::accessibleInterface(item1Id), nullptr);
    QAccessibleInterface* item3 = QAccessible::accessibleInterface(item3Id);
    ASSERT_NE(item3, nullptr);
    // Row 3 moves up to row 2 and reads the text of its new row.
    EXPECT_EQ(item3->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(item3->text(QAccessible::Name), QString("r2c1"));
    EXPECT_EQ(t->cellAt(1, 0)->text(QAccessible::Name), QString("item 2"));
}

// The label edit, while open, is a child of its table.
TEST(ListAccessibleTest, AnOpenLabelEditIsAChildOfItsTable)
{
    ListFixture<> f(LVS_REPORT | LVS_EDITLABELS);
    f.Columns({ 60, 50 });
    f.Items(2);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.list.GetSafeWidget());
    const int nCells = table->childCount();
    CEdit* pEdit = f.list.EditLabel(1);
    ASSERT_NE(pEdit, nullptr);
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(pEdit->GetSafeWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parent(), table);
    // The open editor is added after all the cells, at index nCells, and holds the table's focus
    // child. Cancelling removes it again.
    EXPECT_EQ(table->indexOfChild(editor), nCells);
    EXPECT_EQ(table->child(nCells), editor);
    EXPECT_EQ(table->focusChild(), editor);
    f.list.CancelEditLabel();
    EXPECT_EQ(table->childCount(), nCells);
    EXPECT_EQ(table->indexOfChild(editor), -1);
}

// The list-view control read through the toolkit's accessibility, as a screen reader reads it:
// a table with its column headers and cells, their texts, selection and focus, and the
// announcements of focus and selection changes.
#include "platform/ui/ListAccessible.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

using testui::ListFixture;

namespace {

std::vector<std::pair<QAccessible::Event, QString>> g_events;

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    g_events.push_back({ event->type(), iface ? iface->text(QAccessible::Name) : QString() });
}

// Listens to the announcements for the lifetime of the object.
struct Listener {
    Listener()
    {
        g_events.clear();
        SetAccessibilityObserver(&Record);
    }
    ~Listener() { SetAccessibilityObserver(nullptr); }
    bool Heard(QAccessible::Event type, const QString& name) const
    {
        for (const auto& [t, n] : g_events)
            if (t == type && n == name)
                return true;
        return false;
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
    EXPECT_EQ(table->child(2 + 1)->text(QAccessible::Name), QString("r0c1"));
    EXPECT_EQ(table->indexOfChild(cell), 2 * 2 + 1);
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rowIndex(), 1);
    EXPECT_EQ(c->columnIndex(), 1);
    EXPECT_EQ(c->columnHeaderCells().value(0), header);

    // Columns in display order.
    int order[] = { 1, 0 };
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
    EXPECT_EQ(f.Selected(), (std::vector<int> { 1, 3 }));
    EXPECT_TRUE(t->unselectRow(1));
    EXPECT_EQ(f.Selected(), std::vector<int> { 3 });

    // The row at a point.
    QPoint inside = f.Viewport()->mapToGlobal(f.At(70, testui::kHeaderHeight + 2 * testui::kRowHeight + 5));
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
    EXPECT_EQ(list->tableInterface(), nullptr);
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(2)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString("item 2"));
}

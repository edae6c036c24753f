// Toolkit side: the list-view control as the toolkit's accessibility sees it — a table (a list in
// LVS_LIST mode) whose children are the column headers, then the cells row by row, with their
// texts, selection and focus, then an editor open over a cell. It announces the focus item while
// the list has the keyboard focus, selection changes, and rows inserted, removed or changed one by
// one (a reset only when the rows as a whole change: a sort, all deleted, columns). Shared by the
// layer's .cpp files only.
#pragma once

#include "platform/ui/ListCtrlCore.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CListCtrlWidget;

// Also hands every announcement of the lists to observer (null: none) — for tools and tests, as
// the toolkit passes announcements on only while an assistive technology is active.
void SetAccessibilityObserver(std::function<void(QAccessibleEvent*)> observer);

class CListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CListAccessible(CListCtrlWidget* widget);
    ~CListAccessible() override;

    // The widget is going: the cells answer nothing from now on.
    void Detach();
    void AnnounceFocus(int nItem);
    void AnnounceSelection(int nItem, bool bSelected);
    void AnnounceRowsChanged();
    void AnnounceRows(IListCtrlWidget::RowChange change, int nFirst, int nLast);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    // The label that names the list as its "labelled by" relation, whatever kind of label it is.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface (rows are items, columns the columns in display order).
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    CListCtrlWidget* List() const { return m_pList; }
    bool IsTable() const;

private:
    // row -1: the column's header cell.
    QAccessibleInterface* Cell(int row, int column) const;
    void DropCells();
    // The cells made so far follow rows inserted or removed (their rows move, removed ones go).
    void MoveCells(const QAccessibleTableModelChangeEvent& event);
    int CellChildCount() const;
    // The editors open over the list's cells (the label edit, a grid's in-place editor).
    std::vector<QAccessibleInterface*> Editors() const;

    CListCtrlWidget* m_pList;
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    // An announcement of ours is under way: its cells are moved already.
    bool m_bAnnouncing = false;
};

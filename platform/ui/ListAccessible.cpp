/*
 * Exposes a list-view control to the toolkit's accessibility as a table, or as a list outside
 * report view, made of cell objects built only when asked for. CListAccessible creates each cell
 * in Cell and keeps its registered Id in m_cells under (row, display column), with row -1 for a
 * header cell. Child indexes run header cells first, then cells row by row, then any editor open
 * over the list. The list widget calls the Announce* methods when rows, focus or selection change.
 * AnnounceRows moves the kept cells with MoveCells before it raises the event, and m_bAnnouncing
 * keeps modelChange from moving them a second time when that event comes back.
 */
#include "platform/ui/ListAccessible.h"

#include "platform/ui/LabelRelation.h"
#include "platform/ui/ListCtrlWidget.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// One cell of the list, or (row -1) one column header. Columns count in display order.
class CListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Keeps a plain pointer back to its table; the row changes only through MoveToRow, and the
    // column never changes.
    CListCellAccessible(CListAccessible* table, int row, int column)
        : m_pTable(table)
        , m_nRow(row)
        , m_nColumn(column)
    {
    }

    bool isValid() const override
    {
        CListCtrlWidget* list = m_pTable->List();
        // Only upper bounds are checked, so row -1 passes as a header cell; in list mode
        // columnCount is 1, so only column 0 is valid.
        return list && m_nRow < list->Core().ItemCount() && m_nColumn < m_pTable->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pTable->window(); }
    QAccessibleInterface* parent() const override { return m_pTable; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Header cells (row -1) expose no table-cell interface, so only data cells count as cells
        // of the table.
        if (type == QAccessible::TableCellInterface && m_nRow >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        if (m_nRow < 0)
            return QAccessible::ColumnHeader;
        return m_pTable->IsTable() ? QAccessible::Cell : QAccessible::ListItem;
    }

    QString text(QAccessible::Text t) const override
    {
        CListCtrlWidget* list = m_pTable->List();
        // Only Name and Value are answered. A header cell has a name but no value, and a data cell
        // gives its text for both.
        if (!list || !isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return QString();
        if (t == QAccessible::Value && m_nRow < 0)
            return QString();
        CListCtrlCore& core = list->Core();
        // Maps the display position to the real column: with display order [2, 0, 1], display
        // column 0 reads real column 2.
        int real = RealColumn();
        if (m_nRow < 0)
            return ToQString(core.ColumnText(real));
        return ToQString(core.CellText(m_nRow, real));
    }

    QRect rect() const override
    {
        CListCtrlWidget* list = m_pTable->List();
        if (!list || !isValid())
            return QRect();
        CListCtrlCore& core = list->Core();
        CRect rc;
        if (m_nRow < 0) {
            // The header rectangle is in the header widget's coordinates, so it is mapped to
            // screen coordinates through that widget; without a widget the rectangle is empty.
            core.Header().GetItemRect(RealColumn(), &rc);
            QWidget* header = core.Header().GetSafeWidget();
            return header ? QRect(header->mapToGlobal(QPoint(rc.left - 0, rc.top)), QSize(rc.Width(), rc.Height()))
                          : QRect();
        }
        // In report view each cell has its own bounds; in other views the single cell of a row
        // covers the whole item. Both are in client coordinates, hence the conversion to screen.
        rc = core.IsReport() ? core.CellBounds(m_nRow, RealColumn()) : core.ItemBounds(m_nRow);
        POINT topLeft { rc.left, rc.top };
        core.Host().ClientToScreen(&topLeft);
        return QRect(QPoint(topLeft.x, topLeft.y), QSize(rc.Width(), rc.Height()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        CListCtrlWidget* list = m_pTable->List();
        if (!list || !isValid()) {
            st.invalid = true;
            return st;
        }
        if (m_nRow < 0)
            return st;
        CListCtrlCore& core = list->Core();
        st.selectable = true;
        st.focusable = true;
        st.selected = core.ItemState(m_nRow, LVIS_SELECTED) != 0;
        // Only column 0 reports the focus, and only while the list itself has the keyboard focus,
        // so at most one cell is focused.
        st.focused = core.FocusItem() == m_nRow && core.HasFocus() && m_nColumn == 0;
        if (core.IsReport()) {
            CRect bounds = core.ItemBounds(m_nRow);
            CRect client;
            core.Host().GetClientRect(&client);
            // A row counts as invisible when it is scrolled wholly above the client area's top or
            // starts at or below its bottom.
            st.invisible = bounds.bottom <= 0 || bounds.top >= client.bottom;
        }
        return st;
    }

    // QAccessibleTableCellInterface
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QList<QAccessibleInterface*> cells;
        // Header cells take child indexes 0 to columns - 1, so child(m_nColumn) is this column's
        // header; outside report view there is none.
        if (m_pTable->IsTable())
            cells.append(m_pTable->child(m_nColumn));
        return cells;
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_nColumn; }
    int rowIndex() const override { return m_nRow; }
    bool isSelected() const override { return state().selected; }
    QAccessibleInterface* table() const override { return m_pTable; }

    // Rows were inserted or removed above this one.
    void MoveToRow(int row) { m_nRow = row; }

private:
    // Outside report view every cell reads real column 0.
    int RealColumn() const
    {
        CListCtrlWidget* list = m_pTable->List();
        if (!list || !m_pTable->IsTable())
            return 0;
        return list->Core().ColumnAtOrder(m_nColumn);
    }

    CListAccessible* m_pTable;
    int m_nRow;
    int m_nColumn;
};

// Receives every announcement as well as the toolkit; an empty function means no observer.
std::function<void(QAccessibleEvent*)> g_observer;

// Someone listens: an assistive technology, or an observer of the layer.
bool Listening()
{
    // With no assistive technology and no observer, nobody hears an event, so callers can skip
    // building it.
    return QAccessible::isActive() || g_observer;
}

// The observer sees the event before the toolkit does; updateAccessibility is called either way.
void Announce(QAccessibleEvent& event)
{
    if (g_observer)
        g_observer(&event);
    QAccessible::updateAccessibility(&event);
}

// The class name is ignored. Objects other than a CListCtrlWidget get null, so other factories can
// answer for them.
QAccessibleInterface* ListFactory(const QString&, QObject* object)
{
    if (auto* list = dynamic_cast<CListCtrlWidget*>(object))
        return new CListAccessible(list);
    return nullptr;
}

} // namespace

void SetAccessibilityObserver(std::function<void(QAccessibleEvent*)> observer)
{
    g_observer = std::move(observer);
}

void InstallListAccessibility()
{
    // The static flag makes sure the factory is installed once however often this is called.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ListFactory);
}

CListAccessible::CListAccessible(CListCtrlWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Table)
    , m_pList(widget)
{
    // Registers this interface with the widget so the widget can call the Announce* methods on it.
    widget->SetAccessible(this);
}

CListAccessible::~CListAccessible()
{
    // Deletes the cells and, if the widget is still attached, tells it this interface is gone.
    DropCells();
    if (m_pList)
        m_pList->SetAccessible(nullptr);
}

void CListAccessible::Detach()
{
    // With m_pList null, every query answers empty or 0 from now on.
    DropCells();
    m_pList = nullptr;
}

void CListAccessible::DropCells()
{
    // Deleting through the toolkit unregisters each Id; any cell pointer handed out before is no
    // longer usable.
    for (const auto& [key, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

bool CListAccessible::IsTable() const
{
    return m_pList && m_pList->Core().IsReport();
}

void* CListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface && IsTable())
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role CListAccessible::role() const
{
    return IsTable() ? QAccessible::Table : QAccessible::List;
}

QAccessible::State CListAccessible::state() const
{
    QAccessible::State st = QAccessibleWidget::state();
    // The list is multi-selectable unless its host window has the LVS_SINGLESEL style.
    st.multiSelectable = m_pList && !(m_pList->Core().Host().GetStyle() & LVS_SINGLESEL);
    return st;
}

QString CListAccessible::text(QAccessible::Text t) const
{
    QString own = QAccessibleWidget::text(t);
    // Falls back to the host's window text only when the toolkit gives no name of its own.
    if (t == QAccessible::Name && own.isEmpty() && m_pList)
        return ToQString(m_pList->Core().Host().GetWindowText());
    return own;
}

CAccessibleRelations CListAccessible::relations(QAccessible::Relation match) const
{
    return AddLabelRelation(QAccessibleWidget::relations(match), widget(), match);
}

int CListAccessible::columnCount() const
{
    if (!m_pList)
        return 0;
    // Outside report view the list shows a single column.
    return IsTable() ? m_pList->Core().ColumnCount() : 1;
}

int CListAccessible::rowCount() const
{
    return m_pList ? m_pList->Core().ItemCount() : 0;
}

int CListAccessible::CellChildCount() const
{
    if (!m_pList)
        return 0;
    // Header cells first, then the cells row by row.
    return IsTable() ? columnCount() * (rowCount() + 1) : rowCount();
}

int CListAccessible::childCount() const
{
    // Editors follow the cells and are looked up again on each call, so the count follows editors
    // opening and closing.
    return CellChildCount() + static_cast<int>(Editors().size());
}

std::vector<QAccessibleInterface*> CListAccessible::Editors() const
{
    std::vector<QAccessibleInterface*> editors;
    if (!m_pList)
        return editors;
    CListCtrlCore& core = m_pList->Core();
    for (CWnd* pChild : core.Host().GetChildren()) {
        // The header is a child window of the host but is not an editor; children without a widget
        // are skipped.
        QWidget* widget = pChild == &core.Header() ? nullptr : pChild->GetSafeWidget();
        // Open: shown over the list (a closing editor hides itself first).
        if (!widget || widget->isWindow() || widget->isHidden() || widget->parentWidget() != m_pList)
            continue;
        // Only widgets the toolkit has an interface for are listed.
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
            editors.push_back(iface);
    }
    return editors;
}

QAccessibleInterface* CListAccessible::Cell(int row, int column) const
{
    // Row -1 is allowed and gives the column's header cell; anything out of range gives null.
    if (!m_pList || column < 0 || column >= columnCount() || row < -1 || row >= rowCount())
        return nullptr;
    auto key = std::make_pair(row, column);
    auto it = m_cells.find(key);
    // Keeping the Id, not the pointer, and returning the same object each time gives assistive
    // technology one stable object per cell.
    if (it != m_cells.end())
        return QAccessible::accessibleInterface(it->second);
    auto* cell = new CListCellAccessible(const_cast<CListAccessible*>(this), row, column);
    // Registering hands the cell to the toolkit, which returns the Id kept in the cache.
    m_cells[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

QAccessibleInterface* CListAccessible::child(int index) const
{
    const int nCells = CellChildCount();
    // Indexes past the cells are editors: with 15 cells, index 16 is the second editor.
    if (index >= nCells) {
        const std::vector<QAccessibleInterface*> editors = Editors();
        const auto nEditor = static_cast<size_t>(index - nCells);
        return nEditor < editors.size() ? editors[nEditor] : nullptr;
    }
    if (index < 0)
        return nullptr;
    if (!IsTable())
        return Cell(index, 0);
    int columns = columnCount();
    // The first row of indexes is the headers: with 3 columns, index 2 is header column 2 (row -1)
    // and index 5 is row 0, column 2.
    return Cell(index / columns - 1, index % columns);
}

int CListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Interfaces whose parent is not this one are rejected at once.
    if (!child || child->parent() != this)
        return -1;
    for (const auto& [key, id] : m_cells)
        if (QAccessible::accessibleInterface(id) == child)
            return IsTable() ? (key.first + 1) * columnCount() + key.second : key.first;
    const std::vector<QAccessibleInterface*> editors = Editors();
    for (size_t i = 0; i < editors.size(); ++i)
        if (editors[i] == child)
            return CellChildCount() + static_cast<int>(i);
    return -1;
}

QAccessibleInterface* CListAccessible::cellAt(int row, int column) const
{
    // Table cells exclude the header row, which is reachable only through child().
    if (row < 0)
        return nullptr;
    return Cell(row, column);
}

QAccessibleInterface* CListAccessible::childAt(int x, int y) const
{
    if (!m_pList)
        return nullptr;
    // Editors lie over the cells, so they are hit-tested first.
    for (QAccessibleInterface* editor : Editors())
        if (editor->rect().contains(x, y))
            return editor;
    CListCtrlCore& core = m_pList->Core();
    POINT pt { x, y };
    core.Host().ScreenToClient(&pt);
    // In a table, header cells are tested by their screen rectangles before the list's own hit
    // test.
    for (int order = 0; IsTable() && order < columnCount(); ++order) {
        QAccessibleInterface* header = Cell(-1, order);
        if (header && header->rect().contains(x, y))
            return header;
    }
    LVHITTESTINFO hit;
    hit.pt = pt;
    // The control's own hit test, not one a derived window answers.
    LRESULT result = 0;
    // Calls the core directly, so a window class that overrides WindowProc cannot change the
    // answer.
    core.Handle(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit), result);
    if (hit.iItem < 0)
        return nullptr;
    // Maps the real sub-item back to its display position; in a list, the first pass returns
    // column 0.
    for (int order = 0; order < columnCount(); ++order)
        if (!IsTable() || core.ColumnAtOrder(order) == hit.iSubItem)
            return Cell(hit.iItem, order);
    return nullptr;
}

QAccessibleInterface* CListAccessible::focusChild() const
{
    // When the keyboard focus is in an open editor, or in a widget inside one, that editor is the
    // focus child.
    if (QWidget* focus = QApplication::focusWidget(); focus && m_pList && focus != m_pList)
        for (QAccessibleInterface* editor : Editors())
            if (auto* widget = qobject_cast<QWidget*>(editor->object());
                widget && (widget == focus || widget->isAncestorOf(focus)))
                return editor;
    if (!m_pList || !m_pList->Core().HasFocus() || m_pList->Core().FocusItem() < 0)
        return nullptr;
    // The focused row is reported through its column 0 cell, the one whose state says focused.
    return Cell(m_pList->Core().FocusItem(), 0);
}

QString CListAccessible::columnDescription(int column) const
{
    if (!m_pList || column < 0 || column >= columnCount())
        return QString();
    return ToQString(m_pList->Core().ColumnText(m_pList->Core().ColumnAtOrder(column)));
}

QList<int> CListAccessible::selectedRows() const
{
    QList<int> rows;
    // With no list, rowCount is 0, so the loop never touches m_pList.
    for (int i = 0; i < rowCount(); ++i)
        if (m_pList->Core().ItemState(i, LVIS_SELECTED))
            rows.append(i);
    return rows;
}

int CListAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int CListAccessible::selectedCellCount() const
{
    // Selection is by whole rows: 2 selected rows with 3 columns count as 6 cells.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> CListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        for (int c = 0; c < columnCount(); ++c)
            cells.append(Cell(row, c));
    return cells;
}

bool CListAccessible::isRowSelected(int row) const
{
    return m_pList && m_pList->Core().ItemState(row, LVIS_SELECTED) != 0;
}

bool CListAccessible::selectRow(int row)
{
    if (!m_pList || row < 0 || row >= rowCount())
        return false;
    // Selects the row and gives it the focus; other rows' states are not touched here.
    m_pList->Core().SetItemStateFrom(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return true;
}

bool CListAccessible::unselectRow(int row)
{
    if (!m_pList || row < 0 || row >= rowCount())
        return false;
    // Clears only the selection bit; the row keeps the focus if it had it.
    m_pList->Core().SetItemStateFrom(row, 0, LVIS_SELECTED);
    return true;
}

void CListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // Skips the event this table raised itself, whose cells AnnounceRows has already moved.
    if (event && !m_bAnnouncing)
        MoveCells(*event);
}

void CListAccessible::MoveCells(const QAccessibleTableModelChangeEvent& event)
{
    const auto type = event.modelChangeType();
    // Changed data leaves every row where it was, and with no cells made there is nothing to move.
    if (type == QAccessibleTableModelChangeEvent::DataChanged || m_cells.empty())
        return;
    if (type != QAccessibleTableModelChangeEvent::RowsInserted
        && type != QAccessibleTableModelChangeEvent::RowsRemoved) {
        // Any other kind, such as a reset or a column change, breaks the link between keys and
        // cells, so all are dropped.
        DropCells();
        return;
    }
    const int nFirst = event.firstRow();
    // The range is inclusive: first 2 and last 4 give a count of 3.
    const int nCount = event.lastRow() - nFirst + 1;
    const bool bInserted = type == QAccessibleTableModelChangeEvent::RowsInserted;
    std::map<std::pair<int, int>, QAccessible::Id> moved;
    for (const auto& [key, id] : m_cells) {
        auto [row, column] = key;
        // Header cells (row -1) stay, because the first row changed is never negative.
        if (row >= nFirst) {
            // Removing rows 2 to 4 deletes those cells, moves row 6 to 3 and leaves row 1 alone;
            // inserting 3 rows at 2 moves row 2 to 5.
            if (!bInserted && row < nFirst + nCount) {
                QAccessible::deleteAccessibleInterface(id);
                continue;
            }
            row += bInserted ? nCount : -nCount;
            static_cast<CListCellAccessible*>(QAccessible::accessibleInterface(id))->MoveToRow(row);
        }
        // A new map is built because the keys change; shifting every row past the range by the
        // same count keeps keys from colliding.
        moved.emplace(std::make_pair(row, column), id);
    }
    m_cells.swap(moved);
}

void CListAccessible::AnnounceRows(IListCtrlWidget::RowChange change, int nFirst, int nLast)
{
    using Event = QAccessibleTableModelChangeEvent;
    const Event::ModelChangeType type = change == IListCtrlWidget::RowChange::Inserted ? Event::RowsInserted
        : change == IListCtrlWidget::RowChange::Removed                                ? Event::RowsRemoved
                                                                                       : Event::DataChanged;
    Event event(static_cast<QAccessibleInterface*>(this), type);
    event.setFirstRow(nFirst);
    event.setLastRow(nLast);
    event.setFirstColumn(0);
    // The last column is at least 0, even with no columns.
    event.setLastColumn(std::max(0, columnCount() - 1));
    // Cells move even when nobody listens, so the cache always follows the rows.
    MoveCells(event);
    if (!m_pList || !Listening())
        return;
    // While the event is out, modelChange ignores it, so the move above is not applied twice.
    m_bAnnouncing = true;
    Announce(event);
    m_bAnnouncing = false;
}

void CListAccessible::AnnounceFocus(int nItem)
{
    // The focus item of a list the user is not in is no focus at all: announcing it would pull a
    // screen reader out of the window the user works in.
    if (!m_pList || !Listening() || !m_pList->Core().HasFocus())
        return;
    // Focus goes to the column 0 cell, matching the cell's focused state.
    if (QAccessibleInterface* cell = Cell(nItem, 0)) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        Announce(event);
    }
}

void CListAccessible::AnnounceSelection(int nItem, bool bSelected)
{
    if (!m_pList || !Listening())
        return;
    if (QAccessibleInterface* cell = Cell(nItem, 0)) {
        QAccessibleEvent event(cell, bSelected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        Announce(event);
    }
}

void CListAccessible::AnnounceRowsChanged()
{
    // Cells go before any check, so no cell outlives a reset at a stale row; the reset event is
    // raised on the widget itself.
    DropCells();
    if (!m_pList || !Listening())
        return;
    QAccessibleTableModelChangeEvent event(m_pList, QAccessibleTableModelChangeEvent::ModelReset);
    Announce(event);
}

/*
 * Shows a property grid as a two-column tree of names and values, and hosts the grid's in-place
 * editors and its description strip. Each property gets one QTreeWidgetItem that stores the
 * property pointer in its name cell, and m_items maps back from the property; rows must be added
 * parent first. Editing never starts inside the tree itself: the key, click and double-click
 * handlers ask the grid to EditItem, and Enter, Escape, Tab or a loss of focus call back
 * EndEditItem. Selection and fold changes go to the grid through OnViewSelect and OnViewExpand,
 * and also raise accessibility events on each row's interface, created when first needed.
 */
#include "platform/ui/PropertyGridView.h"

#include "platform/ui/MFCPropertyGridCtrl.h"
#include "platform/ui/PropertyGridAccessible.h"
#include "platform/ui/WndImpl.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

// Rows as tall as the editors that open over them.
class CRowDelegate : public QStyledItemDelegate {
public:
    // nMinHeight is the height of a combo box, measured in the constructor; rows are never
    // shorter, so an editor fits its cell.
    CRowDelegate(int nMinHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_nMinHeight(nMinHeight)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), m_nMinHeight));
        return size;
    }

private:
    int m_nMinHeight;
};

} // namespace

CPropertyGridView::CPropertyGridView(CMFCPropertyGridCtrl* pGrid, QWidget* parent)
    : QTreeWidget(parent)
    , m_pGrid(pGrid)
{
    InstallPropertyGridAccessibility();
    setColumnCount(2);
    // No built-in editing: every edit goes through the grid's EditItem and the editors that
    // OpenEditor makes.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    {
        QComboBox probe;
        // A throwaway combo box, used only to measure the editor's height.
        setItemDelegate(new CRowDelegate(probe.sizeHint().height(), this));
    }
    m_pDescription = new QLabel(this);
    m_pDescription->setTextFormat(Qt::RichText);
    m_pDescription->setWordWrap(true);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDescription->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_pDescription->setAutoFillBackground(true);
    m_pDescription->setMargin(3);
    // The grid hears of each fold change made in the view, whether by click, key or double click,
    // and assistive tools get a state change for the row.
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (m_pGrid)
            m_pGrid->OnViewExpand(RowProperty(item), true);
        NotifyAccessible(RowProperty(item), static_cast<int>(QAccessible::StateChanged));
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (m_pGrid)
            m_pGrid->OnViewExpand(RowProperty(item), false);
        NotifyAccessible(RowProperty(item), static_cast<int>(QAccessible::StateChanged));
    });
    // A resized column moves the value cell, so the editor follows it.
    QObject::connect(header(), &QHeaderView::sectionResized, this, [this] { PlaceEditor(); });
}

CPropertyGridView::~CPropertyGridView()
{
    // Cleared first, so any handler that still runs while the view is being destroyed finds no
    // grid; the registered row interfaces are then deleted so that none outlives the view.
    m_pGrid = nullptr;
    for (const auto& [pProp, id] : m_accessible)
        QAccessible::deleteAccessibleInterface(id);
}

void CPropertyGridView::Detach()
{
    m_pGrid = nullptr;
}

CMFCPropertyGridProperty* CPropertyGridView::RowProperty(const QTreeWidgetItem* item) const
{
    // The pointer that AddRow stored in the name cell's user data; a null item gives null.
    return item ? static_cast<CMFCPropertyGridProperty*>(item->data(kNameColumn, Qt::UserRole).value<void*>())
                : nullptr;
}

QTreeWidgetItem* CPropertyGridView::RowItem(const CMFCPropertyGridProperty* pProp) const
{
    auto it = m_items.find(pProp);
    return it == m_items.end() ? nullptr : it->second;
}

void CPropertyGridView::AddRow(CMFCPropertyGridProperty* pProp)
{
    // A property that already has a row is ignored, and so is one whose parent has no row yet, so
    // parents must come first; sub-items are added here recursively.
    if (!pProp || RowItem(pProp))
        return;
    CMFCPropertyGridProperty* pParent = pProp->GetParent();
    QTreeWidgetItem* parentItem = pParent ? RowItem(pParent) : nullptr;
    if (pParent && !parentItem)
        return;
    auto* item = new QTreeWidgetItem;
    item->setData(kNameColumn, Qt::UserRole, QVariant::fromValue(static_cast<void*>(pProp)));
    // Entered into the map before the sub-rows are added, so their parent lookup finds this item.
    m_items[pProp] = item;
    if (parentItem)
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    if (pProp->IsGroup())
        item->setFirstColumnSpanned(true);
    for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
        AddRow(pProp->GetSubItem(i));
    // Texts, fonts and fold state are set only now, after the sub-rows exist.
    UpdateRow(pProp);
    // A group shows the fold state it has once it has rows.
    if (pParent)
        UpdateRow(pParent);
    // This also runs on every nested call, so the names are measured again for each sub-row added.
    FitNameColumn();
}

void CPropertyGridView::UpdateRow(CMFCPropertyGridProperty* pProp)
{
    QTreeWidgetItem* item = RowItem(pProp);
    if (!item || !m_pGrid)
        return;
    const QString value = pProp->IsGroup() ? QString() : ToQString(pProp->FormatProperty());
    // Compared with the text shown before this update, so assistive tools are told only of a real
    // change in the shown value.
    const bool bValueChanged = item->text(kValueColumn) != value;
    item->setText(kNameColumn, ToQString(pProp->GetName()));
    item->setText(kValueColumn, value);
    QFont rowFont = font();
    // Groups are always bold; other rows are bold only while the grid marks modified properties
    // and this property reports its value changed.
    rowFont.setBold(pProp->IsGroup() || (m_pGrid->IsMarkModifiedProperties() && pProp->IsValueChanged()));
    item->setFont(kNameColumn, rowFont);
    item->setFont(kValueColumn, rowFont);
    if (pProp->IsGroup()) {
        item->setBackground(kNameColumn, palette().brush(QPalette::AlternateBase));
        // Set only when the two differ, because setExpanded emits itemExpanded or itemCollapsed,
        // which report back to the grid through OnViewExpand; IsExpanded is a BOOL, hence the
        // comparison with FALSE.
        if (item->isExpanded() != (pProp->IsExpanded() != FALSE))
            item->setExpanded(pProp->IsExpanded());
    }
    // The description strip follows the selected row's name and description.
    if (pProp == m_pGrid->GetCurSel())
        UpdateDescription();
    if (bValueChanged)
        NotifyAccessible(pProp, static_cast<int>(QAccessible::ValueChanged));
}

void CPropertyGridView::UpdateAllRows()
{
    // The map keys are const, but UpdateRow takes the property itself.
    for (const auto& [pProp, item] : m_items)
        UpdateRow(const_cast<CMFCPropertyGridProperty*>(pProp));
}

void CPropertyGridView::RemoveAllRows()
{
    // The editor is closed before the items it sits over are cleared, and the interfaces are
    // deleted before the map that finds them is emptied.
    CloseEditor();
    for (const auto& [pProp, id] : m_accessible)
        QAccessible::deleteAccessibleInterface(id);
    m_accessible.clear();
    m_items.clear();
    clear();
    // Refreshes the strip from whatever the grid now has selected.
    UpdateDescription();
}

void CPropertyGridView::SelectRow(CMFCPropertyGridProperty* pProp)
{
    QTreeWidgetItem* item = RowItem(pProp);
    // setCurrentItem is called only on a change, because currentChanged reports to the grid
    // through OnViewSelect; a property without a row clears the current item.
    if (item != currentItem())
        setCurrentItem(item);
    if (item)
        scrollToItem(item);
}

void CPropertyGridView::ShowHeader(bool bShown, const QString& left, const QString& right)
{
    setHeaderLabels({ left, right });
    // The labels are set even while the header stays hidden.
    setHeaderHidden(!bShown);
}

void CPropertyGridView::ShowDescriptionArea(bool bShown)
{
    m_bDescriptionShown = bShown;
    m_pDescription->setVisible(bShown);
    PlaceDescription();
}

void CPropertyGridView::PlaceDescription()
{
    // Three lines plus 8 pixels: with a line spacing of 16 the strip is 56 high; a hidden strip
    // reserves nothing.
    const int nHeight = m_bDescriptionShown ? 3 * fontMetrics().lineSpacing() + 8 : 0;
    // The bottom viewport margin keeps the tree's rows clear of the strip that the label covers.
    setViewportMargins(0, 0, 0, nHeight);
    if (!m_bDescriptionShown)
        return;
    const QRect inner = contentsRect();
    // contentsRect's bottom is inclusive, hence the +1: with a bottom of 299 and a height of 56,
    // the label starts at y 244.
    m_pDescription->setGeometry(inner.left(), inner.bottom() + 1 - nHeight, inner.width(), nHeight);
}

void CPropertyGridView::UpdateDescription()
{
    CMFCPropertyGridProperty* pProp = m_pGrid ? m_pGrid->GetCurSel() : nullptr;
    QString text;
    if (pProp) {
        // Escaped because the label shows rich text. The name is shown in bold, with the
        // description on the next line when there is one; no selection gives an empty strip.
        text = QStringLiteral("<b>") + ToQString(pProp->GetName()).toHtmlEscaped() + QStringLiteral("</b>");
        if (!pProp->GetDescription().IsEmpty())
            text += QStringLiteral("<br>") + ToQString(pProp->GetDescription()).toHtmlEscaped();
    }
    m_pDescription->setText(text);
}

void CPropertyGridView::OpenEditor(
    CMFCPropertyGridProperty* pProp, const QString& text, const QStringList& options, bool bEditable)
{
    // Only one editor exists at a time.
    CloseEditor();
    QTreeWidgetItem* item = RowItem(pProp);
    if (!item)
        return;
    scrollToItem(item);
    if (options.isEmpty()) {
        // A child of the viewport, so it lies over the value cell, and PlaceEditor keeps it there.
        m_pLine = new QLineEdit(viewport());
        m_pLine->setFrame(false);
        m_pLine->setText(text);
        m_editor = m_pLine;
    } else {
        m_pCombo = new QComboBox(viewport());
        m_pCombo->setEditable(bEditable);
        m_pCombo->setInsertPolicy(QComboBox::NoInsert);
        m_pCombo->addItems(options);
        if (bEditable) {
            m_pCombo->setEditText(text);
            // The combo's own line edit receives the key presses, so it is watched too, for Enter,
            // Escape and Tab.
            m_pCombo->lineEdit()->installEventFilter(this);
        } else {
            // A text that is not among the options gives -1, which leaves the list without a
            // current item.
            m_pCombo->setCurrentIndex(static_cast<int>(options.indexOf(text)));
        }
        // activated fires only when the user chooses an item, not for the setCurrentIndex above.
        QObject::connect(m_pCombo, &QComboBox::activated, this, [this](int index) {
            if (m_pGrid)
                m_pGrid->OnViewOptionChosen(index);
        });
        m_editor = m_pCombo;
    }
    m_pEditorRow = pProp;
    m_editor->setAccessibleName(ToQString(pProp->GetName()));
    m_editor->installEventFilter(this);
    PlaceEditor();
    m_editor->show();
    // Focused with the text selected, so typing replaces the value at once.
    m_editor->setFocus(Qt::OtherFocusReason);
    if (m_pLine)
        m_pLine->selectAll();
    else if (m_pCombo->lineEdit())
        m_pCombo->lineEdit()->selectAll();
}

void CPropertyGridView::CloseEditor()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor.data();
    // A message box that refused the text may still be going away: the dialog's own focus
    // widget tells where the keyboard goes back to.
    const bool bHadFocus = IsInEditor(QApplication::focusWidget()) || IsInEditor(window()->focusWidget());
    // The filters come off and the members are cleared before focus moves, since setFocus sends
    // the editor a FocusOut that must not reach OnEditorFocusOut and end the edit again.
    editor->removeEventFilter(this);
    if (m_pCombo && m_pCombo->lineEdit())
        m_pCombo->lineEdit()->removeEventFilter(this);
    m_editor = nullptr;
    m_pCombo = nullptr;
    m_pLine = nullptr;
    m_pEditorRow = nullptr;
    // Focus returns to the tree only if it was in the editor, and this happens before the editor
    // hides, so hiding it does not send the focus elsewhere.
    if (bHadFocus)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    // The editor may be the sender of what is being handled.
    editor->deleteLater();
}

QString CPropertyGridView::EditorText() const
{
    if (m_pLine)
        return m_pLine->text();
    // For a combo, currentText is the edit text when it is editable and the chosen option when it
    // is not.
    if (m_pCombo)
        return m_pCombo->currentText();
    return QString();
}

void CPropertyGridView::SetEditorText(const QString& text)
{
    if (m_pLine) {
        m_pLine->setText(text);
    } else if (m_pCombo && m_pCombo->isEditable()) {
        m_pCombo->setEditText(text);
    } else if (m_pCombo) {
        // A fixed list takes only an exact, case-sensitive match of an option; any other text
        // leaves the choice as it was.
        const int index = m_pCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_pCombo->setCurrentIndex(index);
    }
}

void CPropertyGridView::ShowEditorPopup()
{
    if (m_pCombo)
        m_pCombo->showPopup();
}

void CPropertyGridView::PlaceEditor()
{
    // Called after every scroll, resize, header change and layout pass, because the view does not
    // move this editor itself.
    if (!m_editor || !m_pEditorRow)
        return;
    QTreeWidgetItem* item = RowItem(m_pEditorRow);
    // The value cell of the editor's row; if the row is gone, the editor gets an empty geometry.
    const QRect cell = item ? visualRect(indexFromItem(item, kValueColumn)) : QRect();
    m_editor->setGeometry(cell);
}

bool CPropertyGridView::eventFilter(QObject* watched, QEvent* event)
{
    const bool bEditor = m_editor && (watched == m_editor.data() || (m_pCombo && watched == m_pCombo->lineEdit()));
    if (bEditor) {
        // A handled key is eaten, so the editor never sees Enter, Escape or Tab; a focus loss is
        // only watched and is passed on.
        if (event->type() == QEvent::KeyPress && OnEditorKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            OnEditorFocusOut(static_cast<QFocusEvent*>(event));
    }
    return QTreeWidget::eventFilter(watched, event);
}

bool CPropertyGridView::OnEditorKey(QKeyEvent* event)
{
    if (!m_pGrid)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pGrid->EndEditItem(TRUE);
        return true;
    case Qt::Key_Escape:
        m_pGrid->EndEditItem(FALSE);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab commits, and moves on only when the grid accepts the value; the key is eaten either
        // way, so a refused value keeps the focus in the editor. Backtab, or Tab with Shift, moves
        // back.
        if (m_pGrid->EndEditItem(TRUE))
            focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    default:
        return false;
    }
}

bool CPropertyGridView::IsInEditor(const QWidget* widget) const
{
    // The drop list is a window of its own, but the editor's.
    for (const QWidget* w = widget; w && m_editor; w = w->parentWidget())
        if (w == m_editor.data())
            return true;
    return false;
}

void CPropertyGridView::OnEditorFocusOut(QFocusEvent* event)
{
    // A message box or a drop list takes the focus for a moment: the edit goes on.
    if (!m_pGrid || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Focus that moves within the editor, such as to the combo's own line edit, or an open popup,
    // also keeps the edit going; anything else commits it.
    if (IsInEditor(QApplication::focusWidget()) || QApplication::activePopupWidget())
        return;
    m_pGrid->EndEditItem(TRUE);
}

void CPropertyGridView::keyPressEvent(QKeyEvent* event)
{
    // Keys are taken over only when there is a current row and a grid; otherwise the tree handles
    // them.
    CMFCPropertyGridProperty* pProp = RowProperty(currentItem());
    if (pProp && m_pGrid) {
        const bool bAltDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter folds or unfolds a group and starts editing any other row.
            if (pProp->IsGroup())
                currentItem()->setExpanded(!currentItem()->isExpanded());
            else
                m_pGrid->EditItem(pProp);
            event->accept();
            return;
        case Qt::Key_F2:
            if (!pProp->IsGroup())
                m_pGrid->EditItem(pProp);
            event->accept();
            return;
        case Qt::Key_F4:
        case Qt::Key_Down:
            // F4 or Alt+Down opens the editor and then its drop list; a plain Down falls through
            // to the tree's own navigation.
            if (event->key() == Qt::Key_F4 || bAltDown) {
                if (!pProp->IsGroup() && m_pGrid->EditItem(pProp))
                    ShowEditorPopup();
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void CPropertyGridView::mousePressEvent(QMouseEvent* event)
{
    // The base runs first, so the clicked row is current before an edit starts.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_pGrid)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    CMFCPropertyGridProperty* pProp = index.isValid() ? RowProperty(itemFromIndex(index)) : nullptr;
    // Only a left click in the value column of a row that is not a group starts an edit.
    if (!pProp || pProp->IsGroup() || index.column() != kValueColumn)
        return;
    // The drop list opens on a click only for a fixed list; an editable combo waits for typing.
    if (m_pGrid->EditItem(pProp) && m_pCombo && !m_pCombo->isEditable()) {
        // After this click is done, so that its release does not choose an option at once.
        QPointer<QComboBox> combo(m_pCombo);
        QTimer::singleShot(0, this, [combo] {
            if (combo)
                combo->showPopup();
        });
    }
}

void CPropertyGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    CMFCPropertyGridProperty* pProp = index.isValid() ? RowProperty(itemFromIndex(index)) : nullptr;
    // A double click on a non-group row edits it and skips the base, which would fold; on groups
    // the base's expand-on-double-click applies.
    if (pProp && !pProp->IsGroup() && m_pGrid) {
        m_pGrid->EditItem(pProp);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CPropertyGridView::resizeEvent(QResizeEvent* event)
{
    // The strip, the name column and the editor follow the new size in that order, because the
    // editor's cell depends on the column width.
    QTreeWidget::resizeEvent(event);
    PlaceDescription();
    FitNameColumn();
    PlaceEditor();
}

void CPropertyGridView::FitNameColumn()
{
    // The names as wide as they need in bold (a changed row turns bold later), between a third and
    // two thirds of the width; a name that still does not fit tells itself whole in a tip.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The focus frame's margin plus one pixel, on each side.
    const int nMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    auto needed = [&](const QTreeWidgetItem* item) {
        // The root decoration counts as one indentation: with decorated roots, a sub-row of a
        // top-level group needs two indentations.
        int nDepth = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            ++nDepth;
        return indentation() * nDepth + metrics.horizontalAdvance(item->text(kNameColumn)) + nMargins;
    };
    int nNeeded = 0;
    for (const auto& [pProp, item] : m_items)
        nNeeded = std::max(nNeeded, needed(item));
    const int nWidth = viewport()->width();
    // Example with a viewport 600 wide: a need of 150 gives 200, and a need of 500 gives 400, with
    // a tip on every name wider than that.
    const int nColumn = std::clamp(nNeeded, nWidth / 3, std::max(nWidth / 3, nWidth * 2 / 3));
    setColumnWidth(kNameColumn, nColumn);
    for (const auto& [pProp, item] : m_items)
        item->setToolTip(kNameColumn, needed(item) > nColumn ? item->text(kNameColumn) : QString());
}

void CPropertyGridView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    PlaceEditor();
}

void CPropertyGridView::updateGeometries()
{
    QTreeWidget::updateGeometries();
    PlaceEditor();
}

void CPropertyGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeWidget::currentChanged(current, previous);
    // The grid hears of every change of current row, including its clearing, which gives null.
    CMFCPropertyGridProperty* pProp = current.isValid() ? RowProperty(itemFromIndex(current)) : nullptr;
    if (m_pGrid)
        m_pGrid->OnViewSelect(pProp);
    UpdateDescription();
    // Assistive tools are told of the focus move only while the view has the keyboard focus.
    if (hasFocus())
        NotifyAccessible(pProp, static_cast<int>(QAccessible::Focus));
}

QAccessibleInterface* CPropertyGridView::RowAccessible(CMFCPropertyGridProperty* pProp)
{
    // Only rows still in the view get an interface.
    if (!pProp || !RowItem(pProp))
        return nullptr;
    auto it = m_accessible.find(pProp);
    // One interface per row: the first call registers it and keeps its id, and later calls look it
    // up by that id, so the same pointer comes back each time.
    if (it != m_accessible.end())
        return QAccessible::accessibleInterface(it->second);
    auto* iface = new CPropertyGridRowAccessible(this, pProp);
    m_accessible[pProp] = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

QRect CPropertyGridView::RowScreenRect(const CMFCPropertyGridProperty* pProp) const
{
    QTreeWidgetItem* item = RowItem(pProp);
    QRect row = item ? visualItemRect(item) : QRect();
    if (row.isEmpty())
        return QRect();
    // The row spans the whole viewport width, whatever the columns, and is mapped to screen
    // coordinates; a row with no rect gives an empty rect.
    row.setLeft(0);
    row.setRight(viewport()->width() - 1);
    return QRect(viewport()->mapToGlobal(row.topLeft()), row.size());
}

CMFCPropertyGridProperty* CPropertyGridView::RowAtScreen(const QPoint& point) const
{
    const QPoint local = viewport()->mapFromGlobal(point);
    // Points on the header, on the description strip or outside the view give null.
    if (!viewport()->rect().contains(local))
        return nullptr;
    return RowProperty(itemAt(local));
}

void CPropertyGridView::NotifyAccessible(CMFCPropertyGridProperty* pProp, int nEvent)
{
    // Nothing is done while no assistive tool is listening, so no interfaces are created that
    // nobody needs.
    if (!pProp || !QAccessible::isActive())
        return;
    QAccessibleInterface* iface = RowAccessible(pProp);
    if (!iface)
        return;
    switch (static_cast<QAccessible::Event>(nEvent)) {
    case QAccessible::ValueChanged: {
        QAccessibleValueChangeEvent changed(iface, iface->text(QAccessible::Value));
        QAccessible::updateAccessibility(&changed);
        break;
    }
    case QAccessible::StateChanged: {
        QAccessible::State states;
        // Both flags are marked as changed, because a fold toggles the one and the other together.
        states.expanded = true;
        states.collapsed = true;
        QAccessibleStateChangeEvent changed(iface, states);
        QAccessible::updateAccessibility(&changed);
        break;
    }
    default: {
        QAccessibleEvent other(iface, static_cast<QAccessible::Event>(nEvent));
        QAccessible::updateAccessibility(&other);
        break;
    }
    }
}

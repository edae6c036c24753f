/*
 * Builds the combo box on a toolkit combo widget. Every public call becomes a CB_* message that
 * DefWindowProc carries out on the widget, and toolkit signals become CBN_* notifications to the
 * parent through Notify. CComboBoxWidget reports the drop-down list opening and closing, paints an
 * owner-drawn selection field, and passes the open list's mouse and key input to OnDropListInput.
 * CComboDelegate draws and measures owner-drawn entries through SendDraw and SendMeasure, which go
 * to the parent and come back as DrawItem and MeasureItem. CComboAccessible, installed once
 * through a factory, gives assistive tools the box's name, value, state and children; m_bQuiet is
 * set around each change the box makes itself, so none of them notifies.
 */
#include "platform/ui/ComboBox.h"

#include "platform/ui/DC.h"
#include "platform/ui/LabelRelation.h"
#include "platform/ui/PainterSurface.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>

namespace {

// True for either owner-draw style; the two differ only in that a fixed box caches its first
// measured height.
bool IsOwnerDraw(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

} // namespace

// The box's widget: tells its window when the drop-down list opens and closes, paints an
// owner-drawn selection field through the box and offers the open list's input to the box first.
class CComboBoxWidget : public QComboBox {
public:
    CComboBoxWidget(CComboBox* owner, QWidget* parent)
        : QComboBox(parent)
        , m_pOwner(owner)
    {
    }

    void showPopup() override
    {
        // CBN_DROPDOWN goes out before the list opens, and the parent's handler may destroy the
        // window, so the popup opens only while the box still has one.
        m_pOwner->Notify(CBN_DROPDOWN);
        if (!m_pOwner->GetSafeHwnd())
            return;
        // Cleared here and set by the activated handler, so the delayed check in hidePopup can
        // tell a choice from a cancel.
        m_bChosen = false;
        // The filters are installed on the first opening only; m_bFiltering keeps later openings
        // from installing them again.
        if (!m_bFiltering) {
            m_bFiltering = true;
            view()->viewport()->installEventFilter(this);
            view()->installEventFilter(this);
        }
        QComboBox::showPopup();
        // Set only after the toolkit opened the list, so CB_GETDROPPEDSTATE and hidePopup see the
        // list as dropped only when it really opened.
        m_bDropped = true;
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // hidePopup can run when the list was never opened through showPopup; only a real close
        // sends CBN_CLOSEUP.
        if (m_bDropped) {
            m_bDropped = false;
            m_pOwner->Notify(CBN_CLOSEUP);
            // A choice made with this close is told right after it.
            QTimer::singleShot(0, this, [this] {
                // If no activated signal has set m_bChosen by the time the zero-delay timer runs,
                // the close counts as a cancel, and CBN_SELENDCANCEL follows CBN_CLOSEUP.
                if (!m_bChosen)
                    m_pOwner->Notify(CBN_SELENDCANCEL);
            });
        }
    }
    // The child list marks the current entry selected to assistive tools also while it is
    // closed; the toolkit marks it only as the list opens.
    void MarkCurrentEntry()
    {
        // Without a selection model there is nothing to mark.
        QItemSelectionModel* selection = view()->selectionModel();
        if (!selection)
            return;
        // The index is built with the box's own model column and root, so it names the entry the
        // list view shows; an invalid one (currentIndex -1) clears the mark instead.
        const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
        if (current.isValid())
            selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        else
            selection->clear();
    }
    // Tells assistive tools what an owner-drawn field shows now, when that changed.
    void AnnounceShown(const QString& shown)
    {
        // Equal texts in a row are dropped, so assistive tools hear each change only once.
        if (shown == m_strAnnounced)
            return;
        m_strAnnounced = shown;
        QAccessibleValueChangeEvent event(this, shown);
        QAccessible::updateAccessibility(&event);
    }
    // m_bDropped: the list is open as showPopup and hidePopup know it. m_bChosen: an entry was
    // activated during the current opening. m_nItemHeight: the entry height from SetItemHeight, or
    // cached from a fixed box's first measure; 0 when there is none.
    bool m_bDropped = false;
    bool m_bChosen = false;
    int m_nItemHeight = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Clicks on the list's viewport: wParam is 1 when the point lies inside the viewport, and
        // the item is the row under the point or -1. When the owner returns TRUE the event is
        // swallowed and the list stays open.
        if (watched == view()->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = view()->indexAt(pos);
            const bool inside = view()->viewport()->rect().contains(pos);
            return m_pOwner->OnDropListInput(type == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                inside ? 1 : 0, index.isValid() ? index.row() : -1);
        }
        if (watched == view() && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only printable characters are offered, as WM_CHAR with the first character's code;
            // navigation keys go to the list as usual.
            if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
                const QModelIndex index = view()->currentIndex();
                return m_pOwner->OnDropListInput(
                    WM_CHAR, key->text().at(0).unicode(), index.isValid() ? index.row() : -1);
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // The toolkit paints editable boxes and boxes that are not owner-drawn; only an
        // owner-drawn drop-down list has its field drawn by the owner.
        if (!IsOwnerDraw(m_pOwner->GetStyle()) || isEditable()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The frame and arrow are drawn with the text and icon removed, so only the owner's
        // drawing shows in the field.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // rcItem and the surface both take the edit-field rectangle, in widget coordinates with a
        // zero origin.
        CPainterSurface surface(painter, this, QPoint(0, 0), field);
        CDC dc(&surface);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(m_pOwner->GetDlgCtrlID());
        // itemID -1 marks the selection field rather than a list entry; a focused field is drawn
        // as selected and focused.
        dis.itemID = static_cast<UINT>(-1);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_pOwner->GetSafeHwnd();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = FromQRect(field);
        m_pOwner->SendDraw(dis);
    }

private:
    CComboBox* m_pOwner;
    bool m_bFiltering = false;
    QString m_strAnnounced;
};

// Paints and measures owner-drawn entries through the box.
class CComboDelegate : public QStyledItemDelegate {
public:
    CComboDelegate(CComboBox* owner, CComboBoxWidget* widget)
        : QStyledItemDelegate(widget)
        , m_pOwner(owner)
        , m_pWidget(widget)
    {
    }

    // Each entry is drawn by the owner on the list's viewport. A hovered entry counts as selected,
    // so the owner highlights the entry under the cursor.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* viewport = m_pWidget->view()->viewport();
        CPainterSurface surface(*painter, viewport, QPoint(0, 0), option.rect);
        CDC dc(&surface);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(m_pOwner->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        const bool selected = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_MouseOver);
        dis.itemState = (selected ? ODS_SELECTED : 0) | ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0)
            | (m_pWidget->isEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_pOwner->GetSafeHwnd();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = FromQRect(option.rect);
        // Item data lives in Qt::UserRole as a quintptr, where Insert and CB_SETITEMDATA store it.
        dis.itemData = static_cast<UINT_PTR>(index.data(Qt::UserRole).value<quintptr>());
        m_pOwner->SendDraw(dis);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A height from SetItemHeight, or from an earlier measure of a fixed box, is used without
        // asking the owner.
        if (m_pWidget->m_nItemHeight > 0) {
            size.setHeight(m_pWidget->m_nItemHeight);
            return size;
        }
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(m_pOwner->GetDlgCtrlID());
        mis.itemID = static_cast<UINT>(index.row());
        // The owner starts from the toolkit's proposed height and may replace it; for example, a
        // proposed 20 that MeasureItem sets to 24 makes the entry 24 high.
        mis.itemHeight = static_cast<UINT>(size.height());
        mis.itemData = static_cast<UINT_PTR>(index.data(Qt::UserRole).value<quintptr>());
        m_pOwner->SendMeasure(mis);
        size.setHeight(static_cast<int>(mis.itemHeight));
        // A fixed-height box measures once: the first answer is cached in m_nItemHeight and used
        // for every later entry. A variable box asks for each entry.
        if (m_pOwner->GetStyle() & CBS_OWNERDRAWFIXED)
            m_pWidget->m_nItemHeight = size.height();
        return size;
    }

private:
    CComboBox* m_pOwner;
    CComboBoxWidget* m_pWidget;
};

namespace {

// Assistive tools read a box as they read the toolkit's own combo box beside its label: its name
// is what its field shows (the dialog's name for it, its label's text, only while the field is
// empty), its label is its "labelled by" relation, and its value the field's text too; screen
// readers on this desktop speak the label from the relation and the value from the name. An
// owner-drawn drop-down list shows a field that need not be an entry (a check box list's joined
// ticks): what it shows is the box's window text. The entries (with their ticks, the current one
// selected) are its child list, an editable box's field the child after it; pressing it opens or
// closes the list.
class CComboAccessible : public QAccessibleWidget {
public:
    CComboAccessible(CComboBoxWidget* widget, CComboBox* owner)
        : QAccessibleWidget(widget, QAccessible::ComboBox)
        , m_pOwner(owner)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // Value is always what the field shows; Name is that too, except when it is empty, where
        // the widget's own name is used.
        if (t == QAccessible::Value)
            return Shown();
        if (t == QAccessible::Name) {
            const QString shown = Shown();
            if (!shown.isEmpty())
                return shown;
        }
        return QAccessibleWidget::text(t);
    }
    CAccessibleRelations relations(QAccessible::Relation match) const override
    {
        // Adds the label relation on top of the toolkit's own relations.
        return AddLabelRelation(QAccessibleWidget::relations(match), widget(), match);
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.expandable = true;
        // Expanded follows whether the list view is visible, not m_bDropped.
        st.expanded = Box()->view()->isVisible();
        st.collapsed = !st.expanded;
        st.editable = Box()->isEditable();
        return st;
    }
    // Child 0 is the list view; an editable box with a line edit adds its field as child 1.
    int childCount() const override { return Box()->isEditable() && Box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && childCount() == 2)
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == Box()->view())
            return 0;
        return childCount() == 2 && child->object() == Box()->lineEdit() ? 1 : -1;
    }
    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
    void doAction(const QString& actionName) override
    {
        // Both actions toggle the list: they open it when hidden and close it when visible. Any
        // other name does nothing.
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }
    // No key bindings are reported for either action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString Shown() const
    {
        // An owner-drawn box reports its window text, but only while the handle taken at
        // construction still maps to a window. Otherwise, and for other boxes, it reports the line
        // edit's text or the current entry's text.
        if (IsOwnerDraw(m_pOwner->GetStyle()) && CWnd::FromHandle(m_hWnd))
            return ToQString(m_pOwner->GetWindowText());
        return Box()->isEditable() && Box()->lineEdit() ? Box()->lineEdit()->text() : Box()->currentText();
    }
    CComboBoxWidget* Box() const { return static_cast<CComboBoxWidget*>(widget()); }
    CComboBox* m_pOwner;
    // Taken once when the interface is made; this relies on m_pOwner being declared, and so
    // initialised, before it.
    HWND m_hWnd = m_pOwner->GetSafeHwnd();
};

QAccessibleInterface* ComboFactory(const QString&, QObject* object)
{
    // Answers only for a CComboBoxWidget whose window maps back to a CComboBox; nullptr leaves any
    // other object to other factories.
    auto* box = dynamic_cast<CComboBoxWidget*>(object);
    if (!box)
        return nullptr;
    auto* owner = dynamic_cast<CComboBox*>(CWndImpl::FromWidget(box));
    if (!owner)
        return nullptr;
    return new CComboAccessible(box, owner);
}

CComboBoxWidget* Box(const CWnd* wnd)
{
    // The cast holds because CreateWidget is what makes a box's widget.
    return static_cast<CComboBoxWidget*>(wnd->GetSafeWidget());
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The box starts with an empty window text; CreateWidget picks the kind of widget from the
    // style.
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(QWidget* parentWidget)
{
    // The static initialiser installs the accessibility factory once per process, when the first
    // box is created.
    static const bool installed = [] {
        QAccessible::installFactory(&ComboFactory);
        return true;
    }();
    (void)installed;
    auto* box = new CComboBoxWidget(this, parentWidget);
    // The low two style bits pick the kind: CBS_SIMPLE (1) and CBS_DROPDOWN (2) get an editable
    // field, and CBS_DROPDOWNLIST (3) gets none.
    DWORD type = m_dwStyle & 0x3;
    box->setEditable(type == CBS_SIMPLE || type == CBS_DROPDOWN);
    // The box keeps the entries where the layer puts them; typing never adds one.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    // Without WS_TABSTOP the box takes focus only by click, so tabbing passes it by; the line edit
    // below gets the same policy.
    box->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (IsOwnerDraw(m_dwStyle))
        box->setItemDelegate(new CComboDelegate(this, box));
    // Keeps the child list's accessible selection in step with every change of current index,
    // including quiet ones.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] { box->MarkCurrentEntry(); });
    QObject::connect(box, &QComboBox::activated, box, [this, box] {
        // activated follows a user's choice, and m_bQuiet filters out those that occur while the
        // box changes itself. Setting m_bChosen keeps the pending cancel check in hidePopup
        // silent.
        if (m_bQuiet)
            return;
        box->m_bChosen = true;
        Notify(CBN_SELCHANGE);
        Notify(CBN_SELENDOK);
    });
    if (QLineEdit* edit = box->lineEdit()) {
        edit->setFocusPolicy(box->focusPolicy());
        // textEdited fires for typing but not for setText, so text set by calls tells nothing.
        QObject::connect(edit, &QLineEdit::textEdited, box, [this] {
            Notify(CBN_EDITUPDATE);
            Notify(CBN_EDITCHANGE);
        });
    }
    return box;
}

void CComboBox::Notify(WORD nCode)
{
    // Every notification passes through here, so m_bQuiet silences them all at once.
    if (!m_bQuiet)
        CWndImpl::NotifyParent(this, nCode);
}

CString CComboBox::GetWidgetText() const
{
    CComboBoxWidget* box = Box(this);
    if (!box)
        return CString();
    // An editable box reads the typed text, which may match no entry; a drop-down list reads the
    // current entry's text.
    return FromQString(box->isEditable() ? box->lineEdit()->text() : box->currentText());
}

void CComboBox::SetWidgetText(const CString& text)
{
    CComboBoxWidget* box = Box(this);
    if (!box)
        return;
    // In a drop-down list, a text selects the entry equal to it, ignoring case. A text that
    // matches nothing gets index -1, which clears the selection, and an empty text leaves the
    // selection as it was.
    m_bQuiet = true;
    if (box->isEditable())
        box->lineEdit()->setText(ToQString(text));
    else if (!text.IsEmpty())
        box->setCurrentIndex(Find(-1, text, true));
    m_bQuiet = false;
}

int CComboBox::Insert(int nIndex, const CString& text, bool bSorted)
{
    CComboBoxWidget* box = Box(this);
    int count = box->count();
    // A sorted insert puts the entry before the first text that compares greater, ignoring case,
    // so equal texts keep insertion order; for example, adding "b" to "a", "B", "c" puts it at
    // index 2.
    if (bSorted) {
        nIndex = count;
        for (int i = 0; i < count; ++i) {
            if (text.CompareNoCase(reinterpret_cast<const char16_t*>(box->itemText(i).utf16())) < 0) {
                nIndex = i;
                break;
            }
        }
    } else if (nIndex < 0 || nIndex > count) {
        if (nIndex > count)
            return CB_ERR;
        nIndex = count;
    }
    m_bQuiet = true;
    int current = box->currentIndex();
    // Each new entry carries item data 0 in Qt::UserRole, which GetItemData and the delegate read.
    box->insertItem(nIndex, ToQString(text), QVariant::fromValue<quintptr>(0));
    // An entry added never becomes the selection by itself.
    if (current < 0)
        box->setCurrentIndex(-1);
    m_bQuiet = false;
    return nIndex;
}

int CComboBox::Find(int nStartAfter, const CString& text, bool bExact) const
{
    CComboBoxWidget* box = Box(this);
    int count = box->count();
    if (count == 0)
        return CB_ERR;
    // A start outside 0..count-1 searches from entry 0. Otherwise the search begins after
    // nStartAfter and wraps; for example, with 5 entries and nStartAfter 3 the order is 4, 0, 1,
    // 2, 3.
    int start = nStartAfter < 0 || nStartAfter >= count ? 0 : nStartAfter + 1;
    for (int k = 0; k < count; ++k) {
        int i = (start + k) % count;
        CString entry = FromQString(box->itemText(i));
        // Exact compares whole texts. Otherwise the entry's first text.GetLength() characters must
        // equal text. Both comparisons ignore case.
        bool hit = bExact
            ? entry.CompareNoCase(text) == 0
            : entry.GetLength() >= text.GetLength() && entry.Left(text.GetLength()).CompareNoCase(text) == 0;
        if (hit)
            return i;
    }
    return CB_ERR;
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CComboBoxWidget* box = Box(this);
    // Before the widget exists, every message falls through to the base window procedure.
    if (!box)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const int count = box->count();
    // A null lParam is read as an empty text.
    auto text
        = [lParam] { return CString(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u""); };
    switch (message) {
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return box->currentIndex() < 0 ? CB_ERR : box->currentIndex();
    case CB_SETCURSEL: {
        int n = static_cast<int>(wParam);
        m_bQuiet = true;
        // An index out of range clears the selection, and an editable box's typed text, and
        // answers CB_ERR. With 3 entries, for example, both 3 and -1 clear and return -1.
        box->setCurrentIndex(n >= 0 && n < count ? n : -1);
        if (n < 0 || n >= count) {
            if (box->isEditable())
                box->lineEdit()->clear();
        }
        m_bQuiet = false;
        return n >= 0 && n < count ? n : CB_ERR;
    }
    case CB_ADDSTRING:
        return Insert(-1, text(), (m_dwStyle & CBS_SORT) != 0);
    case CB_INSERTSTRING:
        // The WPARAM goes through LONG, so a -1 sent as WPARAM comes back negative and appends.
        return Insert(static_cast<int>(static_cast<LONG>(wParam)), text(), false);
    case CB_DELETESTRING: {
        int n = static_cast<int>(wParam);
        if (n < 0 || n >= count)
            return CB_ERR;
        // DeleteItem sees the entry's item data before the entry goes. The answer is the count
        // left; for example, deleting one of 4 entries gives 3.
        ForgetEntry(n);
        m_bQuiet = true;
        box->removeItem(n);
        m_bQuiet = false;
        return count - 1;
    }
    case CB_RESETCONTENT:
        // Every entry is handed to DeleteItem, last to first, before the list is cleared.
        for (int i = count - 1; i >= 0; --i)
            ForgetEntry(i);
        m_bQuiet = true;
        box->clear();
        if (box->isEditable())
            box->lineEdit()->clear();
        m_bQuiet = false;
        return 0;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        int n = static_cast<int>(wParam);
        if (n < 0 || n >= count)
            return CB_ERR;
        CString entry = FromQString(box->itemText(n));
        // CB_GETLBTEXT writes into the CString* given in lParam; both messages answer with the
        // text's length.
        if (message == CB_GETLBTEXT && lParam)
            *reinterpret_cast<CString*>(lParam) = entry;
        return entry.GetLength();
    }
    case CB_GETITEMDATA: {
        int n = static_cast<int>(wParam);
        return n >= 0 && n < count ? static_cast<LRESULT>(box->itemData(n).value<quintptr>()) : CB_ERR;
    }
    case CB_SETITEMDATA: {
        int n = static_cast<int>(wParam);
        if (n < 0 || n >= count)
            return CB_ERR;
        box->setItemData(n, QVariant::fromValue<quintptr>(static_cast<quintptr>(lParam)));
        return 0;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(static_cast<int>(static_cast<LONG>(wParam)), text(), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        // A prefix search as in CB_FINDSTRING; when nothing matches, the selection is left as it
        // was.
        int n = Find(static_cast<int>(static_cast<LONG>(wParam)), text(), false);
        if (n == CB_ERR)
            return CB_ERR;
        m_bQuiet = true;
        box->setCurrentIndex(n);
        m_bQuiet = false;
        return n;
    }
    case CB_SHOWDROPDOWN:
        // Opening goes through showPopup, so CBN_DROPDOWN is sent as for a user's opening; the
        // answer is always TRUE.
        if (wParam)
            box->showPopup();
        else
            box->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        // Reads the widget's own flag, which is set only after the list really opened.
        return box->m_bDropped ? TRUE : FALSE;
    case CB_SETEDITSEL: {
        if (!box->isEditable())
            return CB_ERR;
        QLineEdit* edit = box->lineEdit();
        int length = static_cast<int>(edit->text().size());
        // Start and end are the signed 16-bit halves of lParam; for example, 0xFFFF0002 gives
        // start 2 and end -1, which selects from character 2 to the end.
        int start = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
        int end = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
        // A negative start removes the selection, whatever the end.
        if (start < 0) {
            edit->deselect();
            return TRUE;
        }
        // Both ends are clamped to the text length, and a negative end means the end of the text.
        start = std::min(start, length);
        end = end < 0 ? length : std::min(end, length);
        edit->setSelection(start, end - start);
        return TRUE;
    }
    default: {
        // The base handles the message first; focus changes are then told to the parent as
        // CBN_SETFOCUS and CBN_KILLFOCUS.
        LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
        if (message == WM_SETFOCUS)
            Notify(CBN_SETFOCUS);
        else if (message == WM_KILLFOCUS)
            Notify(CBN_KILLFOCUS);
        return result;
    }
    }
}

int CComboBox::GetCount() const
{
    // Each accessor sends its message so that a derived DefWindowProc sees it first; the
    // const_cast lets const accessors call SendMessage.
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // The string is emptied first, so an index out of range leaves it empty as well as answering
    // CB_ERR.
    rString.Empty();
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rString)));
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    SendMessage(CB_SHOWDROPDOWN, bShowIt ? TRUE : FALSE);
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    // Both ends are packed as 16-bit words, so -1 travels as 0xFFFF and the handler reads it back
    // as -1.
    return SendMessage(CB_SETEDITSEL, 0,
               static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))))
        == TRUE;
}

CString CComboBox::GetLBText(int nIndex) const
{
    CString text;
    GetLBText(nIndex, text);
    return text;
}

void CComboBox::ForgetEntry(int nIndex)
{
    // Fills the structure from the entry while it is still in the list, so it must run before the
    // entry is removed.
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(nIndex);
    dis.hwndItem = GetSafeHwnd();
    dis.itemData = GetItemData(nIndex);
    DeleteItem(&dis);
}

void CComboBox::OnDestroy()
{
    // Every entry is handed back before the window goes.
    ResetContent();
    // ResetContent runs while the widget still exists, so each entry reaches DeleteItem before the
    // base takes the window down.
    CWnd::OnDestroy();
}

void CComboBox::SendDraw(DRAWITEMSTRUCT& dis)
{
    // With a parent, drawing goes out as WM_DRAWITEM and the parent reflects it back through
    // OnChildNotify; a box without a parent draws itself directly.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dis));
    else
        DrawItem(&dis);
}

void CComboBox::SendMeasure(MEASUREITEMSTRUCT& mis)
{
    // Takes the same route as SendDraw, for WM_MEASUREITEM.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&mis));
    else
        MeasureItem(&mis);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Reflected draw and measure messages go to the virtual handlers and count as handled.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// The base owner-draw handlers do nothing, so drawing, measuring and freeing are left to a derived
// class.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) { }
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) { }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) { }

BOOL CComboBox::OnDropListInput(UINT, WPARAM, int)
{
    // FALSE lets the list handle every click and character itself.
    return FALSE;
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    CComboBoxWidget* box = Box(this);
    if (!box)
        return CB_ERR;
    // -1 sets the field: the widget's minimum height becomes the height plus 6, so 18 gives 24.
    // Any index of 0 or more sets one height for all entries, which the delegate then uses without
    // measuring.
    if (nIndex < 0)
        box->setMinimumHeight(static_cast<int>(cyItemHeight) + 6);
    else
        box->m_nItemHeight = static_cast<int>(cyItemHeight);
    return 0;
}

void CComboBox::RedrawDropList()
{
    if (CComboBoxWidget* box = Box(this)) {
        // The field repaints with the next paint event; an open list's viewport repaints at once.
        box->update();
        if (box->m_bDropped)
            box->view()->viewport()->repaint();
    }
}

void CComboBox::SetAccessibleCheck(int nIndex, BOOL bChecked)
{
    CComboBoxWidget* box = Box(this);
    if (!box || nIndex < 0 || nIndex >= box->count())
        return;
    // The tick is stored in the entry's Qt::CheckStateRole.
    box->setItemData(nIndex, bChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // Only an owner-drawn box announces, and only while assistive tools are active; its window
    // text is the value it shows.
    if (IsOwnerDraw(m_dwStyle) && QAccessible::isActive())
        box->AnnounceShown(ToQString(GetWindowText()));
}

#include "platform/ui/ComboBox.h"

#include "platform/ui/DC.h"
#include "platform/ui/PainterSurface.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>

namespace {

bool IsOwnerDraw(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool IsEditable(DWORD style)
{
    return (style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE;
}

} // namespace

// The box's widget: tells the box's parent what the user does, paints owner-drawn entries and
// the selection field through the box, and offers the open list's input to the box first.
class CComboWidget : public QComboBox {
public:
    CComboWidget(CComboBox* owner, QWidget* parent)
        : QComboBox(parent)
        , m_pOwner(owner)
    {
    }

    void Notify(WORD nCode)
    {
        if (m_pOwner->GetSafeHwnd())
            CWndImpl::NotifyParent(m_pOwner, nCode);
    }

    void showPopup() override
    {
        Notify(CBN_DROPDOWN);
        if (!m_pOwner->GetSafeHwnd())
            return;
        m_bChosen = false;
        if (!m_bFiltering) {
            m_bFiltering = true;
            view()->viewport()->installEventFilter(this);
            view()->installEventFilter(this);
        }
        QComboBox::showPopup();
    }

    void hidePopup() override
    {
        const bool wasShown = view()->isVisible();
        QComboBox::hidePopup();
        if (!wasShown)
            return;
        QPointer<CComboWidget> self(this);
        Notify(CBN_CLOSEUP);
        // A choice made with this close arrives right after it.
        QTimer::singleShot(0, this, [this] {
            if (!m_bChosen)
                Notify(CBN_SELENDCANCEL);
        });
    }

    void OnActivated()
    {
        m_bChosen = true;
        Notify(CBN_SELENDOK);
    }

    int m_nItemHeight = 0;
    int m_nFieldHeight = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == view()->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = view()->indexAt(pos);
            const bool inside = view()->viewport()->rect().contains(pos);
            return m_pOwner->OnDropListInput(
                type == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP, inside ? 1 : 0,
                index.isValid() ? index.row() : -1);
        }
        if (watched == view() && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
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
        if (!IsOwnerDraw(m_pOwner->GetStyle()) || isEditable()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        CPainterSurface surface(painter, this, QPoint(0, 0), field);
        CDC dc(&surface);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(m_pOwner->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(-1);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_pOwner->GetSafeHwnd();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = FromQRect(field);
        m_pOwner->SendDraw(dis);
    }

private:
    friend class CComboBox;
    CComboBox* m_pOwner;
    bool m_bChosen = false;
    bool m_bFiltering = false;
};

// Paints and measures owner-drawn entries through the box.
class CComboDelegate : public QStyledItemDelegate {
public:
    CComboDelegate(CComboBox* owner, CComboWidget* widget)
        : QStyledItemDelegate(widget)
        , m_pOwner(owner)
        , m_pWidget(widget)
    {
    }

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
        dis.itemData = static_cast<UINT_PTR>(index.data(Qt::UserRole).value<quintptr>());
        m_pOwner->SendDraw(dis);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_pWidget->m_nItemHeight > 0) {
            size.setHeight(m_pWidget->m_nItemHeight);
            return size;
        }
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(m_pOwner->GetDlgCtrlID());
        mis.itemID = static_cast<UINT>(index.row());
        mis.itemHeight = static_cast<UINT>(size.height());
        mis.itemData = static_cast<UINT_PTR>(index.data(Qt::UserRole).value<quintptr>());
        m_pOwner->SendMeasure(mis);
        size.setHeight(static_cast<int>(mis.itemHeight));
        if (m_pOwner->GetStyle() & CBS_OWNERDRAWFIXED)
            m_pWidget->m_nItemHeight = size.height();
        return size;
    }

private:
    CComboBox* m_pOwner;
    CComboWidget* m_pWidget;
};

namespace {

CComboWidget* Widget(const CComboBox* box)
{
    return static_cast<CComboWidget*>(box->GetSafeWidget());
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(QWidget* parentWidget)
{
    auto* combo = new CComboWidget(this, parentWidget);
    combo->setEditable(IsEditable(m_dwStyle));
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    if (IsOwnerDraw(m_dwStyle))
        combo->setItemDelegate(new CComboDelegate(this, combo));
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int) { combo->OnActivated(); });
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, combo](int) {
        if (!m_bProgrammatic)
            combo->Notify(CBN_SELCHANGE);
    });
    if (combo->lineEdit()) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString&) {
            combo->Notify(CBN_EDITUPDATE);
            combo->Notify(CBN_EDITCHANGE);
        });
    }
    return combo;
}

void CComboBox::SendDraw(DRAWITEMSTRUCT& dis)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dis));
    else
        DrawItem(&dis);
}

void CComboBox::SendMeasure(MEASUREITEMSTRUCT& mis)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&mis));
    else
        MeasureItem(&mis);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS)
        CWndImpl::NotifyParent(this, CBN_SETFOCUS);
    else if (message == WM_KILLFOCUS)
        CWndImpl::NotifyParent(this, CBN_KILLFOCUS);
    return result;
}

CString CComboBox::GetWidgetText() const
{
    CComboWidget* combo = Widget(this);
    if (!combo)
        return CString();
    return FromQString(combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText());
}

void CComboBox::SetWidgetText(const CString& text)
{
    CComboWidget* combo = Widget(this);
    if (!combo)
        return;
    if (combo->lineEdit()) {
        combo->lineEdit()->setText(ToQString(text));
        return;
    }
    const int index = FindStringExact(-1, text);
    if (index >= 0)
        SetCurSel(index);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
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

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) { }
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) { }

BOOL CComboBox::OnDropListInput(UINT, WPARAM, int)
{
    return FALSE;
}

int CComboBox::GetCount() const
{
    CComboWidget* combo = Widget(this);
    return combo ? combo->count() : 0;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    CComboWidget* combo = Widget(this);
    if (!combo)
        return CB_ERR;
    int at = combo->count();
    if (m_dwStyle & CBS_SORT) {
        const QString text = ToQString(lpszString ? lpszString : u"");
        at = 0;
        while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    return InsertString(at, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    CComboWidget* combo = Widget(this);
    if (!combo || nIndex > combo->count())
        return CB_ERR;
    if (nIndex < 0)
        nIndex = combo->count();
    m_bProgrammatic = true;
    combo->insertItem(nIndex, ToQString(lpszString ? lpszString : u""), QVariant::fromValue<quintptr>(0));
    m_bProgrammatic = false;
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    CComboWidget* combo = Widget(this);
    if (!combo || static_cast<int>(nIndex) >= combo->count())
        return CB_ERR;
    // The entry's item data is the box's to free before it goes.
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = nIndex;
    dis.hwndItem = GetSafeHwnd();
    dis.itemData = GetItemData(static_cast<int>(nIndex));
    DeleteItem(&dis);
    m_bProgrammatic = true;
    combo->removeItem(static_cast<int>(nIndex));
    m_bProgrammatic = false;
    return combo->count();
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) { }

void CComboBox::OnDestroy()
{
    // Every entry's data is handed back before the window goes.
    ResetContent();
    CWnd::OnDestroy();
}

void CComboBox::ResetContent()
{
    while (GetCount() > 0)
        DeleteString(static_cast<UINT>(GetCount() - 1));
}

int CComboBox::GetCurSel() const
{
    CComboWidget* combo = Widget(this);
    return combo ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    CComboWidget* combo = Widget(this);
    if (!combo || nSelect >= combo->count())
        return CB_ERR;
    m_bProgrammatic = true;
    combo->setCurrentIndex(nSelect < 0 ? -1 : nSelect);
    m_bProgrammatic = false;
    return nSelect < 0 ? CB_ERR : nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    CComboWidget* combo = Widget(this);
    if (!combo || nIndex < 0 || nIndex >= combo->count()) {
        rString.Empty();
        return CB_ERR;
    }
    rString = FromQString(combo->itemText(nIndex));
    return rString.GetLength();
}

CString CComboBox::GetLBText(int nIndex) const
{
    CString text;
    GetLBText(nIndex, text);
    return text;
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    return GetLBText(nIndex, text);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const int count = GetCount();
    const CString find = lpszFind ? lpszFind : u"";
    for (int n = 1; n <= count; ++n) {
        const int i = (nIndexStart + n) % count;
        if (i < 0)
            continue;
        if (GetLBText(i).CompareNoCase(find) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    const int count = GetCount();
    CString find = lpszString ? lpszString : u"";
    find.MakeLower();
    for (int n = 1; n <= count; ++n) {
        const int i = (nStartAfter + n) % count;
        if (i < 0)
            continue;
        CString text = GetLBText(i);
        text.MakeLower();
        if (text.Left(find.GetLength()) == find) {
            SetCurSel(i);
            return i;
        }
    }
    return CB_ERR;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    CComboWidget* combo = Widget(this);
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(combo->itemData(nIndex).value<quintptr>());
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    CComboWidget* combo = Widget(this);
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return CB_ERR;
    combo->setItemData(nIndex, QVariant::fromValue<quintptr>(static_cast<quintptr>(dwItemData)));
    return 0;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    CComboWidget* combo = Widget(this);
    if (!combo)
        return;
    if (bShowIt && !GetDroppedState())
        combo->showPopup();
    else if (!bShowIt && GetDroppedState())
        combo->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    CComboWidget* combo = Widget(this);
    return combo && combo->view()->isVisible();
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    CComboWidget* combo = Widget(this);
    if (!combo || !combo->lineEdit())
        return FALSE;
    QLineEdit* edit = combo->lineEdit();
    const int length = static_cast<int>(edit->text().size());
    if (nStartChar < 0) {
        edit->deselect();
        return TRUE;
    }
    const int start = std::min(nStartChar, length);
    const int end = nEndChar < 0 ? length : std::min(nEndChar, length);
    edit->setSelection(start, end - start);
    return TRUE;
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    CComboWidget* combo = Widget(this);
    if (!combo)
        return CB_ERR;
    if (nIndex < 0) {
        combo->m_nFieldHeight = static_cast<int>(cyItemHeight);
        combo->setMinimumHeight(static_cast<int>(cyItemHeight) + 6);
    } else {
        combo->m_nItemHeight = static_cast<int>(cyItemHeight);
    }
    return 0;
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    *lprect = RECT();
    CComboWidget* combo = Widget(this);
    if (!combo || !GetDroppedState())
        return;
    QWidget* viewport = combo->view()->viewport();
    *lprect = FromQRect(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
}

int CComboBox::DropListItemFromPoint(POINT ptScreen) const
{
    CComboWidget* combo = Widget(this);
    if (!combo || !GetDroppedState())
        return -1;
    QWidget* viewport = combo->view()->viewport();
    const QModelIndex index = combo->view()->indexAt(viewport->mapFromGlobal(QPoint(ptScreen.x, ptScreen.y)));
    return index.isValid() ? index.row() : -1;
}

void CComboBox::RedrawDropList()
{
    if (CComboWidget* combo = Widget(this)) {
        combo->update();
        if (GetDroppedState())
            combo->view()->viewport()->repaint();
    }
}

void CComboBox::SetAccessibleCheck(int nIndex, BOOL bChecked)
{
    CComboWidget* combo = Widget(this);
    if (!combo || nIndex < 0 || nIndex >= combo->count())
        return;
    combo->setItemData(nIndex, bChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

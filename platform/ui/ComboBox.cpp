#include "platform/ui/ComboBox.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

QComboBox* Box(const CWnd* wnd)
{
    return qobject_cast<QComboBox*>(wnd->GetSafeWidget());
}

// Where a new entry goes in a sorted list: behind every entry that is not greater, case ignored.
int SortedIndex(const QComboBox* box, const CString& text)
{
    int low = 0;
    int high = box->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (FromQString(box->itemText(mid)).CompareNoCase(text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID))
        return FALSE;
    // The rectangle's height is that of the open list; the box itself is one line high.
    QWidget* widget = GetSafeWidget();
    widget->resize(widget->width(), widget->sizeHint().height());
    return TRUE;
}

bool CComboBox::IsEditable() const
{
    return (m_dwStyle & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}

QWidget* CComboBox::CreateWidget(QWidget* parentWidget)
{
    auto* box = new QComboBox(parentWidget);
    box->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (IsEditable()) {
        box->setEditable(true);
        // Enter neither adds the text to the list nor completes it from the entries.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        QObject::connect(
            box->lineEdit(), &QLineEdit::textEdited, box, [this] { CWndImpl::NotifyParent(this, CBN_EDITCHANGE); });
    }
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box, [this] {
        CWndImpl::NotifyParent(this, CBN_SELCHANGE);
        CWndImpl::NotifyParent(this, CBN_SELENDOK);
    });
    // The template's initial list, whether the template's control or a dialog's own object
    // taking it over makes the box.
    if (const auto* pDialog = dynamic_cast<const CDialog*>(m_pParentWnd)) {
        for (const CDialogTemplate::Item& item : pDialog->GetDialogTemplate().m_items) {
            if (item.kind != CDialogTemplate::Kind::ComboBox || item.nID != m_nID || item.strText.IsEmpty())
                continue;
            const QStringList entries = ToQString(item.strText).split(QLatin1Char('\n'));
            for (const QString& entry : entries) {
                const CString text = FromQString(entry);
                box->insertItem((m_dwStyle & CBS_SORT) ? SortedIndex(box, text) : box->count(), entry);
            }
            box->setCurrentIndex(-1);
        }
    }
    return box;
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
    QComboBox* box = Box(this);
    return box ? FromQString(box->currentText()) : CString();
}

void CComboBox::SetWidgetText(const CString& text)
{
    QComboBox* box = Box(this);
    if (!box)
        return;
    if (box->isEditable())
        box->setEditText(ToQString(text));
    else if (!text.IsEmpty())
        box->setCurrentIndex(box->findText(ToQString(text), Qt::MatchFixedString));
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* box = Box(this);
    if (!box)
        return CB_ERR;
    const CString text(lpszString);
    return InsertString((m_dwStyle & CBS_SORT) ? SortedIndex(box, text) : box->count(), lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* box = Box(this);
    if (!box || nIndex < -1 || nIndex > box->count())
        return CB_ERR;
    if (nIndex == -1)
        nIndex = box->count();
    // Adding an entry selects none, as the platform's list does; the field keeps its text.
    const int nCurrent = box->currentIndex();
    const QString edit = box->currentText();
    const QSignalBlocker block(box);
    box->insertItem(nIndex, ToQString(CString(lpszString)));
    box->setCurrentIndex(nCurrent < 0 ? -1 : nCurrent >= nIndex ? nCurrent + 1 : nCurrent);
    if (box->isEditable())
        box->setEditText(edit);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* box = Box(this);
    if (!box || static_cast<int>(nIndex) >= box->count())
        return CB_ERR;
    const QSignalBlocker block(box);
    box->removeItem(static_cast<int>(nIndex));
    return box->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* box = Box(this)) {
        const QSignalBlocker block(box);
        box->clear();
        if (box->isEditable())
            box->clearEditText();
    }
}

int CComboBox::GetCount() const
{
    QComboBox* box = Box(this);
    return box ? box->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox* box = Box(this);
    return box && box->currentIndex() >= 0 ? box->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* box = Box(this);
    if (!box)
        return CB_ERR;
    const QSignalBlocker block(box);
    const bool bExists = nSelect >= 0 && nSelect < box->count();
    box->setCurrentIndex(bExists ? nSelect : -1);
    if (!bExists && box->isEditable())
        box->clearEditText();
    return bExists ? nSelect : CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* box = Box(this);
    if (!box)
        return CB_ERR;
    const CString find(lpszFind);
    const int n = box->count();
    // The search goes round from behind nIndexStart to the end and on from the start.
    for (int k = 1; k <= n; ++k) {
        const int i = (nIndexStart < 0 ? k - 1 : nIndexStart + k) % n;
        if (FromQString(box->itemText(i)).CompareNoCase(find) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* box = Box(this);
    if (!box || nIndex < 0 || nIndex >= box->count())
        return CB_ERR;
    rString = FromQString(box->itemText(nIndex));
    return rString.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    return GetLBText(nIndex, text);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* box = Box(this);
    if (!box || nIndex < 0 || nIndex >= box->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(box->itemData(nIndex).toULongLong());
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* box = Box(this);
    if (!box || nIndex < 0 || nIndex >= box->count())
        return CB_ERR;
    box->setItemData(nIndex, QVariant::fromValue(static_cast<qulonglong>(dwItemData)));
    return 0;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (QComboBox* box = Box(this)) {
        if (bShowIt)
            box->showPopup();
        else
            box->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    QComboBox* box = Box(this);
    return box && box->view() && box->view()->isVisible();
}

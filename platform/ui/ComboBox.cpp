#include "platform/ui/ComboBox.h"

#include "platform/ui/WndImpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

// The box's widget: tells its window when the drop-down list opens and closes.
class CComboBoxWidget : public QComboBox {
public:
    CComboBoxWidget(CComboBox* owner, QWidget* parent)
        : QComboBox(parent)
        , m_pOwner(owner)
    {
    }

    void showPopup() override
    {
        m_pOwner->Notify(CBN_DROPDOWN);
        QComboBox::showPopup();
        m_bDropped = true;
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (m_bDropped) {
            m_bDropped = false;
            m_pOwner->Notify(CBN_CLOSEUP);
        }
    }
    bool m_bDropped = false;

private:
    CComboBox* m_pOwner;
};

namespace {

CComboBoxWidget* Box(const CWnd* wnd)
{
    return static_cast<CComboBoxWidget*>(wnd->GetSafeWidget());
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(QWidget* parentWidget)
{
    auto* box = new CComboBoxWidget(this, parentWidget);
    DWORD type = m_dwStyle & 0x3;
    box->setEditable(type == CBS_SIMPLE || type == CBS_DROPDOWN);
    // The box keeps the entries where the layer puts them; typing never adds one.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    box->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(box, &QComboBox::activated, box, [this] {
        if (m_bQuiet)
            return;
        Notify(CBN_SELCHANGE);
        Notify(CBN_SELENDOK);
    });
    if (QLineEdit* edit = box->lineEdit()) {
        edit->setFocusPolicy(box->focusPolicy());
        QObject::connect(edit, &QLineEdit::textEdited, box, [this] {
            Notify(CBN_EDITUPDATE);
            Notify(CBN_EDITCHANGE);
        });
    }
    return box;
}

void CComboBox::Notify(WORD nCode)
{
    if (!m_bQuiet)
        CWndImpl::NotifyParent(this, nCode);
}

CString CComboBox::GetWidgetText() const
{
    CComboBoxWidget* box = Box(this);
    if (!box)
        return CString();
    return FromQString(box->isEditable() ? box->lineEdit()->text() : box->currentText());
}

void CComboBox::SetWidgetText(const CString& text)
{
    CComboBoxWidget* box = Box(this);
    if (!box)
        return;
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
    int start = nStartAfter < 0 || nStartAfter >= count ? 0 : nStartAfter + 1;
    for (int k = 0; k < count; ++k) {
        int i = (start + k) % count;
        CString entry = FromQString(box->itemText(i));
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
    if (!box)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const int count = box->count();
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
        return Insert(static_cast<int>(static_cast<LONG>(wParam)), text(), false);
    case CB_DELETESTRING: {
        int n = static_cast<int>(wParam);
        if (n < 0 || n >= count)
            return CB_ERR;
        m_bQuiet = true;
        box->removeItem(n);
        m_bQuiet = false;
        return count - 1;
    }
    case CB_RESETCONTENT:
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
        int n = Find(static_cast<int>(static_cast<LONG>(wParam)), text(), false);
        if (n == CB_ERR)
            return CB_ERR;
        m_bQuiet = true;
        box->setCurrentIndex(n);
        m_bQuiet = false;
        return n;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            box->showPopup();
        else
            box->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return box->m_bDropped ? TRUE : FALSE;
    case CB_SETEDITSEL: {
        if (!box->isEditable())
            return CB_ERR;
        QLineEdit* edit = box->lineEdit();
        int length = static_cast<int>(edit->text().size());
        int start = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
        int end = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
        if (start < 0) {
            edit->deselect();
            return TRUE;
        }
        start = std::min(start, length);
        end = end < 0 ? length : std::min(end, length);
        edit->setSelection(start, end - start);
        return TRUE;
    }
    default: {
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
    return SendMessage(CB_SETEDITSEL, 0,
               static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))))
        == TRUE;
}

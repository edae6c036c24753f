/*
 * Edits a cell through a combo box whose entries are a value, optionally a tab and a description:
 * the list draws both, while m_strValue tracks only the value. Typing (CBN_EDITUPDATE) and closing
 * the list (CBN_SELENDOK, CBN_SELENDCANCEL) update m_strValue and set m_bModified when it differs;
 * CBN_KILLFOCUS reports once, without the value after Escape or without a change, then destroys
 * the window, and PostNcDestroy deletes the object. A drop-down list keeps its field text in
 * m_strShown instead of an edit field.
 */
#include "controls/InPlaceCombobox.h"

#include "controls/InPlaceEndNotify.h"
#include "platform/ui/DC.h"

namespace {

bool IsEditableStyle(DWORD style)
{
    // Only the low two style bits are compared; any style that is neither simple nor drop-down is
    // handled as a drop-down list.
    return (style & 0x3) == CBS_SIMPLE || (style & 0x3) == CBS_DROPDOWN;
}

} // namespace

CInPlaceCombobox::CInPlaceCombobox(int item, int subItem)
    : m_nItem(item)
    , m_nSubItem(subItem)
{
}

CString CInPlaceCombobox::GetValuePart(const CString& entry)
{
    // Everything before the first tab: "red" plus a tab plus "Primary colour" gives "red"; an
    // entry without a tab is returned whole.
    const int tab = entry.Find(u'\t');
    return tab < 0 ? entry : entry.Left(tab);
}

void CInPlaceCombobox::SplitEntry(const CString& entry, CString& value, CString& description)
{
    const int tab = entry.Find(u'\t');
    value = tab < 0 ? entry : entry.Left(tab);
    // The description is everything after the first tab, further tabs included, and empty without
    // a tab.
    description = tab < 0 ? CString() : entry.Mid(tab + 1);
}

BOOL CInPlaceCombobox::PreCreateWindow(CREATESTRUCT& cs)
{
    // Owner-drawn with kept strings, so DrawItem can split each entry read through GetLBText.
    cs.style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    return CComboBox::PreCreateWindow(cs);
}

int CInPlaceCombobox::OnCreate()
{
    if (CComboBox::OnCreate() == -1)
        return -1;
    // The grid's font, without an immediate redraw.
    if (CWnd* pParent = GetParent())
        SetFont(pParent->GetFont(), FALSE);
    return 0;
}

CString CInPlaceCombobox::GetWidgetText() const
{
    return IsEditableStyle(m_dwStyle) ? CComboBox::GetWidgetText() : m_strShown;
}

void CInPlaceCombobox::SetWidgetText(const CString& text)
{
    if (IsEditableStyle(m_dwStyle))
        CComboBox::SetWidgetText(text);
    else
        m_strShown = text;
    Invalidate(FALSE);
}

void CInPlaceCombobox::SetValue(LPCTSTR text)
{
    SetWindowText(text);
    if (IsEditableStyle(m_dwStyle)) {
        SetFocus();
        SetEditSel(0, -1);
        return;
    }
    const CString value = text ? text : u"";
    int found = -1;
    // The first entry whose value part matches, case ignored: the text "red" finds "Red" plus a
    // tab and a description.
    for (int i = 0; i < GetCount() && found < 0; ++i)
        if (GetValuePart(GetLBText(i)).CompareNoCase(value) == 0)
            found = i;
    // An unknown value is added as an entry with no description so it can be selected.
    if (found < 0)
        found = AddString(value);
    SetCurSel(found);
    SetFocus();
    SetEditSel(0, -1);
}

void CInPlaceCombobox::TakeSelection()
{
    const int sel = GetCurSel();
    // Without a valid selection the value and the field stay as they were.
    if (sel < 0 || sel >= GetCount())
        return;
    const CString value = GetValuePart(GetLBText(sel));
    // Only a real change counts, so choosing the same value again leaves m_bModified alone.
    if (value != m_strValue) {
        m_strValue = value;
        m_bModified = TRUE;
    }
    // The field is rewritten to the value part, so a description never stands in it.
    SetWindowText(m_strValue);
}

BOOL CInPlaceCombobox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case CBN_KILLFOCUS: {
            // Guards against a second CBN_KILLFOCUS and against a window already gone.
            if (m_bEnded || !GetSafeHwnd())
                return TRUE;
            m_bEnded = true;
            const bool bReport = !m_bCancelled && m_bModified;
            const CString text = GetWindowText();
            // The text length is passed even when the value is withheld.
            SendInPlaceEndEdit(this, m_nItem, m_nSubItem, bReport ? &m_strValue : nullptr, text.GetLength());
            DestroyWindow();
            return TRUE;
        }
        case CBN_EDITUPDATE: {
            // Typed or pasted text is also cut at a tab, so only a value part is kept.
            const CString value = GetValuePart(GetWindowText());
            if (value != m_strValue) {
                m_strValue = value;
                m_bModified = TRUE;
            }
            break;
        }
        case CBN_SELENDOK:
        case CBN_SELENDCANCEL:
            TakeSelection();
            break;
        default:
            break;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CInPlaceCombobox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CComboBox::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    case VK_RETURN:
        // Enter on an open list only closes it; on a closed one it moves the focus to the parent,
        // which ends the edit through CBN_KILLFOCUS.
        if (GetDroppedState())
            ShowDropDown(FALSE);
        else if (CWnd* pParent = GetParent())
            pParent->SetFocus();
        return TRUE;
    case VK_ESCAPE:
        // Set before the focus leaves, so the kill-focus report goes without the value.
        m_bCancelled = TRUE;
        if (CWnd* pParent = GetParent())
            pParent->SetFocus();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // Arrows wrap in an open list: Down on the last entry selects the first, and Up with no
        // selection (-1 - 1 = -2) or on the first selects the last.
        if (GetDroppedState() && GetCount() > 0) {
            int sel = GetCurSel() + (pMsg->wParam == VK_DOWN ? 1 : -1);
            if (sel >= GetCount())
                sel = 0;
            if (sel < 0)
                sel = GetCount() - 1;
            SetCurSel(sel);
            return TRUE;
        }
        return CComboBox::PreTranslateMessage(pMsg);
    default:
        return CComboBox::PreTranslateMessage(pMsg);
    }
}

void CInPlaceCombobox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CDC* pDC = GetDC();
    CFont* pOld = pDC->SelectObject(GetFont());
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(tm.tmHeight);
    if (static_cast<int>(lpMeasureItemStruct->itemID) < 0)
        lpMeasureItemStruct->itemHeight += 2; // twice a window border
}

void CInPlaceCombobox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc = lpDrawItemStruct->rcItem;
    const COLORREF oldText = pDC->GetTextColor();
    const COLORREF oldBk = pDC->GetBkColor();
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // The field paints the window text over its whole rectangle, highlighted when selected.
    if (static_cast<int>(lpDrawItemStruct->itemID) < 0) {
        pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        pDC->ExtTextOut(rc.left + 2, rc.top + 2, ETO_OPAQUE, &rc, GetWindowText());
    } else if (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool enabled = IsWindowEnabled() != FALSE;
        pDC->SetTextColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        // A disabled box never shows the highlight.
        if (enabled && selected) {
            pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        }
        CString value;
        CString description;
        SplitEntry(GetLBText(static_cast<int>(lpDrawItemStruct->itemID)), value, description);
        pDC->ExtTextOut(rc.left + 2, rc.top + 2, ETO_OPAQUE, &rc, value);
        CString trimmed = description;
        trimmed.Trim();
        if (!trimmed.IsEmpty()) {
            const int x = rc.left + 2 + pDC->GetTextExtent(value).cx;
            pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
            // The description starts right after the value's width, in grey, clipped to the row.
            pDC->ExtTextOut(x, rc.top + 2, ETO_CLIPPED, &rc, u" - " + description);
        }
    }
    // The device context's colours are put back before the focus rectangle is drawn.
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
    if (lpDrawItemStruct->itemAction & ODA_FOCUS)
        pDC->DrawFocusRect(&rc);
}

void CInPlaceCombobox::OnDestroy()
{
    // A box destroyed from elsewhere, such as with its list, reports nothing.
    m_bEnded = true;
    CComboBox::OnDestroy();
}

void CInPlaceCombobox::PostNcDestroy()
{
    delete this;
}

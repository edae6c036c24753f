/*
 * A grid cell's date-time picker that ends its edit once, on losing the focus, then closes and
 * deletes itself.
 */
#include "controls/GridDateTimeEditor.h"

#include "controls/InPlaceEndNotify.h"

CGridDateTimeEditor::CGridDateTimeEditor(int item, int subItem)
    : m_nItem(item)
    , m_nSubItem(subItem)
{
}

BOOL CGridDateTimeEditor::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed; either ends the edit through OnKillFocus once the list takes
    // the focus, with no cancel.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (CWnd* pList = GetParent())
            pList->SetFocus();
        return TRUE;
    }
    return CDateTimeCtrl::PreTranslateMessage(pMsg);
}

void CGridDateTimeEditor::OnKillFocus(CWnd* pNewWnd)
{
    CDateTimeCtrl::OnKillFocus(pNewWnd);
    if (m_bEnded || !GetSafeHwnd())
        return;
    // Set before the report, so focus changes while hiding or closing report nothing more.
    m_bEnded = true;
    const CString text = GetWindowText();
    COleDateTime value;
    // Read while the control is still shown, before hiding.
    GetTime(value);
    ShowWindow(SW_HIDE);
    // Sent, not posted: the value outlives the notification.
    SendInPlaceEndEdit(this, m_nItem, m_nSubItem, &text, text.GetLength(), reinterpret_cast<LPARAM>(&value));
    if (GetSafeHwnd())
        PostMessage(WM_CLOSE);
}

void CGridDateTimeEditor::OnDestroy()
{
    m_bEnded = true;
    CDateTimeCtrl::OnDestroy();
}

void CGridDateTimeEditor::PostNcDestroy()
{
    delete this;
}

/*
 * A grid cell's drop-down list that ends its edit once, on losing the focus, then closes and
 * deletes itself.
 */
#include "controls/GridComboEditor.h"

#include "controls/InPlaceEndNotify.h"

CGridComboEditor::CGridComboEditor(int item, int subItem)
    : m_nItem(item)
    , m_nSubItem(subItem)
{
}

BOOL CGridComboEditor::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed; handing the focus to the list ends the edit through
    // OnKillFocus, so Escape does not cancel here.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (CWnd* pList = GetParent())
            pList->SetFocus();
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CGridComboEditor::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    // m_bEnded stops a second report, and OnDestroy sets it so a box destroyed with its list
    // reports nothing.
    if (m_bEnded || !GetSafeHwnd())
        return;
    m_bEnded = true;
    const CString text = GetWindowText();
    ShowWindow(SW_HIDE);
    SendInPlaceEndEdit(this, m_nItem, m_nSubItem, &text, text.GetLength(), static_cast<LPARAM>(GetCurSel()));
    if (GetSafeHwnd())
        PostMessage(WM_CLOSE);
}

void CGridComboEditor::OnDestroy()
{
    m_bEnded = true;
    CComboBox::OnDestroy();
}

void CGridComboEditor::PostNcDestroy()
{
    delete this;
}

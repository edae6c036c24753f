/*
 * Watches the control's label edit box for an Escape and moves the box when the label is drawn in
 * a column other than column 0. Both work through the owning list's edit fields.
 */
#include "controls/LabelEdit.h"

#include "controls/ListBase.h"
#include "platform/ui/Edit.h"

BOOL CLabelEdit::PreTranslateMessage(MSG* pMsg)
{
    // Only an Escape key-down aimed at the attached box marks the edit cancelled.
    if (pMsg && m_pEdit && pMsg->hwnd == m_pEdit->GetSafeHwnd() && pMsg->message == WM_KEYDOWN
        && pMsg->wParam == VK_ESCAPE)
        m_pOwner->m_bEditCancelled = true;
    // The message is never consumed, so the box still gets the Escape and ends the edit itself.
    return FALSE;
}

void CLabelEdit::KeepInPlace()
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd() || !m_pOwner->m_bKeepIconLeft || m_pOwner->m_nEditItem < 0)
        return;
    // When column 0 is displayed first, the control already puts the box over the label, so there
    // is nothing to move.
    if (m_pOwner->GetColumnOrderOf(0) == 0)
        return;
    RECT label;
    // LVM_GETITEMRECT reads its LVIR_ code from the rect's left field before it fills the rect.
    label.left = LVIR_LABEL;
    if (!m_pOwner->GetWnd()->SendMessage(
            LVM_GETITEMRECT, static_cast<WPARAM>(m_pOwner->m_nEditItem), reinterpret_cast<LPARAM>(&label)))
        return;
    RECT rc;
    m_pEdit->GetWindowRect(&rc);
    m_pOwner->GetWnd()->ScreenToClient(&rc);
    // The box keeps its width and height; only its left edge moves to the label's left edge.
    const int nWidth = rc.right - rc.left;
    rc.left = label.left;
    rc.right = rc.left + nWidth;
    m_pEdit->MoveWindow(rc, TRUE);
}

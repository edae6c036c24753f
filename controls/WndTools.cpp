/*
 * Helpers for dialogs and menus, built on two private gates. GetChild turns a dialog and a control
 * ID into a live child window or null. MoveBy turns relative edge changes into one SetWindowPos
 * call. Each public enable, show, focus and move helper goes through one of these gates, so a
 * missing dialog, child or parent gives 0 or null instead of a call on a window that is gone. The
 * menu helpers work by position and command, and only RemoveRedundantSeparators changes the menu.
 */
#include "controls/WndTools.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"

CWnd* CWndTools::GetChild(CWnd* pDialog, UINT nID)
{
    // Both the CWnd object and its window must exist before GetDlgItem is asked.
    if (!pDialog || !pDialog->GetSafeHwnd())
        return nullptr;
    CWnd* pChild = pDialog->GetDlgItem(static_cast<int>(nID));
    // A child object whose window is gone counts as missing, just like an unknown ID.
    return pChild && pChild->GetSafeHwnd() ? pChild : nullptr;
}

BOOL CWndTools::EnableDlgItem(CWnd* pDialog, UINT nID, BOOL bEnable)
{
    CWnd* pChild = GetChild(pDialog, nID);
    return pChild ? pChild->EnableWindow(bEnable) : FALSE;
}

BOOL CWndTools::ShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow)
{
    CWnd* pChild = GetChild(pDialog, nID);
    return pChild ? pChild->ShowWindow(nCmdShow) : FALSE;
}

CWnd* CWndTools::FocusDlgItem(CWnd* pDialog, UINT nID)
{
    CWnd* pChild = GetChild(pDialog, nID);
    if (!pChild)
        return nullptr;
    CWnd* pPrevious = pChild->SetFocus();
    // Only an edit control gets a selection; 0 to -1 spans its whole text.
    if (auto* pEdit = dynamic_cast<CEdit*>(pChild))
        pEdit->SetSel(0, -1);
    return pPrevious;
}

int CWndTools::FindSubMenuByCommand(CMenu* pMenu, UINT nCommand)
{
    if (!pMenu)
        return -1;
    const int nCount = pMenu->GetMenuItemCount();
    for (int i = 0; i < nCount; ++i) {
        CMenu* pSubMenu = pMenu->GetSubMenu(i);
        CString strText;
        // With MF_BYCOMMAND the search also covers nested popups, so a command deep inside answers
        // with its top-level position; an entry with empty text is not counted.
        if (pSubMenu && pSubMenu->GetMenuString(nCommand, strText, MF_BYCOMMAND) > 0)
            return i;
    }
    return -1;
}

void CWndTools::RemoveRedundantSeparators(CMenu* pMenu)
{
    if (!pMenu)
        return;
    // From the end: a separator goes when the entry after it is a separator or it is the last.
    bool bAfterIsSeparator = true;
    // Walking from the end keeps the positions still to visit valid after a removal. Example: [A,
    // sep, sep, B, sep] loses position 4 (last) and position 1 (followed by a separator), leaving
    // [A, sep, B].
    for (int i = pMenu->GetMenuItemCount() - 1; i >= 0; --i) {
        // An item ID of 0 is taken as a separator.
        if (pMenu->GetMenuItemID(i) == 0) {
            if (bAfterIsSeparator)
                pMenu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
            bAfterIsSeparator = true;
        } else {
            bAfterIsSeparator = false;
        }
    }
    // The loop never removes a leading separator because it does not look at what comes before an
    // item. Neighbours were already merged, so at most one can remain here.
    if (pMenu->GetMenuItemCount() > 0 && pMenu->GetMenuItemID(0) == 0)
        pMenu->RemoveMenu(0, MF_BYPOSITION);
}

BOOL CWndTools::MoveBy(CWnd* pParent, CWnd* pWnd, int dx, int dy, int dWidth, int dHeight, bool bRepaint, UINT nFlags)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    RECT rc;
    // GetWindowRect gives screen coordinates; a child needs them in its parent's client
    // coordinates for SetWindowPos.
    pWnd->GetWindowRect(&rc);
    if (pParent) {
        if (!pParent->GetSafeHwnd())
            return FALSE;
        pParent->ScreenToClient(&rc);
    }
    nFlags |= SWP_NOZORDER | SWP_NOCOPYBITS;
    if (!bRepaint)
        nFlags |= SWP_NOREDRAW;
    // Example: rect 10,20,110,70 with dx 5 and dWidth -10 gives left 15 and width 90, so the right
    // edge is 105, which is 110 + 5 - 10.
    return pWnd->SetWindowPos(nullptr, rc.left + dx, rc.top + dy, rc.Width() + dWidth, rc.Height() + dHeight, nFlags);
}

BOOL CWndTools::MoveChildBy(CWnd* pParent, CWnd* pChild, int dx, int dy, int dWidth, int dHeight, bool bRepaint)
{
    // A null parent is refused here, because MoveBy would then take the rectangle as screen
    // coordinates.
    return pParent ? MoveBy(pParent, pChild, dx, dy, dWidth, dHeight, bRepaint, 0) : FALSE;
}

BOOL CWndTools::MoveChildBy(CWnd* pParent, CWnd* pChild, int dx, int dy, bool bRepaint)
{
    // SWP_NOSIZE makes SetWindowPos ignore the unchanged width and height.
    return pParent ? MoveBy(pParent, pChild, dx, dy, 0, 0, bRepaint, SWP_NOSIZE) : FALSE;
}

BOOL CWndTools::MoveDlgItemBy(CWnd* pDialog, UINT nID, int dx, int dy, int dWidth, int dHeight, bool bRepaint)
{
    CWnd* pChild = GetChild(pDialog, nID);
    return pChild ? MoveChildBy(pDialog, pChild, dx, dy, dWidth, dHeight, bRepaint) : FALSE;
}

BOOL CWndTools::MoveDlgItemBy(CWnd* pDialog, UINT nID, int dx, int dy, bool bRepaint)
{
    CWnd* pChild = GetChild(pDialog, nID);
    return pChild ? MoveChildBy(pDialog, pChild, dx, dy, bRepaint) : FALSE;
}

BOOL CWndTools::MoveWindowBy(CWnd* pWnd, int dx, int dy, int dWidth, int dHeight, bool bRepaint)
{
    return MoveBy(nullptr, pWnd, dx, dy, dWidth, dHeight, bRepaint, 0);
}

BOOL CWndTools::MoveWindowBy(CWnd* pWnd, int dx, int dy, bool bRepaint)
{
    return MoveBy(nullptr, pWnd, dx, dy, 0, 0, bRepaint, SWP_NOSIZE);
}

// The header's context menu: the user hides and shows the hideable columns.
#include "controls/ListBase.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

void CListBase::OnListContextMenu(CWnd* pWnd, CPoint pos)
{
    if (!m_pList || !pWnd)
        return;
    CWnd* pHeader = GetHeaderWnd();
    if (pHeader && pWnd == pHeader) {
        if (m_nHideableCount >= 1)
            ShowHeaderMenu();
    } else if (pWnd == m_pList) {
        if (CWnd* pParent = ListParent())
            pParent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pList->GetSafeHwnd()),
                MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
    }
}

void CListBase::ShowHeaderMenu()
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const COLUMN_DATA* pData = m_aColumns[static_cast<size_t>(i)];
        const LVCOLUMN* pColumn = pData->pColumn;
        if (!pData->bEnabled || !pColumn->pszText || !pColumn->pszText[0])
            continue;
        UINT nFlags = MF_STRING;
        if (!pData->bHideable)
            nFlags |= MF_GRAYED;
        if (pData->bVisible)
            nFlags |= MF_CHECKED;
        menu.AppendMenu(nFlags, static_cast<UINT_PTR>(i), pColumn->pszText);
    }
    // At the cursor, so that a menu asked for from the keyboard opens there too; the list's own
    // entry states are kept (no command routing for these ids).
    POINT pt { 0, 0 };
    GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_NONOTIFY, pt.x, pt.y, m_pList);
    menu.DestroyMenu();
}

bool CListBase::OnListCommand(WPARAM wParam, LPARAM lParam)
{
    // Only menu commands (code 0, no sending control) name a column.
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) != 0 || lParam != 0 || static_cast<int>(nID) >= GetColumnCount())
        return false;
    ShowColumn(static_cast<int>(nID), !m_aColumns[nID]->bVisible);
    return true;
}

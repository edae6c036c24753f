// CWndTools: small helpers for dialogs and menus: enable, show, focus and move a dialog's
// control when it exists, find the popup that holds a command, tidy a menu's separators, and
// bring a property page forward. Static only, no data; nothing here throws. A helper that needs
// a child does nothing and answers 0 (null) when the dialog has no such child or the child's
// window is gone.
#pragma once

#include "platform/ui/Wnd.h"

class CMenu;
class CPropertySheet;
class CPropertyPage;

class CWndTools {
public:
    CWndTools() = delete;

    // The child's EnableWindow result (whether it was disabled before); 0 without a child.
    static BOOL EnableDlgItem(CWnd* pDialog, UINT nID, BOOL bEnable);
    // The child's ShowWindow result (whether it was visible before); 0 without a child.
    static BOOL ShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow);
    // Gives the child the focus; an edit control has all its text selected and its caret
    // scrolled into view. The window that had the focus before; null without a child.
    static CWnd* FocusDlgItem(CWnd* pDialog, UINT nID);

    // Makes the page its sheet's active page when the sheet exists and another page is active,
    // then FocusDlgItem on the page. The sheet is the page's parent window, of the type TSheet
    // (anything with GetActivePage and SetActivePage).
    template <class TSheet = CPropertySheet, class TPage = CPropertyPage>
    static CWnd* ActivatePageAndFocus(TPage* pPage, UINT nID)
    {
        if (!pPage)
            return nullptr;
        auto* pSheet = dynamic_cast<TSheet*>(pPage->GetParent());
        if (pSheet && pSheet->GetSafeHwnd() && pSheet->GetActivePage() != pPage)
            pSheet->SetActivePage(pPage);
        return FocusDlgItem(pPage, nID);
    }

    // The position of the first top-level popup whose menu holds, at any depth, an entry with
    // the command and a text; -1 when there is none (also for an empty or missing menu).
    static int FindSubMenuByCommand(CMenu* pMenu, UINT nCommand);
    // Removes separators at either end and all but the last of neighbouring ones.
    static void RemoveRedundantSeparators(CMenu* pMenu);

    // Moves the child's edges in the parent's client coordinates: left and top by dx and dy,
    // right by dx + dWidth, bottom by dy + dHeight. The SetWindowPos result; 0 without a child
    // or parent.
    static BOOL MoveChildBy(CWnd* pParent, CWnd* pChild, int dx, int dy, int dWidth, int dHeight, bool bRepaint);
    // Moves the child without resizing it.
    static BOOL MoveChildBy(CWnd* pParent, CWnd* pChild, int dx, int dy, bool bRepaint);
    // MoveChildBy on the dialog's child nID; 0 without a child.
    static BOOL MoveDlgItemBy(CWnd* pDialog, UINT nID, int dx, int dy, int dWidth, int dHeight, bool bRepaint);
    static BOOL MoveDlgItemBy(CWnd* pDialog, UINT nID, int dx, int dy, bool bRepaint);
    // The same edge changes for a top-level window, in screen coordinates; 0 when it is no
    // window.
    static BOOL MoveWindowBy(CWnd* pWnd, int dx, int dy, int dWidth, int dHeight, bool bRepaint);
    static BOOL MoveWindowBy(CWnd* pWnd, int dx, int dy, bool bRepaint);

private:
    // The dialog's child nID when it is a window, else null.
    static CWnd* GetChild(CWnd* pDialog, UINT nID);
    // Moves pWnd's edges with SetWindowPos, its rectangle taken in pParent's client coordinates
    // (on the screen when pParent is null).
    static BOOL MoveBy(CWnd* pParent, CWnd* pWnd, int dx, int dy, int dWidth, int dHeight, bool bRepaint, UINT nFlags);
};

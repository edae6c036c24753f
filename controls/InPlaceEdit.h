// CInPlaceEdit: the text editor the editable grid places over a cell for one edit. It starts with
// the cell's text, all selected; it grows with its text up to the right edge of the list; Enter
// and Escape (which cancels) move the focus back to the list, and losing the focus ends the edit:
// the result goes to the list's parent as LVN_ENDLABELEDITW (no text when cancelled or unchanged)
// and the window destroys itself. The object deletes itself when its window is finally gone; the
// grid creates it with new and never deletes it.
#pragma once

#include "platform/ui/Edit.h"

// The control id of the grid's text editor.
constexpr UINT IDC_INPLACE_EDIT = 10;

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(int item, int subItem, const CString& text);

    // Enter, Delete and Escape go to the editor itself, never to the dialog's buttons or the
    // accelerators; Tab, Up and Down go on to the grid.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL IsCancelled() const { return m_bCancelled; }
    BOOL IsModified() const { return m_bModified; }

protected:
    int OnCreate() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

private:
    // Widens the editor to its text plus one letter, within the list's client area.
    void GrowToText();

    int m_nItem;
    int m_nSubItem;
    CString m_strInitText;
    BOOL m_bCancelled = FALSE;
    // The text changed after the start: typing, Delete, paste, cut or undo.
    BOOL m_bModified = FALSE;
    // The edit has been reported (or the window is being destroyed): it never ends twice.
    bool m_bEnded = false;
    bool m_bStarting = false;
};

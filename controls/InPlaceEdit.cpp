/*
 * A one-edit text editor over a grid cell: OnCreate fills in the starting text, the key and change
 * handlers set m_bModified, Enter or Escape move the focus to the list, and OnKillFocus reports
 * the result once and destroys the window, after which PostNcDestroy deletes the object.
 */
#include "controls/InPlaceEdit.h"

#include "controls/InPlaceEndNotify.h"
#include "platform/ui/DC.h"

#include <algorithm>

CInPlaceEdit::CInPlaceEdit(int item, int subItem, const CString& text)
    : m_nItem(item)
    , m_nSubItem(subItem)
    , m_strInitText(text)
{
}

int CInPlaceEdit::OnCreate()
{
    if (CEdit::OnCreate() == -1)
        return -1;
    // m_bStarting keeps the change notification from the starting text from counting as a
    // modification.
    m_bStarting = true;
    if (CWnd* pParent = GetParent())
        SetFont(pParent->GetFont(), FALSE);
    SetWindowText(m_strInitText);
    m_bStarting = false;
    SetFocus();
    SetSel(0, -1);
    return 0;
}

BOOL CInPlaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Any change of the text after the start counts, however it was made (a paste from the
    // context menu arrives as no key at all). The list still hears of it.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && !m_bStarting)
        m_bModified = TRUE;
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN
        && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_DELETE || pMsg->wParam == VK_ESCAPE)) {
        // The keys go straight to this window; Delete needs only the key message, while Enter and
        // Escape also get WM_CHAR 13 or 27, which OnChar turns into the end of the edit. The
        // second send is skipped when the first one destroyed the window.
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        if (pMsg->wParam != VK_DELETE && GetSafeHwnd())
            SendMessage(WM_CHAR, pMsg->wParam == VK_RETURN ? 0x0D : 0x1B, pMsg->lParam);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape marks the edit cancelled before the focus moves; moving the focus to the list is what
    // ends the edit, in OnKillFocus.
    if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
        if (nChar == VK_ESCAPE)
            m_bCancelled = TRUE;
        if (CWnd* pParent = GetParent())
            pParent->SetFocus();
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    m_bModified = TRUE;
    GrowToText();
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE)
        m_bModified = TRUE;
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::GrowToText()
{
    CWnd* pParent = GetParent();
    if (!pParent || !GetSafeHwnd())
        return;
    CDC* pDC = pParent->GetDC();
    CFont* pOld = pDC->SelectObject(pParent->GetFont());
    // The text plus one "m", in the list's font, leaves a letter of room. Example: left 100, width
    // needed 250, client right 300: the right edge becomes min(350, 300) = 300, and the editor
    // only ever grows.
    CSize size = pDC->GetTextExtent(GetWindowText() + u"m");
    pDC->SelectObject(pOld);
    pParent->ReleaseDC(pDC);

    CRect rc;
    GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    if (size.cx <= rc.Width())
        return;
    CRect client;
    pParent->GetClientRect(&client);
    const int right = std::min(static_cast<int>(rc.left) + static_cast<int>(size.cx), static_cast<int>(client.right));
    if (right > rc.right)
        MoveWindow(rc.left, rc.top, right - rc.left, rc.Height());
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    if (m_bEnded || !GetSafeHwnd())
        return;
    m_bEnded = true;
    CString text = GetWindowText();
    if (CWnd* pList = GetParent()) {
        // A label editor the list itself has open gets the same text, unless it is this window.
        auto hEdit = reinterpret_cast<HWND>(pList->SendMessage(LVM_GETEDITCONTROL));
        if (CWnd* pLabelEdit = CWnd::FromHandle(hEdit); pLabelEdit && pLabelEdit != this)
            pLabelEdit->SetWindowText(text);
    }
    // Only an edit neither cancelled nor unchanged sends its text; otherwise the text pointer is
    // null, though its length still goes along.
    const bool bReport = !m_bCancelled && m_bModified;
    SendInPlaceEndEdit(this, m_nItem, m_nSubItem, bReport ? &text : nullptr, text.GetLength());
    DestroyWindow();
}

void CInPlaceEdit::OnDestroy()
{
    // Taken down with its list (the dialog closing): nothing is reported any more.
    m_bEnded = true;
    CEdit::OnDestroy();
}

void CInPlaceEdit::PostNcDestroy()
{
    delete this;
}

#include "controls/CatiListFindCombo.h"

#include "controls/InPlaceEndNotify.h"
#include "res/StringTable.h"

// An in-place editor for one list cell, built on a check combo whose item 0 is an all entry that
// SetCheck keeps in step with the checks of the other items, and whose shown text is that entry's
// label while it is checked. The edit ends when focus leaves: Enter, Escape and the list closing
// all hand focus to the parent. OnKillFocus then hides the window, reports the value through
// SendInPlaceEndEdit for the cell given by SetCell, and posts WM_CLOSE. PostNcDestroy deletes the
// object, so it has to live on the heap. m_bEnded keeps the edit from ending twice.
CCatiListFindCombo::CCatiListFindCombo() = default;

CString CCatiListFindCombo::GetAllText()
{
    CString text;
    text.Format(u"(%s)", LoadResString(IDS_ALL).GetString());
    return text;
}

CString CCatiListFindCombo::GetAllValue()
{
    return CString(u"\x000C<all>");
}

BOOL CCatiListFindCombo::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CCheckComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    AddString(GetAllText());
    SetFocus();
    SetCheck(0, false, false);
    return TRUE;
}

void CCatiListFindCombo::SetCell(CWnd* pOwner, int nItem, int nSubItem)
{
    m_pOwner = pOwner;
    m_nItem = nItem;
    m_nSubItem = nSubItem;
}

// Item 0 sets every other item to its own state. Any other item's change checks item 0 only when
// there are at least two items and every item from 1 is checked: with all, A and B, checking A and
// then B checks all, and unchecking A clears it. The base calls pass false, so OnCheckChanged runs
// at most once.
int CCatiListFindCombo::SetCheck(int nIndex, bool bCheck, bool bNotify)
{
    CCheckComboBox::SetCheck(nIndex, bCheck, false);
    const int count = GetCount();
    if (nIndex == 0) {
        for (int i = 1; i < count; ++i)
            CCheckComboBox::SetCheck(i, bCheck, false);
    } else if (count > 0) {
        bool bAll = count > 1;
        for (int i = 1; i < count && bAll; ++i)
            bAll = GetCheck(i) > 0;
        CCheckComboBox::SetCheck(0, bAll, false);
    }
    if (GetDroppedState())
        RedrawDropList();
    if (bNotify)
        OnCheckChanged();
    return 0;
}

// The all value checks every item and notifies; an empty text leaves the checks as they are.
void CCatiListFindCombo::SetText(LPCTSTR lpszText)
{
    m_strValue = lpszText ? lpszText : u"";
    if (m_strValue == GetAllValue())
        SetCheck(0, true, true);
    else if (!m_strValue.IsEmpty())
        CCheckComboBox::SetText(lpszText);
}

void CCatiListFindCombo::RecalcText()
{
    if (GetCheck(0) > 0) {
        m_strText = GetAllText();
        m_bTextUpdated = true;
        return;
    }
    CCheckComboBox::RecalcText();
}

void CCatiListFindCombo::OnCheckChanged()
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(
            WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0x0300), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

BOOL CCatiListFindCombo::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape end the edit rather than press the dialog's buttons.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (CWnd* pParent = GetParent())
            pParent->SetFocus();
        return TRUE;
    }
    return CCheckComboBox::PreTranslateMessage(pMsg);
}

BOOL CCatiListFindCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The list closing (a click outside it, Enter, Escape) ends the edit.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP && !m_bEnded) {
        // Deferred so that the base class handles the close first; it rechecks that the edit is
        // still open, the window still exists and it still has focus.
        PostCall([this] {
            if (!m_bEnded && GetSafeHwnd() && CWnd::GetFocus() == this && GetParent())
                GetParent()->SetFocus();
        });
    }
    return CCheckComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CCatiListFindCombo::OnKillFocus(CWnd* pNewWnd)
{
    CCheckComboBox::OnKillFocus(pNewWnd);
    if (m_bEnded || !GetSafeHwnd())
        return;
    m_bEnded = true;
    ShowWindow(SW_HIDE);
    // A checked all entry reports GetAllValue rather than the label RecalcText shows.
    const CString text = GetCheck(0) > 0 ? GetAllValue() : GetWindowText();
    SendInPlaceEndEdit(this, m_nItem, m_nSubItem, &text, text.GetLength());
    // Checked again, since the end-edit handler can destroy the window.
    if (GetSafeHwnd())
        PostMessage(WM_CLOSE);
}

void CCatiListFindCombo::OnDestroy()
{
    m_bEnded = true;
    CCheckComboBox::OnDestroy();
}

void CCatiListFindCombo::PostNcDestroy()
{
    delete this;
}

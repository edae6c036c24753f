// Tips and label editing of CListBase: the label tip over a cut-off cell, the item tooltip of
// the hook, the mouse-move state machine that decides between them, and the list's part in
// the control's label editing.
#include "controls/LabelEdit.h"
#include "controls/LabelTipCtrl.h"
#include "controls/ListBase.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <vector>

namespace {

// Builds the WM_MOUSEMOVE message that RelayEvent needs. The point is in pWnd's client coordinates
// and is cut to 16 bits a coordinate by MAKELPARAM, while pt is the cursor's screen position.
MSG MouseMessage(CWnd* pWnd, UINT nFlags, CPoint point)
{
    MSG msg;
    msg.hwnd = pWnd->GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    GetCursorPos(&msg.pt);
    return msg;
}

} // namespace

// Does nothing without a list window, or once the item tooltip exists, so a second call is
// harmless. Each tip object stays allocated even when its window fails to create, so later code
// checks GetSafeHwnd.
void CListBase::CreateTipWindows()
{
    if (!m_pList || m_pToolTip)
        return;
    m_pToolTip = new CToolTipCtrl;
    if (m_pToolTip->Create(m_pList, 0))
        m_pToolTip->AddTool(m_pList, u"");
    m_pLabelTip = new CLabelTipCtrl(this);
    if (m_pLabelTip->Create(m_pList)) {
        m_pLabelTip->AddTool(m_pList, u"");
        TOOLINFO ti;
        if (m_pLabelTip->GetToolInfo(ti, m_pList)) {
            // With TTF_TRANSPARENT, mouse messages over the label tip pass through to the list
            // below, so the list keeps getting moves while the pointer rests on the tip.
            ti.uFlags |= TTF_TRANSPARENT;
            m_pLabelTip->SetToolInfo(&ti);
        }
        // The item tooltip shows over the label tip as well.
        if (m_pToolTip->GetSafeHwnd())
            m_pToolTip->AddTool(m_pLabelTip, u"");
    }
    m_pLabelEdit = new CLabelEdit(this);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_pList->GetSafeHwnd();
    // The flag records whether leave tracking was armed; OnListMouseMove arms it again whenever
    // the flag is false.
    m_bTrackingLeave = TrackMouseEvent(&tme) != FALSE;
}

// Each pointer is nulled after delete so that CreateTipWindows can build the tips again and
// UpdateTips returns early meanwhile.
void CListBase::DestroyTipWindows()
{
    delete m_pLabelEdit;
    m_pLabelEdit = nullptr;
    delete m_pToolTip;
    m_pToolTip = nullptr;
    delete m_pLabelTip;
    m_pLabelTip = nullptr;
}

void CListBase::OnListMouseMove(UINT nFlags, CPoint point)
{
    m_pList->Default();
    // This check runs once each time m_bCheckTopmost is set. It moves both tips into or out of the
    // topmost band to match the top-level window, and only when that state has changed.
    if (m_bCheckTopmost) {
        m_bCheckTopmost = false;
        CWnd* pTop = m_pList->GetTopLevelParent();
        const bool bTopmost = pTop && (pTop->GetExStyle() & WS_EX_TOPMOST) != 0;
        if (bTopmost != m_bTipsTopmost) {
            const CWnd* pAfter = bTopmost ? &CWnd::wndTopMost : &CWnd::wndNoTopMost;
            for (CWnd* pTip : { static_cast<CWnd*>(m_pToolTip), static_cast<CWnd*>(m_pLabelTip) })
                if (pTip && pTip->GetSafeHwnd())
                    pTip->SetWindowPos(pAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            m_bTipsTopmost = bTopmost;
        }
    }
    RECT rcClient;
    m_pList->GetClientRect(&rcClient);
    // Outside the client area (for example with the mouse captured) both tips go and the tip state
    // is reset, so the next move inside counts as a new item.
    if (!CRect(rcClient).PtInRect(point)) {
        if (m_pToolTip)
            m_pToolTip->Activate(FALSE);
        if (m_pLabelTip)
            m_pLabelTip->Activate(FALSE);
        m_bLabelTipShown = false;
        m_nTipItem = -1;
        m_nTipFlags = 0;
        return;
    }
    // A WM_MOUSELEAVE ends tracking, so the next move inside the list arms it again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_pList->GetSafeHwnd();
        m_bTrackingLeave = TrackMouseEvent(&tme) != FALSE;
    }
    LVHITTESTINFO hit;
    hit.pt = point;
    ListSend(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    UpdateHotItem(hit);
    UpdateTips(nFlags, point, hit);
}

// m_nTipItem, m_nTipSubItem and m_nTipFlags hold the last hit. A hit that repeats them changes
// nothing. A new hit recomputes the label tip, while the item tooltip is only recomputed when the
// item changes.
void CListBase::UpdateTips(UINT nFlags, CPoint point, const LVHITTESTINFO& hit)
{
    if (!m_pToolTip || !m_pLabelTip)
        return;
    if (!CWnd::GetActiveWindow()) {
        if (m_bHadActiveWindow) {
            m_bHadActiveWindow = false;
            // A tip left over would float above the application that is active now.
            m_pLabelTip->Activate(FALSE);
            m_pToolTip->Activate(FALSE);
            m_bLabelTipShown = false;
            m_nTipItem = -1;
            m_nTipFlags = 0;
        }
        return;
    }
    m_bHadActiveWindow = true;
    // m_bTipsEnabled is false while a sort runs, and no tips are computed then.
    if (!m_bTipsEnabled)
        return;

    // Hides only the tip that is up: the label tip if it is shown, else the item tooltip. The item
    // is reset to -1 so that any next hit counts as a change.
    auto hide = [this] {
        if (m_bLabelTipShown) {
            m_pLabelTip->Activate(FALSE);
            m_bLabelTipShown = false;
        } else
            m_pToolTip->Activate(FALSE);
        m_nTipItem = -1;
        m_nTipFlags = 0;
    };
    // While the label tip is shown, a pointer that lies over the tip and still hits the same item
    // keeps the tip as it is.
    if (m_bLabelTipShown && hit.flags) {
        if (hit.iItem < 0) {
            hide();
            return;
        }
        if (hit.iItem == m_nTipItem && hit.iSubItem >= 0) {
            POINT screen = point;
            m_pList->ClientToScreen(&screen);
            RECT rcTip;
            m_pLabelTip->GetWindowRect(&rcTip);
            if (CRect(rcTip).PtInRect(screen))
                return;
        }
    }
    if (hit.iItem < 0) {
        hide();
        return;
    }
    if (hit.iItem == m_nTipItem && hit.iSubItem == m_nTipSubItem && static_cast<int>(hit.flags) == m_nTipFlags)
        return;

    m_bLabelTipShown = false;
    m_strLabelTip.Empty();
    const bool bItemChanged = hit.iItem != m_nTipItem;
    // The info tip text is fetched only for a new item; otherwise it is left empty, and the
    // tooltip part at the end is skipped anyway.
    if (m_bInfoTips)
        m_strToolTip = bItemChanged ? GetItemToolTip(hit.iItem) : CString();
    if (m_bLabelTips && (hit.flags & LVHT_ONITEMLABEL)) {
        RECT rcLabel;
        if (GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_LABEL, rcLabel)) {
            m_strLabelTip = GetCellTextForTip(hit.iItem, hit.iSubItem);
            // The width the text needs is its string width plus the cell's left and right insets,
            // plus 2 with the explorer theme. For example, width 120 with insets 6 and 6 needs
            // 132, so a 130-wide label shows the tip and a 140-wide one does not.
            int nNeeded
                = static_cast<int>(ListSend(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(m_strLabelTip.GetString())))
                + GetLeftInset(hit.iSubItem) + GetRightInset(hit.iSubItem) + (m_bExplorerTheme ? 2 : 0);
            if (m_strLabelTip.IsEmpty() || nNeeded <= rcLabel.right - rcLabel.left)
                m_strLabelTip.Empty();
            else
                m_bLabelTipShown = true;
        }
    }
    m_nTipItem = hit.iItem;
    m_nTipFlags = static_cast<int>(hit.flags);
    m_nTipSubItem = hit.iSubItem;

    // The same move is relayed to each active tip so that its show timer starts from this
    // position.
    MSG msg = MouseMessage(m_pList, nFlags, point);
    if (m_bLabelTipShown) {
        m_pLabelTip->Activate(TRUE);
        m_pLabelTip->UpdateTipText(m_strLabelTip.GetString(), m_pList);
        m_pLabelTip->RelayEvent(&msg);
    } else
        m_pLabelTip->Activate(FALSE);

    if (!bItemChanged)
        return;
    if (!m_strToolTip.IsEmpty()) {
        m_pToolTip->Activate(TRUE);
        m_pToolTip->UpdateTipText(m_strToolTip.GetString(), m_pList);
        m_pToolTip->RelayEvent(&msg);
        // The tooltip is also set on the label tip window, and the point is converted to that
        // window's client coordinates, so the item tooltip still appears while the pointer rests
        // over the label tip.
        if (m_bLabelTipShown) {
            m_pToolTip->UpdateTipText(m_strToolTip.GetString(), m_pLabelTip);
            POINT onTip = point;
            m_pList->ClientToScreen(&onTip);
            m_pLabelTip->ScreenToClient(&onTip);
            MSG overTip = MouseMessage(m_pLabelTip, nFlags, CPoint(onTip));
            m_pToolTip->RelayEvent(&overTip);
        }
    } else
        m_pToolTip->Activate(FALSE);
}

// The buffer starts at 260 characters and doubles until the returned length is below size minus
// one, which means the text fit, or until it reaches 0x100000. For example, 300 characters: 260
// returns 259, the buffer grows to 520, and 300 is then returned.
CString CListBase::GetCellTextForTip(int nItem, int nColumn)
{
    // The text as the list answers it (a callback cell is asked for), however long it is.
    std::vector<char16_t> buffer(260);
    for (;;) {
        LVITEM item;
        item.iSubItem = nColumn;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        // Starting with a terminator makes a call that writes nothing give an empty text.
        buffer[0] = 0;
        int nLength
            = static_cast<int>(ListSend(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        if (nLength < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 0x100000)
            return CString(buffer.data(), std::max(0, std::min(nLength, static_cast<int>(buffer.size()) - 1)));
        buffer.resize(buffer.size() * 2);
    }
}

// Clearing m_bTrackingLeave makes the next move arm tracking again, and resetting m_nTipItem makes
// that move count as a new hit.
void CListBase::TipsMouseLeave()
{
    m_bTrackingLeave = false;
    // The tip lets the pointer through to the list, so the pointer never leaves the list for the
    // tip: it left the list, or another window came over it where it rests. Either way the tips go.
    if (m_pLabelTip)
        m_pLabelTip->Activate(FALSE);
    if (m_pToolTip)
        m_pToolTip->Activate(FALSE);
    m_bLabelTipShown = false;
    m_nTipItem = -1;
    m_nTipFlags = 0;
}

LRESULT CListBase::OnCancelEditLabel(WPARAM wParam, LPARAM lParam)
{
    m_nEditItem = -1;
    m_bEditCancelled = true;
    return ControlProc(LVM_CANCELEDITLABEL, wParam, lParam);
}

// Records the edited item and clears the cancel flag for OnEndLabelEdit. The label edit is
// attached to the control's own edit window and kept in place.
bool CListBase::OnBeginLabelEdit(NMLVDISPINFO* pInfo, LRESULT* pResult)
{
    m_nEditItem = pInfo->item.iItem;
    m_bEditCancelled = false;
    if (m_pLabelEdit) {
        m_pLabelEdit->Attach(
            static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(ControlProc(LVM_GETEDITCONTROL, 0, 0)))));
        m_pLabelEdit->KeepInPlace();
    }
    *pResult = 0;
    return false;
}

bool CListBase::OnEndLabelEdit(NMLVDISPINFO* pInfo, LRESULT* pResult)
{
    *pResult = 0;
    // Our own notification coming back through the parent's reflection: the parent's to answer.
    if (m_bInEndEdit)
        return false;
    // The flag is set before the parent is sent the notification, so the reflected copy that comes
    // back during SendMessage is ignored by the check above.
    m_bInEndEdit = true;
    // The control ends a cancelled edit without a text.
    if (!pInfo->item.pszText)
        m_bEditCancelled = true;
    CWnd* pParent = ListParent();
    // Text is taken only from an edit that was not cancelled and that began on a known item.
    const bool bTakeText = !m_bEditCancelled && m_nEditItem >= 0;
    std::vector<char16_t> buffer;
    if (pParent) {
        if (bTakeText) {
            CEdit* pEdit = m_pLabelEdit ? m_pLabelEdit->GetEdit() : nullptr;
            // The edit window's current text is read while the window still exists; otherwise the
            // notification's text is used.
            if (pEdit && pEdit->GetSafeHwnd())
                pEdit->GetWindowText(m_strEditText);
            else
                m_strEditText = pInfo->item.pszText ? CString(pInfo->item.pszText) : CString();
            // The buffer holds at least 260 characters with room for a terminator. It is
            // zero-filled, so the copied text stays terminated and the parent can rewrite it in
            // place.
            buffer.assign(static_cast<size_t>(std::max(260, m_strEditText.GetLength() + 1)), 0);
            std::copy_n(m_strEditText.GetString(), m_strEditText.GetLength(), buffer.data());
            pInfo->item.pszText = buffer.data();
            pInfo->item.cchTextMax = static_cast<int>(buffer.size());
        }
        LRESULT answer = pParent->SendMessage(
            WM_NOTIFY, static_cast<WPARAM>(m_pList->GetDlgCtrlID()), reinterpret_cast<LPARAM>(pInfo));
        // A nonzero answer from the parent accepts the edit, and the list then stores the buffer's
        // text, which may be the parent's rewrite, as item 0's label.
        if (bTakeText && answer) {
            LVITEM item;
            item.mask = LVIF_TEXT;
            item.iItem = pInfo->item.iItem;
            item.iSubItem = 0;
            item.pszText = buffer.data();
            ListSend(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
        // The text pointer is cleared because it points into the local buffer, which ends with
        // this call.
        pInfo->item.pszText = nullptr;
        pInfo->item.cchTextMax = 0;
    }
    if (m_pLabelEdit)
        m_pLabelEdit->Attach(nullptr);
    m_nEditItem = -1;
    m_bInEndEdit = false;
    // The parent has had the notification; the control sets no text of its own.
    return true;
}

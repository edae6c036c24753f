/*
 * Makes a tooltip window that shows a cell's whole text pinned over that cell. Create registers a
 * tooltip class without a drop shadow and sets the list's font with no delays. WindowProc keeps
 * the tip up while the pointer stays, and clears the owner's tip state when the pointer leaves.
 * OnWindowPosChanging replaces the tooltip's own placement with the cell's position, read from the
 * owner's m_nTipItem and m_nTipSubItem. A new cell resets m_bUpdated, so that the next initial
 * timer refreshes the text.
 */
#include "controls/LabelTipCtrl.h"

#include "controls/ListBase.h"
#include "platform/ui/WndClass.h"

namespace {

constexpr const char16_t* kTipClass = u"tooltips_class32";
constexpr const char16_t* kPlainTipClass = u"tooltips_class32_without_shadows";

} // namespace

CLabelTipCtrl::CLabelTipCtrl(CListBase* pOwner)
    : m_pOwner(pOwner)
{
}

CLabelTipCtrl::~CLabelTipCtrl()
{
    if (GetSafeHwnd())
        DestroyWindow();
    // The class is unregistered only by the instance whose RegisterClass succeeded.
    if (m_bRegistered)
        UnregisterClass(m_strClassName.GetString(), nullptr);
}

BOOL CLabelTipCtrl::Create(CWnd* pList)
{
    WNDCLASS wc;
    // The standard tooltip class is copied, with CS_DROPSHADOW cleared, under a new name. If
    // another tip already registered that name, the name is still used. On any other failure the
    // name is emptied, and CreateEx gets a null class.
    if (GetClassInfo(nullptr, kTipClass, &wc)) {
        wc.style &= ~CS_DROPSHADOW;
        wc.lpszClassName = kPlainTipClass;
        m_strClassName = kPlainTipClass;
        if (RegisterClass(&wc))
            m_bRegistered = true;
        else if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            m_strClassName.Empty();
    }
    // With common controls level 2, WS_EX_TRANSPARENT lets mouse input pass through the tip to the
    // list below.
    const DWORD dwExStyle = CListBase::GetComCtlLevel() >= 2 ? WS_EX_TRANSPARENT : 0;
    if (!CreateEx(pList, TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE, dwExStyle,
            m_strClassName.IsEmpty() ? nullptr : m_strClassName.GetString()))
        return FALSE;
    SetFont(pList->GetFont(), TRUE);
    // The base margin is kept so that the widening for non-label cells can always start from it.
    GetMargin(&m_rcMargin);
    SetDelayTime(TTDT_INITIAL, 0);
    SetDelayTime(TTDT_RESHOW, 0);
    return TRUE;
}

LRESULT CLabelTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_bTrackingLeave) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = GetSafeHwnd();
            // A leave request is made once per entry, until WM_MOUSELEAVE clears the flag.
            m_bTrackingLeave = TrackMouseEvent(&tme) != FALSE;
        }
        break;
    case WM_MOUSELEAVE:
        m_bTrackingLeave = false;
        m_pOwner->m_bLabelTipShown = false;
        m_pOwner->m_nTipFlags = 0;
        m_pOwner->m_nTipItem = -1;
        m_pOwner->m_nTipSubItem = -1;
        break;
    case WM_TIMER:
        if (wParam == TTT_AUTOPOP)
            return 0; // the tip stays while the pointer rests on the cell
        // The first initial timer after a new cell is shown asks the tip to refresh its text once.
        if (wParam == TTT_INITIAL && !m_bUpdated) {
            m_bUpdated = true;
            SendMessage(TTM_UPDATE);
        } else if (wParam == 6)
            SendMessage(TTM_UPDATE);
        break;
    case WM_WINDOWPOSCHANGING: {
        // The base handler runs first, so the placement set afterwards overrides the tooltip's
        // own.
        LRESULT result = CToolTipCtrl::WindowProc(message, wParam, lParam);
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        return result;
    }
    default:
        break;
    }
    return CToolTipCtrl::WindowProc(message, wParam, lParam);
}

void CLabelTipCtrl::OnWindowPosChanging(WINDOWPOS* pPos)
{
    if (!pPos)
        return;
    auto keepLast = [&] {
        if (m_ptLast.x == -1 && m_ptLast.y == -1)
            return;
        pPos->x = m_ptLast.x;
        pPos->y = m_ptLast.y;
        pPos->flags &= ~SWP_NOMOVE;
    };
    // While tips are disabled, the tip stays at its last position once it has one.
    if (!m_pOwner->m_bTipsEnabled && !(m_ptLast.x == -1 && m_ptLast.y == -1)) {
        keepLast();
        return;
    }
    const int nItem = m_pOwner->m_nTipItem;
    const int nSubItem = m_pOwner->m_nTipSubItem;
    if (m_pOwner->m_nTipFlags == 0 || nItem < 0 || nSubItem < 0) {
        keepLast();
        return;
    }
    RECT rc;
    if (m_pOwner->GetSubItemRect(nItem, nSubItem, LVIR_LABEL, rc)) {
        m_pOwner->GetWnd()->ClientToScreen(&rc);
        // The raise is worked out again only when the size or the position changes. For example, a
        // tip 20 high over a label rect 17 high gives nCell 18 and a raise of 2, so the tip sits 2
        // pixels above the cell's top.
        if (!(pPos->flags & SWP_NOSIZE) || !(pPos->flags & SWP_NOMOVE)) {
            const int nCell = rc.bottom - rc.top + 1;
            m_nRaise = pPos->cy > nCell ? pPos->cy - nCell : 0;
        }
        pPos->x = rc.left;
        pPos->y = rc.top - m_nRaise;
        pPos->flags &= ~SWP_NOMOVE;
        m_ptLast = POINT { pPos->x, pPos->y };
    }
    // Cells other than the label keep their text 6 pixels in: the tip widens its margins to match.
    const bool bWide = nSubItem != m_pOwner->GetLabelColumn();
    if (bWide != m_bWideMargins) {
        m_bWideMargins = bWide;
        RECT margin = m_rcMargin;
        if (bWide)
            margin.left += 3, margin.right += 3;
        SetMargin(&margin);
    }
    // Showing a different cell clears m_bUpdated so that the initial timer refreshes the text
    // again.
    if ((pPos->flags & SWP_SHOWWINDOW) && (nItem != m_nShownItem || nSubItem != m_nShownSubItem)) {
        m_nShownItem = nItem;
        m_nShownSubItem = nSubItem;
        m_bUpdated = false;
    }
}

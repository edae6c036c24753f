// Input on the list: hot tracking, check boxes, focus, the keyboard and divider auto-size, the
// cache hint and the wheel.
#include "controls/ListBase.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// Extended styles that turn on hot tracking. UpdateHotItem and OnListMouseLeave do their own
// hot-row work only when at least one of them is set.
constexpr DWORD kHotStyles = LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT;

} // namespace

// With bAny false, the current cursor is dropped, so the button handlers set none. Otherwise the
// system arrow and hand cursors are loaded once each, and the current cursor starts as the arrow
// if none has been chosen yet.
void CListBase::LoadHotCursors(bool bAny)
{
    if (!bAny) {
        m_hCursor = nullptr;
        return;
    }
    if (!m_hArrowCursor)
        m_hArrowCursor = LoadCursor(nullptr, IDC_ARROW);
    if (!m_hHandCursor)
        m_hHandCursor = LoadCursor(nullptr, IDC_HAND);
    if (!m_hCursor)
        m_hCursor = m_hArrowCursor;
}

// Invalidates the whole row of nItem. A negative index, such as -1 for "no hot row", or a missing
// list window is ignored, so callers may pass an old or new hot index without checking it.
void CListBase::RedrawRow(int nItem, BOOL bErase)
{
    if (nItem < 0 || !m_pList)
        return;
    // LVM_GETITEMRECT reads the kind of rectangle from the left member before it fills in the
    // rectangle.
    RECT rc { LVIR_BOUNDS, 0, 0, 0 };
    if (ControlProc(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc)))
        m_pList->InvalidateRect(&rc, bErase);
}

// Keeps two hot rows from a subitem hit test: m_nHotItem for the activation styles and
// m_nThemeHotItem for themed owner drawing. Only the rows whose hot state changed are repainted.
void CListBase::UpdateHotItem(const LVHITTESTINFO& hit)
{
    const bool bOwnerDraw = (ListStyle() & LVS_OWNERDRAWFIXED) != 0;
    const bool bOnItem = hit.iItem >= 0;
    const bool bFullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    if (m_dwExStyle & kHotStyles) {
        int nHot = -1;
        // A hit counts in two cases: full-row select is on and the point is over an icon or label,
        // or the point is on the label column's icon or label alone. The equality tests reject
        // combined flags such as icon plus state icon.
        if (bOnItem
            && ((bFullRow && (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)))
                || (hit.iSubItem == GetLabelColumn()
                    && (hit.flags == LVHT_ONITEMICON || hit.flags == LVHT_ONITEMLABEL)))) {
            // With one-click activation any such item is hot. With two-click activation only an
            // item that is already selected is hot.
            if (m_dwExStyle & LVS_EX_ONECLICKACTIVATE)
                nHot = hit.iItem;
            else if ((m_dwExStyle & LVS_EX_TWOCLICKACTIVATE)
                && (ControlProc(LVM_GETITEMSTATE, static_cast<WPARAM>(hit.iItem), LVIS_SELECTED) & LVIS_SELECTED))
                nHot = hit.iItem;
        }
        const int nOld = m_nHotItem;
        m_nHotItem = nHot;
        // Only owner-drawn lists get the hand cursor and the row repaints here, yet m_nHotItem is
        // updated either way.
        if (bOwnerDraw) {
            m_hCursor = nHot >= 0 ? m_hHandCursor : m_hArrowCursor;
            if (nOld != nHot) {
                RedrawRow(nOld, FALSE);
                RedrawRow(nHot, FALSE);
            }
            if (m_hCursor)
                SetCursor(m_hCursor);
        }
    }
    // The themed hot look also covers the state icon, and with full-row select any part of the row
    // (LVHT_ONITEM).
    if (m_hTheme && bOwnerDraw) {
        int nHot = -1;
        if (bOnItem
            && ((bFullRow && (hit.flags & LVHT_ONITEM))
                || (hit.iSubItem == GetLabelColumn()
                    && (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)))))
            nHot = hit.iItem;
        if (nHot != m_nThemeHotItem) {
            const int nOld = m_nThemeHotItem;
            m_nThemeHotItem = nHot;
            LVBKIMAGE image;
            // When the control has a background image, the whole client area is invalidated and
            // erased instead of just the old and new rows.
            if (ControlProc(LVM_GETBKIMAGE, 0, reinterpret_cast<LPARAM>(&image))
                && (image.ulFlags & LVBKIF_SOURCE_MASK) != LVBKIF_SOURCE_NONE) {
                m_pList->Invalidate(TRUE);
            } else {
                RedrawRow(nOld, FALSE);
                RedrawRow(nHot, FALSE);
            }
        }
    }
}

// The state image index sits in bits 12 to 15 of the item state, and index 2 means checked.
// Example: a state of 0x2000 shifted right by 12 gives 2, so the item is checked. Index 1
// (unchecked) and 0 (no image) both read as unchecked.
bool CListBase::IsChecked(int nItem)
{
    return ((ControlProc(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK)
               >> 12)
        == 2;
}

void CListBase::SetChecked(int nItem, bool bCheck)
{
    LVITEM item;
    // Only the state image bits are in the mask, so selection and focus stay as they are.
    // Unchecked is written as image 1 and checked as image 2.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1);
    ListSend(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
}

// The new value comes from the clicked item. If that item is selected, every selected item gets
// the value, so a mixed selection ends all checked or all unchecked. An unselected item is toggled
// alone.
void CListBase::ToggleCheck(int nItem)
{
    const bool bNew = !IsChecked(nItem);
    const bool bSelected
        = (ControlProc(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (!bSelected) {
        SetChecked(nItem, bNew);
        return;
    }
    for (int i = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
         i = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
        SetChecked(i, bNew);
}

// Positions are index + 1, so that 0 can mean "none". Example: with only item 3 checked, this
// returns 4.
int CListBase::GetFirstCheckedItemPosition()
{
    const int nCount = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        if (IsChecked(i))
            return i + 1;
    return 0;
}

// Returns the item named by nPosition and moves nPosition to the next checked item's position, or
// to 0 when none follows. Example: with items 1 and 4 checked and nPosition 2, it returns 1 and
// sets nPosition to 5; the next call returns 4 and sets 0.
int CListBase::GetNextCheckedItem(int& nPosition)
{
    const int nItem = nPosition - 1;
    nPosition = 0;
    const int nCount = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    for (int i = nItem + 1; i < nCount; ++i) {
        if (IsChecked(i)) {
            nPosition = i + 1;
            break;
        }
    }
    return nItem;
}

// Measures the widest cell text of the column with LVM_GETSTRINGWIDTH and adds nExtra. With
// bCacheRange, only the rows of the last cache hint joined with the visible page are read, not
// every row.
int CListBase::FitColumnWidth(int nColumn, int nExtra, bool bCacheRange)
{
    const int nCount = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    int nFirst = 0;
    int nLast = nCount - 1;
    if (bCacheRange) {
        const int nTop = static_cast<int>(ControlProc(LVM_GETTOPINDEX, 0, 0));
        const int nPage = static_cast<int>(ControlProc(LVM_GETCOUNTPERPAGE, 0, 0));
        // Example: a cache of 100..140, top index 120 and a page of 30 give rows 100..150, then
        // clamped to 0 and to the last item. With no items, nLast is -1, the loop does not run and
        // the result is nExtra.
        nFirst = std::max(std::min(m_nCacheFrom, nTop), 0);
        nLast = std::min(std::max(m_nCacheTo, nTop + nPage), nCount - 1);
    }
    int nWidest = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        const CString strText = ReadCellText(i, nColumn);
        nWidest = std::max(
            nWidest, static_cast<int>(ListSend(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(strText.GetString()))));
    }
    return nWidest + nExtra;
}

// Distance from the cell's left edge to its label text, measured on row 0. It is 0 when the list
// has no rows or either rectangle can't be read.
int CListBase::LabelOffset(int nColumn)
{
    RECT label, bounds;
    if (!CellRect(0, nColumn, LVIR_LABEL, label) || !CellRect(0, nColumn, LVIR_BOUNDS, bounds))
        return 0;
    return label.left - bounds.left;
}

void CListBase::OnListKeyDown(UINT nChar, UINT, UINT)
{
    // True when m_bKeepIconLeft is set and column 0 is not shown first. The Ctrl and numpad-plus
    // handling below applies only in this case.
    const bool bMovedLabel = m_bKeepIconLeft && GetColumnOrderOf(0) != 0;
    if ((m_dwExStyle & LVS_EX_CHECKBOXES) && nChar == VK_SPACE) {
        const int nFocus = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (nFocus >= 0) {
            const bool bNew = !IsChecked(nFocus);
            // The focused item is set first, then every selected item gets the same value. Default
            // is not called, so the control does not toggle the box a second time.
            SetChecked(nFocus, bNew);
            for (int i = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
                 i = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
                SetChecked(i, bNew);
            return;
        }
    }
    // The Ctrl state is kept in m_bCtrlDown rather than read when plus arrives. OnListKeyUp and
    // OnListKillFocus clear it. This key-down does not reach the control.
    if (nChar == VK_CONTROL && bMovedLabel) {
        m_bCtrlDown = true;
        return;
    }
    if (nChar == VK_ADD && m_bCtrlDown && bMovedLabel) {
        // The control's own sizing does not know the moved label.
        CWnd* pHeader = GetHeaderWnd();
        const int nShown = pHeader ? static_cast<int>(pHeader->SendMessage(HDM_GETITEMCOUNT)) : 0;
        // Walks the header in display order: r is the control's column at order p and s is its
        // logical column. Column 0 gets its text width plus 12, the column shown first gets 8 plus
        // its label offset, and all others are auto-sized. The walk stops at the first order that
        // doesn't map to a column.
        for (int p = 0; p < nShown; ++p) {
            const int r = GetColumnAtOrder(p);
            const int s = GetLogicalColumn(r);
            if (r < 0 || s < 0)
                break;
            int nWidth = LVSCW_AUTOSIZE;
            if (r == 0)
                nWidth = FitColumnWidth(s, 12, false);
            else if (p == 0)
                nWidth = FitColumnWidth(s, 8 + LabelOffset(s), false);
            ListSend(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(s), MAKELPARAM(static_cast<WORD>(nWidth), 0));
        }
        return;
    }
    m_pList->Default();
}

void CListBase::OnListKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_CONTROL)
        m_bCtrlDown = false;
    m_pList->Default();
}

void CListBase::OnListLButtonDown(UINT, CPoint point)
{
    // The cursor is set before the hit test and the control's handling.
    if (m_hCursor)
        SetCursor(m_hCursor);
    LVHITTESTINFO hit;
    hit.pt = point;
    ListSend(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // The flags must be exactly the state icon. Then the click toggles through ToggleCheck and
    // does not reach the control. Any other click goes to the control. Either way the hot row is
    // updated from the same hit test.
    if ((m_dwExStyle & LVS_EX_CHECKBOXES) && hit.iItem >= 0 && hit.flags == LVHT_ONITEMSTATEICON)
        ToggleCheck(hit.iItem); // the selection stays as it is
    else
        m_pList->Default();
    UpdateHotItem(hit);
}

void CListBase::OnListLButtonDblClk(UINT, CPoint point)
{
    // A double click on a check box toggles it again and does not reach the control. Other double
    // clicks go to the control.
    if (m_dwExStyle & LVS_EX_CHECKBOXES) {
        LVHITTESTINFO hit;
        hit.pt = point;
        ListSend(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && hit.flags == LVHT_ONITEMSTATEICON) {
            ToggleCheck(hit.iItem);
            return;
        }
    }
    m_pList->Default();
}

void CListBase::OnListLButtonUp(UINT, CPoint)
{
    // Owner-drawn lists set the cursor chosen by UpdateHotItem again when the button is released.
    if ((ListStyle() & LVS_OWNERDRAWFIXED) && m_hCursor)
        SetCursor(m_hCursor);
    m_pList->Default();
}

void CListBase::OnListSetFocus(CWnd*)
{
    // The control's own handling runs first. Then the first selected item is given the focus
    // state, and m_bCheckTopmost is raised.
    m_pList->Default();
    const int nFirst = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (nFirst >= 0) {
        LVITEM item;
        item.stateMask = LVIS_FOCUSED;
        item.state = LVIS_FOCUSED;
        ListSend(LVM_SETITEMSTATE, static_cast<WPARAM>(nFirst), reinterpret_cast<LPARAM>(&item));
    }
    m_bCheckTopmost = true;
}

void CListBase::OnListKillFocus(CWnd*)
{
    // After the control's handling, the focus state is taken off the first selected item, and the
    // tip's item and flags are reset.
    m_pList->Default();
    const int nFirst = static_cast<int>(ControlProc(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (nFirst >= 0) {
        LVITEM item;
        item.stateMask = LVIS_FOCUSED;
        item.state = 0;
        ListSend(LVM_SETITEMSTATE, static_cast<WPARAM>(nFirst), reinterpret_cast<LPARAM>(&item));
    }
    m_nTipItem = -1;
    m_bLabelTipShown = false;
    m_nTipFlags = 0;
    // Control may be let go in another window: the list hears no more of it.
    m_bCtrlDown = false;
}

void CListBase::OnListMouseLeave()
{
    TipsMouseLeave();
    // Owner-drawn lists repaint their own hot row and forget it. Otherwise the control's hot item
    // is read before LVM_SETHOTITEM with -1 clears it, so that its row can still be repainted.
    if (m_dwExStyle & kHotStyles) {
        if (ListStyle() & LVS_OWNERDRAWFIXED) {
            RedrawRow(m_nHotItem, FALSE);
            m_nHotItem = -1;
        } else {
            const int nHot = static_cast<int>(ControlProc(LVM_GETHOTITEM, 0, 0));
            ControlProc(LVM_SETHOTITEM, static_cast<WPARAM>(-1), 0);
            RedrawRow(nHot, FALSE);
        }
    }
    // The themed hot row is repainted and reset whether or not the activation styles are on.
    if (m_hTheme) {
        RedrawRow(m_nThemeHotItem, FALSE);
        m_nThemeHotItem = -1;
    }
    m_pList->Default();
}

BOOL CListBase::OnListMouseWheel(UINT, short, CPoint pt)
{
    // The control scrolls first. pt is in screen coordinates and is compared with the window
    // rectangle, right and bottom edges excluded. If the pointer is still over the list, a hover
    // check is posted so that the row now under it is evaluated without a mouse move.
    const BOOL bResult = static_cast<BOOL>(m_pList->Default());
    RECT rc;
    m_pList->GetWindowRect(&rc);
    if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
        PostHoverCheck();
    return bResult;
}

bool CListBase::OnHeaderDividerDblClick(NMHEADER* pHeader, LRESULT* pResult)
{
    const int r = pHeader->iItem;
    const int nOrder = GetColumnOrderOf(r);
    // The divider double click is taken over only for the two columns that a moved label swaps:
    // column 0 when it is not shown first, and a nonzero column shown first. Otherwise false lets
    // the control auto-size itself.
    if (!m_bKeepIconLeft || r < 0 || !((nOrder == 0 && r != 0) || (r == 0 && nOrder != 0)))
        return false;
    const int s = GetLogicalColumn(r);
    // Column 0 gets 12 extra and the other column gets 8 plus its label offset. Owner-data lists
    // measure only the cached and visible rows.
    const int nWidth = FitColumnWidth(s, r == 0 ? 12 : 8 + LabelOffset(s), IsOwnerData());
    ControlProc(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(r), MAKELPARAM(static_cast<WORD>(nWidth), 0));
    *pResult = 0;
    return true;
}

bool CListBase::OnHeaderItemClick(NMHEADER* pHeader, LRESULT* pResult)
{
    *pResult = ControlProc(WM_NOTIFY, pHeader->hdr.idFrom, reinterpret_cast<LPARAM>(pHeader));
    return true;
}

bool CListBase::OnCacheHint(NMLVCACHEHINT* pHint, LRESULT* pResult)
{
    // The range is kept for FitColumnWidth. Returning false leaves the notice unhandled here.
    m_nCacheFrom = pHint->iFrom;
    m_nCacheTo = pHint->iTo;
    *pResult = 0;
    return false;
}

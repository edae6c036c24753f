// Rectangles and hit tests in logical columns, with the icon and label kept in the column
// displayed first (KeepIconLeft, owner-drawn lists).
#include "controls/ListBase.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// Right and bottom edges are excluded, so adjacent cells never both contain a point.
bool Contains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

} // namespace

// Display position of a real column, or -1 when there is no header or the query fails.
int CListBase::GetColumnOrderOf(int nReal)
{
    CWnd* pHeader = GetHeaderWnd();
    if (!pHeader)
        return -1;
    HDITEM item;
    item.mask = HDI_ORDER;
    if (!pHeader->SendMessage(HDM_GETITEM, static_cast<WPARAM>(nReal), reinterpret_cast<LPARAM>(&item)))
        return -1;
    return item.iOrder;
}

// Real column shown at display position nOrder, or -1 without a header.
int CListBase::GetColumnAtOrder(int nOrder)
{
    CWnd* pHeader = GetHeaderWnd();
    return pHeader ? static_cast<int>(pHeader->SendMessage(HDM_ORDERTOINDEX, static_cast<WPARAM>(nOrder))) : -1;
}

// The label's logical column: 0 normally, or under KeepIconLeft the first displayed column,
// falling back to 0 when it cannot be mapped.
int CListBase::GetLabelColumn()
{
    if (!m_bKeepIconLeft)
        return 0;
    const int nFirst = GetLogicalColumn(GetColumnAtOrder(0));
    return nFirst >= 0 ? nFirst : 0;
}

// A 2-pixel inset applies only to a shown real column 0 that holds the label, meaning it is
// displayed first or KeepIconLeft is off; all other columns use 6.
int CListBase::GetLeftInset(int nColumn)
{
    const int nReal = GetRealColumn(nColumn);
    return IsShown(nColumn) && nReal == 0 && (GetColumnOrderOf(0) == 0 || !m_bKeepIconLeft) ? 2 : 6;
}

int CListBase::GetRightInset(int nColumn)
{
    return nColumn == GetLabelColumn() ? 2 : 6;
}

BOOL CListBase::KeepIconLeft(bool bKeep)
{
    // KeepIconLeft can be turned on only for owner-drawn lists. An unchanged setting returns TRUE
    // without repainting.
    if (bKeep && !(ListStyle() & LVS_OWNERDRAWFIXED))
        return FALSE;
    if (bKeep == m_bKeepIconLeft)
        return TRUE;
    m_bKeepIconLeft = bKeep;
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->Invalidate();
    return TRUE;
}

BOOL CListBase::ControlSubItemRect(int nItem, int nReal, int nCode, RECT& rect)
{
    // LVM_GETSUBITEMRECT reads the rectangle kind from left and the real column from top.
    rect = RECT { nCode, nReal, 0, 0 };
    return static_cast<BOOL>(
        ControlProc(LVM_GETSUBITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rect)));
}

// The rectangle kind arrives in pRect->left. Bounds come from the control; icon and label move to
// the first displayed column under KeepIconLeft; any other kind fails.
LRESULT CListBase::OnGetItemRect(int nItem, RECT* pRect)
{
    if (!pRect)
        return FALSE;
    const int nCode = pRect->left;
    switch (nCode) {
    case LVIR_BOUNDS:
        return ControlProc(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pRect));
    case LVIR_ICON:
    case LVIR_LABEL:
        if (m_bKeepIconLeft)
            return CellRect(nItem, GetLogicalColumn(GetColumnAtOrder(0)), nCode, *pRect);
        return ControlProc(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pRect));
    default:
        return FALSE;
    }
}

LRESULT CListBase::OnGetSubItemRect(int nItem, RECT* pRect)
{
    if (!pRect)
        return FALSE;
    // The logical column arrives in top and the kind in left.
    return CellRect(nItem, pRect->top, pRect->left, *pRect);
}

// Hidden columns have no rectangle. Column 0's bounds and keep-left icons and labels are derived
// by calling this function again for neighbouring columns.
BOOL CListBase::CellRect(int nItem, int nColumn, int nCode, RECT& rect)
{
    if (!IsShown(nColumn))
        return FALSE;
    const int nReal = GetRealColumn(nColumn);
    switch (nCode) {
    case LVIR_BOUNDS: {
        RECT rc;
        if (!ControlSubItemRect(nItem, nReal, LVIR_BOUNDS, rc))
            return FALSE;
        // The left edge comes from the right edge of the column displayed just before column 0.
        // For example, column 0 displayed second after an 80-wide column at the row's start begins
        // at 80.
        if (nReal == 0) {
            // The control measures sub-item 0 as the whole row.
            RECT label;
            if (!ControlSubItemRect(nItem, 0, LVIR_LABEL, label))
                return FALSE;
            rc.right = label.right;
            const int nOrder = GetColumnOrderOf(0);
            if (nOrder > 0) {
                RECT before;
                if (CellRect(nItem, GetLogicalColumn(GetColumnAtOrder(nOrder - 1)), LVIR_BOUNDS, before))
                    rc.left = before.right;
            }
        } else {
            rc.right = rc.left + static_cast<int>(ControlProc(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nReal), 0));
        }
        rect = rc;
        return TRUE;
    }
    case LVIR_ICON: {
        RECT icon, cell;
        if (!ControlSubItemRect(nItem, nReal, LVIR_ICON, icon) || !CellRect(nItem, nColumn, LVIR_BOUNDS, cell))
            return FALSE;
        // A keep-left icon in a displayed-first column other than real 0 takes column 0's icon
        // offset, with anything below 5 raised to 4. A 16-wide icon in an 18-wide column ends at
        // left + 18 - 4 - 1.
        if (m_bKeepIconLeft && nReal >= 1 && GetColumnOrderOf(nReal) == 0) {
            RECT icon0, bounds0;
            if (!ControlSubItemRect(nItem, 0, LVIR_ICON, icon0)
                || !CellRect(nItem, GetLogicalColumn(0), LVIR_BOUNDS, bounds0))
                return FALSE;
            int nOffset = icon0.left - bounds0.left;
            if (nOffset < 5)
                nOffset = 4;
            const int nWidth = icon0.right - icon0.left;
            const int nColumnWidth = cell.right - cell.left;
            rect = RECT { icon.left + nOffset, icon.top, icon.left + nOffset + nWidth, icon.bottom };
            if (nWidth + nOffset >= nColumnWidth)
                rect.right = rect.left + nColumnWidth - nOffset - 1;
            return TRUE;
        }
        // Other columns have icons only with sub-item images and without KeepIconLeft.
        if (nColumn != 0 && nReal != 0 && (m_bKeepIconLeft || !(m_dwExStyle & LVS_EX_SUBITEMIMAGES)))
            return FALSE;
        // m_bRectOnly skips the check that the item really has an image.
        if (!m_bRectOnly) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = nItem;
            item.iSubItem = nReal;
            if (!ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) || item.iImage < 0)
                return FALSE;
        }
        // An icon starting past the cell gives no rectangle; otherwise it is clipped to the cell's
        // right edge.
        if (icon.left > cell.right)
            return FALSE;
        icon.right = std::min(icon.right, cell.right);
        rect = icon;
        return TRUE;
    }
    case LVIR_LABEL: {
        const bool bLabelColumn = m_bKeepIconLeft ? GetColumnOrderOf(nReal) == 0 : nColumn == 0;
        // A non-label column's label is its whole cell, starting 2 pixels after any sub-item icon.
        if (!bLabelColumn) {
            RECT cell;
            if (!CellRect(nItem, nColumn, LVIR_BOUNDS, cell))
                return FALSE;
            RECT icon;
            if ((m_dwExStyle & LVS_EX_SUBITEMIMAGES) && CellRect(nItem, nColumn, LVIR_ICON, icon))
                cell.left = icon.right + 2;
            rect = cell;
            return TRUE;
        }
        RECT label0, bounds0;
        if (!ControlSubItemRect(nItem, 0, LVIR_LABEL, label0)
            || !CellRect(nItem, GetLogicalColumn(0), LVIR_BOUNDS, bounds0))
            return FALSE;
        if (GetColumnOrderOf(0) == 0 || !m_bKeepIconLeft) {
            rect = label0;
            return TRUE;
        }
        RECT first;
        if (!CellRect(nItem, GetLogicalColumn(GetColumnAtOrder(0)), LVIR_BOUNDS, first))
            return FALSE;
        // The first displayed cell, shifted right by the label's offset within column 0.
        first.left += label0.left - bounds0.left;
        rect = first;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

CString CListBase::ReadCellText(int nItem, int nColumn)
{
    // Text is read into 260 characters, so longer texts are cut by the control.
    std::vector<char16_t> buffer(260, 0);
    LVITEM item;
    item.iSubItem = nColumn;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    ListSend(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    return CString(buffer.data());
}

BOOL CListBase::GetCellTextRect(int nItem, int nColumn, RECT& rect)
{
    RECT cell;
    if (!CellRect(nItem, nColumn, LVIR_LABEL, cell))
        return FALSE;
    const CString strText = ReadCellText(nItem, nColumn);
    // The text width plus both insets. For example, text 50 wide with insets 2 and 6 needs 58;
    // right-aligned in a cell of 0..200, that gives 142..200.
    const int nWidth = static_cast<int>(ListSend(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(strText.GetString())))
        + GetLeftInset(nColumn) + GetRightInset(nColumn);
    rect = cell;
    const int nCellWidth = cell.right - cell.left;
    // Text as wide as the cell or wider takes the whole cell.
    if (nWidth < nCellWidth) {
        const COLUMN_DATA* pData = ColumnAt(nColumn);
        switch (pData->pColumn->fmt & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_LEFT:
            rect.right = cell.left + nWidth;
            break;
        case LVCFMT_RIGHT:
            rect.left = cell.right - nWidth;
            break;
        case LVCFMT_CENTER:
            rect.left = cell.left + (nCellWidth - nWidth) / 2;
            rect.right = rect.left + nWidth;
            break;
        default:
            break;
        }
    }
    return TRUE;
}

// The state icon's place is the strip of the label cell left of the item icon, pulled in from the
// left by a gap.
BOOL CListBase::GetStateIconRect(int nItem, RECT& rect)
{
    RECT bounds;
    if (!CellRect(nItem, GetLabelColumn(), LVIR_BOUNDS, bounds))
        return FALSE;
    // The icon's place without asking for its image.
    m_bRectOnly = true;
    RECT icon { LVIR_ICON, 0, 0, 0 };
    const BOOL bIcon = static_cast<BOOL>(OnGetItemRect(nItem, &icon));
    m_bRectOnly = false;
    if (!bIcon)
        return FALSE;
    RECT rc { bounds.left, bounds.top, icon.left, bounds.bottom };
    if (icon.right > icon.left)
        rc.right = icon.left - 1;
    // The gap is worked out once and cached: spare room minus image width, at most 4. Room 20 with
    // a 16-wide image gives 4, room 18 gives 2, and an image wider than the room gives 0.
    if (!m_bStateIconGapKnown) {
        m_bStateIconGapKnown = true;
        m_nStateIconGap = 4;
        auto* pStates = CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(ControlProc(LVM_GETIMAGELIST, LVSIL_STATE, 0)));
        IMAGEINFO info;
        if (pStates && pStates->GetImageInfo(0, &info)) {
            const int nSpare = (rc.right - rc.left) - (info.rcImage.right - info.rcImage.left);
            m_nStateIconGap = nSpare >= 0 ? std::min(nSpare, 4) : 0;
        }
    }
    rc.left += m_nStateIconGap;
    if (rc.right >= bounds.right)
        rc.right = bounds.right - 1;
    rect = rc;
    return TRUE;
}

// Takes the control's hit, then, for hits on an item part, finds the logical column whose bounds
// hold the point and reclassifies the hit by this file's rectangles.
LRESULT CListBase::OnHitTest(LVHITTESTINFO* pInfo, bool bSubItem)
{
    if (!pInfo)
        return -1;
    const LRESULT nItem
        = ControlProc(bSubItem ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pInfo));
    if (nItem == -1)
        return -1;
    const POINT pt = pInfo->pt;
    if (nItem >= 0 && (pInfo->flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON))) {
        const int i = static_cast<int>(nItem);
        int nColumn = -1;
        // Logical columns are tried from the last down, and the first whose bounds hold the point
        // wins.
        for (int s = GetColumnCount() - 1; s >= 0 && nColumn < 0; --s) {
            RECT cell;
            if (CellRect(i, s, LVIR_BOUNDS, cell) && Contains(cell, pt))
                nColumn = s;
        }
        // A point in no shown cell is reported as nowhere, with the column mapped to logical.
        if (nColumn < 0) {
            pInfo->flags = LVHT_NOWHERE;
            pInfo->iSubItem = GetLogicalColumn(pInfo->iSubItem);
            return nItem;
        }
        pInfo->iSubItem = nColumn;
        RECT rc;
        if (GetCellTextRect(i, nColumn, rc) && Contains(rc, pt)) {
            pInfo->flags = LVHT_ONITEMLABEL;
        } else if (CellRect(i, nColumn, LVIR_ICON, rc) && Contains(rc, pt)) {
            pInfo->flags = LVHT_ONITEMICON;
        } else if (GetStateIconRect(i, rc) && Contains(rc, pt)) {
            pInfo->flags = LVHT_ONITEMSTATEICON;
        } else {
            RECT bounds { LVIR_BOUNDS, 0, 0, 0 };
            if (!ControlProc(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&bounds))) {
                pInfo->flags = LVHT_ONITEM;
            } else if (Contains(bounds, pt)) {
                const int nGap = m_nStateIconGap;
                // A strip as wide as the state-icon gap at the row's unscrolled left edge counts
                // as nowhere. With the row at 0 and a gap of 4, x of 0..3 misses; with the row
                // scrolled to -10, the strip is not applied.
                pInfo->flags = bounds.left > -nGap && pt.x < std::min(bounds.left + nGap, nGap) ? LVHT_NOWHERE
                                                                                                 : LVHT_ONITEM;
            } else {
                pInfo->flags = LVHT_NOWHERE;
            }
        }
        return nItem;
    }
    // Other hits only get their column mapped to logical, and never below 0.
    pInfo->iSubItem = std::max(GetLogicalColumn(pInfo->iSubItem), 0);
    return nItem;
}

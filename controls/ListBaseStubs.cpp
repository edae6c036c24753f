// Stand-ins for the sorting, drawing and tip members of CListBase until their own files exist:
// each behaves as the plain control does. Remove a group when its real file arrives.
#include "controls/ListBase.h"
#include "controls/ListCtrlEx.h"
#include "controls/ListViewEx.h"

// ---- Sorting (ListBaseSort.cpp) ----
void CListBase::SetSortColumn(int nValue) { m_nSortColumn = nValue; }
// m_nSortColumn holds the sort as one signed number: zero for no sort, otherwise the column plus
// one, negative when descending. For example, -3 gives column 2, descending, and TRUE; zero gives
// column 0 and FALSE.
BOOL CListBase::GetSortColumn(int* pnColumn, bool* pbDescending)
{
    if (pnColumn)
        *pnColumn = m_nSortColumn ? (m_nSortColumn < 0 ? -m_nSortColumn : m_nSortColumn) - 1 : 0;
    if (pbDescending)
        *pbDescending = m_nSortColumn < 0;
    return m_nSortColumn != 0;
}
// A zero nValue keeps the current sort column and changes only the arrow flag. Any other value is
// stored without a range check, and no header arrows are redrawn.
void CListBase::ShowSortIcon(bool bShow, int nValue)
{
    m_bShowSortIcon = bShow;
    if (nValue)
        m_nSortColumn = nValue;
}
void CListBase::UpdateSortArrows() { }
// The caller's compare and parameter go into members before the sort starts, because CompareItems
// reads them back on every comparison through the list pointer passed as the sort parameter.
LRESULT CListBase::OnSortItems(WPARAM wParam, LPARAM lParam)
{
    m_pfnUserCompare = reinterpret_cast<PFNLVCOMPARE>(lParam);
    m_lUserSortParam = static_cast<LPARAM>(wParam);
    return ControlProc(LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&CompareItems));
}
// The control hands each item's record pointer to this compare. A missing record or missing caller
// compare makes the pair compare equal, so nothing moves.
int CListBase::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pList = reinterpret_cast<CListBase*>(lParamSort);
    auto* p1 = reinterpret_cast<ITEM_DATA*>(lParam1);
    auto* p2 = reinterpret_cast<ITEM_DATA*>(lParam2);
    if (!pList || !pList->m_pfnUserCompare || !p1 || !p2)
        return 0;
    // Compares that take records get the record pointers unchanged. Every other compare sees only
    // each record's dwData, the caller's own item data.
    if (pList->ComparesRecords(pList->m_pfnUserCompare))
        return pList->m_pfnUserCompare(lParam1, lParam2, pList->m_lUserSortParam);
    return pList->m_pfnUserCompare(static_cast<LPARAM>(p1->dwData), static_cast<LPARAM>(p2->dwData),
        pList->m_lUserSortParam);
}
// No compare of the base list takes records, so CompareItems always unwraps the records to their
// item data.
bool CListBase::ComparesRecords(PFNLVCOMPARE) const { return false; }
LRESULT CListBase::OnSetImageList(WPARAM wParam, LPARAM lParam) { return ControlProc(LVM_SETIMAGELIST, wParam, lParam); }
// Only the column index is converted, from the control's real column to the logical one, before
// the notification goes on; the sort column is left as it is.
bool CListBase::OnColumnClick(NMLISTVIEW* pInfo, LRESULT* pResult)
{
    pInfo->iSubItem = GetLogicalColumn(pInfo->iSubItem);
    *pResult = 0;
    return false;
}
// These sorts leave the rows in place, and these compares return zero, so every pair compares
// equal.
void CListViewEx::SortItems(int, bool) { }
int CListViewEx::CompareByCellText(LPARAM, LPARAM, LPARAM) { return 0; }
int CListViewEx::CompareByCellTextDesc(LPARAM, LPARAM, LPARAM) { return 0; }
void CListCtrlEx::SortItems(int, bool) { }
int CListCtrlEx::CompareByItemText(LPARAM, LPARAM, LPARAM) { return 0; }
int CListCtrlEx::CompareByItemTextDesc(LPARAM, LPARAM, LPARAM) { return 0; }
// The two item-text compares are the ones CompareItems passes records to, since they read the
// records' cell slots.
bool CListCtrlEx::ComparesRecords(PFNLVCOMPARE pfnCompare) const
{
    return pfnCompare == &CompareByItemText || pfnCompare == &CompareByItemTextDesc;
}

// ---- Drawing (ListBaseDraw.cpp) ----
void CListBase::DrawSmallIcon(CDC*, LVITEM*, RECT*) { }
void CListBase::DrawStateIcon(CDC*, LVITEM*, RECT*) { }
void CListBase::DrawSubItemText(CDC*, LVITEM*, LVCOLUMN*, RECT*) { }
// Returns FALSE and colours no column.
BOOL CListBase::ColorSortColumn(bool, int) { return FALSE; }
void CListBase::ApplyExplorerTheme() { }
void CListBase::DrawItem(LPDRAWITEMSTRUCT) { }
void CListBase::PaintListBackground(CDC*, RECT*) { }
void CListBase::InvalidateSortColumn() { }
void CListBase::ShortenText(CString&, CDC*, RECT*) { }
void CListBase::ReleaseDrawing() { }
LRESULT CListBase::OnSetBkColor(COLORREF cr) { return ControlProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)); }
LRESULT CListBase::OnSetBkImage(LVBKIMAGE* pImage) { return ControlProc(LVM_SETBKIMAGE, 0, reinterpret_cast<LPARAM>(pImage)); }
bool CListBase::OnCustomDraw(NMLVCUSTOMDRAW*, LRESULT*) { return false; }
bool CListBase::OnHeaderEndTrack(NMHEADER*, LRESULT*) { return false; }
bool CListBase::OnHeaderItemChanged(NMHEADER*, LRESULT*) { return false; }
// Erasing falls back to the list window's default handling, so the sort column gets no tint.
BOOL CListBase::EraseSortColumnBackground(CDC*) { return static_cast<BOOL>(m_pList->Default()); }
// The tint is the background colour unchanged.
COLORREF CListBase::ComputeSortColumnTint(COLORREF crBk) { return crBk; }
BOOL CListBase::OnListEraseBkgnd(CDC*) { return static_cast<BOOL>(m_pList->Default()); }
void CListBase::OnListSysColorChange() { m_pList->Default(); }
void CListBase::OnListHScroll(UINT, UINT) { m_pList->Default(); }

// ---- Tips and label editing (ListBaseTips.cpp) ----
void CListBase::CreateTipWindows() { }
void CListBase::DestroyTipWindows() { }
void CListBase::UpdateTips(UINT, CPoint, const LVHITTESTINFO&) { }
// Only the leave-tracking flag is cleared; no tips exist to hide.
void CListBase::TipsMouseLeave() { m_bTrackingLeave = false; }
// The control handles the move first, and then the hit test keeps the hot item current; no tips
// are shown.
void CListBase::OnListMouseMove(UINT, CPoint point)
{
    m_pList->Default();
    LVHITTESTINFO hit;
    hit.pt = point;
    ListSend(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    UpdateHotItem(hit);
}
// The edited item is cleared and the edit marked cancelled before the message reaches the control,
// so the end-edit that follows is known to be a cancelled one.
LRESULT CListBase::OnCancelEditLabel(WPARAM wParam, LPARAM lParam)
{
    m_nEditItem = -1;
    m_bEditCancelled = true;
    return ControlProc(LVM_CANCELEDITLABEL, wParam, lParam);
}
bool CListBase::OnBeginLabelEdit(NMLVDISPINFO*, LRESULT*) { return false; }
bool CListBase::OnEndLabelEdit(NMLVDISPINFO*, LRESULT*) { return false; }

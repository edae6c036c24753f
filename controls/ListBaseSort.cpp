// Sorting of CListBase: the sort column and its arrows in the header, the wrapping of the
// control's sort (the caller's compare sees its own item data; no tips while it runs), and the
// compares of the two list classes.
#include "controls/ListBase.h"
#include "controls/ListCtrlEx.h"
#include "controls/ListViewEx.h"
#include "controls/NaturalCompare.h"
#include "controls/SortKeyCompare.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Wnd.h"

#include <cstdlib>

namespace {

int SortColumnOf(int nValue)
{
    return (nValue < 0 ? -nValue : nValue) - 1;
}

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

} // namespace

void CListBase::SetSortColumn(int nValue)
{
    if (nValue == m_nSortColumn)
        return;
    const bool bColumnChanged = SortColumnOf(nValue) != SortColumnOf(m_nSortColumn);
    m_nSortColumn = nValue;
    UpdateSortArrows();
    if (!bColumnChanged)
        return;
    if (GetComCtlLevel() >= 2 && m_bColorSortColumn) {
        // A hidden sort column has no real index: no other column takes its tint.
        const int nColumn = SortColumnOf(nValue);
        ControlProc(LVM_SETSELECTEDCOLUMN,
            static_cast<WPARAM>(nValue != 0 && IsShown(nColumn) ? GetRealColumn(nColumn) : -1), 0);
    }
    if ((nValue == 0 || GetComCtlLevel() < 2) && m_pList)
        m_pList->Invalidate(TRUE);
}

BOOL CListBase::GetSortColumn(int* pnColumn, bool* pbDescending)
{
    if (pnColumn)
        *pnColumn = m_nSortColumn ? SortColumnOf(m_nSortColumn) : 0;
    if (pbDescending)
        *pbDescending = m_nSortColumn < 0;
    return m_nSortColumn != 0;
}

// The layer's controls are version 6 on system 6.0: the header draws the arrows itself (no
// arrow images are built) and needs no show-and-hide first.
void CListBase::ShowSortIcon(bool bShow, int nValue)
{
    m_bShowSortIcon = bShow;
    if (nValue)
        m_nSortColumn = nValue;
    UpdateSortArrows();
}

void CListBase::UpdateSortArrows()
{
    if (GetComCtlLevel() < 2)
        return;
    auto* pHeader = static_cast<CHeaderCtrl*>(GetHeaderWnd());
    if (!pHeader)
        return;
    const int nSorted = m_nSortColumn ? SortColumnOf(m_nSortColumn) : -1;
    for (int k = 0; k < GetColumnCount(); ++k) {
        if (!IsShown(k))
            continue;
        HDITEM hdi;
        hdi.mask = HDI_FORMAT;
        const int nReal = GetRealColumn(k);
        if (!pHeader->GetItem(nReal, &hdi))
            continue;
        hdi.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        hdi.fmt |= HDF_STRING;
        if (m_bShowSortIcon && k == nSorted)
            hdi.fmt |= m_nSortColumn > 0 ? HDF_SORTUP : HDF_SORTDOWN;
        pHeader->SetItem(nReal, &hdi);
    }
}

LRESULT CListBase::OnSortItems(WPARAM wParam, LPARAM lParam)
{
    m_pfnUserCompare = reinterpret_cast<PFNLVCOMPARE>(lParam);
    m_lUserSortParam = static_cast<LPARAM>(wParam);
    m_bTipsEnabled = false;
    LRESULT result
        = ControlProc(LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&CompareItems));
    m_bTipsEnabled = true;
    if (result)
        RefreshHover();
    return result;
}

int CListBase::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pList = reinterpret_cast<CListBase*>(lParamSort);
    auto* p1 = reinterpret_cast<ITEM_DATA*>(lParam1);
    auto* p2 = reinterpret_cast<ITEM_DATA*>(lParam2);
    if (!pList || !pList->m_pfnUserCompare || !p1 || !p2)
        return 0;
    if (pList->ComparesRecords(pList->m_pfnUserCompare))
        return pList->m_pfnUserCompare(lParam1, lParam2, pList->m_lUserSortParam);
    return pList->m_pfnUserCompare(
        static_cast<LPARAM>(p1->dwData), static_cast<LPARAM>(p2->dwData), pList->m_lUserSortParam);
}

bool CListBase::ComparesRecords(PFNLVCOMPARE) const
{
    return false;
}

LRESULT CListBase::OnSetImageList(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = ControlProc(LVM_SETIMAGELIST, wParam, lParam);
    if (static_cast<int>(wParam) == LVSIL_SMALL) {
        if (CWnd* pHeader = GetHeaderWnd())
            pHeader->SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_pSortArrows));
    }
    return result;
}

bool CListBase::OnColumnClick(NMLISTVIEW* pInfo, LRESULT* pResult)
{
    const int nReal = pInfo->iSubItem;
    const int nLogical = GetLogicalColumn(nReal);
    pInfo->iSubItem = nLogical;
    *pResult = 0;
    if (nLogical < 0)
        return false;
    if (m_nSortColumn == 0 || SortColumnOf(m_nSortColumn) != nLogical) {
        m_nSortColumn = nLogical + 1;
        UpdateSortArrows();
        if (m_bColorSortColumn && GetComCtlLevel() >= 2)
            ControlProc(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(nReal), 0);
    } else {
        m_nSortColumn = -m_nSortColumn;
        UpdateSortArrows();
    }
    return false;
}

// ---- CListViewEx ----

void CListViewEx::SortItems(int nColumn, bool bDescending)
{
    if (nColumn == -1) {
        if (m_nSortColumn == 0)
            return;
        nColumn = SortColumnOf(m_nSortColumn);
        bDescending = m_nSortColumn < 0;
    } else if (nColumn < 0)
        return;
    SetSortColumn(bDescending ? -(nColumn + 1) : nColumn + 1);
    m_sortParam.pList = this;
    m_sortParam.nColumnId = nColumn < GetColumnCount() ? GetColumnId(nColumn) : 0;
    SetRedraw(FALSE);
    SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&m_sortParam),
        reinterpret_cast<LPARAM>(bDescending ? &CompareByCellTextDesc : &CompareByCellText));
    SetRedraw(TRUE);
}

int CListViewEx::CompareByCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pParam = reinterpret_cast<const SORT_PARAM*>(lParamSort);
    auto* pView = pParam ? dynamic_cast<CListViewEx*>(pParam->pList) : nullptr;
    if (!pView)
        return 0;
    CString strText1, strText2;
    VARIANT key1, key2;
    pView->GetCellText(static_cast<DWORD_PTR>(lParam1), pParam->nColumnId, strText1, &key1);
    pView->GetCellText(static_cast<DWORD_PTR>(lParam2), pParam->nColumnId, strText2, &key2);
    int nResult = CompareSortKeys(strText1, key1, strText2, key2);
    VariantClear(&key1);
    VariantClear(&key2);
    return nResult;
}

int CListViewEx::CompareByCellTextDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    return -CompareByCellText(lParam1, lParam2, lParamSort);
}

// ---- CListCtrlEx ----

void CListCtrlEx::SortItems(int nColumn, bool bDescending)
{
    if (nColumn == -1) {
        if (m_nSortColumn == 0)
            return;
        nColumn = SortColumnOf(m_nSortColumn);
        bDescending = m_nSortColumn < 0;
    } else if (nColumn < 0)
        return;
    SetSortColumn(bDescending ? -(nColumn + 1) : nColumn + 1);
    m_sortParam.pList = this;
    m_sortParam.nColumnId = nColumn < GetColumnCount() ? GetColumnId(nColumn) : 0;
    SetRedraw(FALSE);
    SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&m_sortParam),
        reinterpret_cast<LPARAM>(bDescending ? &CompareByItemTextDesc : &CompareByItemText));
    SetRedraw(TRUE);
}

namespace {

// The stored text of a record's cell; a callback cell is asked of the list's parent.
CString StoredCellText(CListBase* pList, bool& bInDispInfo, ITEM_DATA* pRecord, int nSlot)
{
    LVITEM* pCell = pRecord->aSubItems[static_cast<size_t>(nSlot)];
    if (!pCell)
        return CString();
    if (pCell->pszText != LPSTR_TEXTCALLBACK)
        return pCell->pszText ? CString(pCell->pszText) : CString();
    CWnd* pWnd = pList->GetWnd();
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (!pParent)
        return CString();
    char16_t buffer[260] = {};
    NMLVDISPINFO info;
    info.hdr.hwndFrom = pWnd->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(pWnd->GetDlgCtrlID());
    info.hdr.code = LVN_GETDISPINFOW;
    info.item = *pCell;
    info.item.mask = LVIF_TEXT;
    info.item.iSubItem = nSlot;
    // The parent hears of the caller's item data, never of the record.
    info.item.lParam = static_cast<LPARAM>(pRecord->dwData);
    info.item.pszText = buffer;
    info.item.cchTextMax = 260;
    // The parent reflects the request back to the list first: flagged as one coming back, so that
    // the list leaves it to the parent instead of reading the caller's data as its own record.
    const bool bWasInDispInfo = bInDispInfo;
    bInDispInfo = true;
    pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pWnd->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
    bInDispInfo = bWasInDispInfo;
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
        return CString();
    if (info.item.pszText == buffer)
        buffer[259] = 0;
    return CString(info.item.pszText);
}

} // namespace

int CListCtrlEx::CompareByItemText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pParam = reinterpret_cast<const SORT_PARAM*>(lParamSort);
    auto* p1 = reinterpret_cast<ITEM_DATA*>(lParam1);
    auto* p2 = reinterpret_cast<ITEM_DATA*>(lParam2);
    auto* pList = pParam ? dynamic_cast<CListCtrlEx*>(pParam->pList) : nullptr;
    if (!pList || !p1 || !p2)
        return 0;
    const int nSlot = pParam->nColumnId;
    if (nSlot < 0 || nSlot >= static_cast<int>(p1->aSubItems.size())
        || nSlot >= static_cast<int>(p2->aSubItems.size()))
        return 0;
    return Sign(NaturalCompare(StoredCellText(pList, pList->m_bInDispInfo, p1, nSlot),
        StoredCellText(pList, pList->m_bInDispInfo, p2, nSlot), true));
}

int CListCtrlEx::CompareByItemTextDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    return -CompareByItemText(lParam1, lParam2, lParamSort);
}

bool CListCtrlEx::ComparesRecords(PFNLVCOMPARE pfnCompare) const
{
    return pfnCompare == &CompareByItemText || pfnCompare == &CompareByItemTextDesc;
}

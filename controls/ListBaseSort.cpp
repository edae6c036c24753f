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

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <vector>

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
    // A column beyond the columns cannot be the sort column (nor be saved and restored as one).
    if (nValue == m_nSortColumn || nValue < -GetColumnCount() || nValue > GetColumnCount())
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
    if (nValue && nValue >= -GetColumnCount() && nValue <= GetColumnCount())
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
    if (m_pfnUserCompare && !IsOwnerData() && ComparesRecords(m_pfnUserCompare)) {
        const LRESULT result = SortByRecordKeys(m_pfnUserCompare, m_lUserSortParam);
        m_bTipsEnabled = true;
        if (result) {
            ++m_nRowGeneration;
            RefreshHover();
        }
        return result;
    }
    // What the caller's compare gets for each item (its data), read once in item order: the
    // control then sorts by item index, and no comparison has to reach into the records.
    struct IndexedSort {
        CListBase* pList;
        std::vector<LPARAM> values;
    } sort { this, {} };
    const int nCount = IsOwnerData() ? 0 : static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    sort.values.reserve(static_cast<size_t>(nCount));
    bool bComplete = true;
    for (int i = 0; i < nCount && bComplete; ++i) {
        ITEM_DATA* pRecord = GetItemRecord(i);
        bComplete = pRecord != nullptr;
        sort.values.push_back(static_cast<LPARAM>(pRecord ? pRecord->dwData : 0));
    }
    LRESULT result = 0;
    if (bComplete && m_pfnUserCompare) {
        PFNLVCOMPARE pfnByIndex = [](LPARAM nIndex1, LPARAM nIndex2, LPARAM lParamSort) {
            auto* pSort = reinterpret_cast<const IndexedSort*>(lParamSort);
            const size_t n = pSort->values.size();
            const auto i1 = static_cast<size_t>(nIndex1), i2 = static_cast<size_t>(nIndex2);
            if (i1 >= n || i2 >= n)
                return 0;
            return pSort->pList->m_pfnUserCompare(pSort->values[i1], pSort->values[i2], pSort->pList->m_lUserSortParam);
        };
        result = ControlProc(LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&sort), reinterpret_cast<LPARAM>(pfnByIndex));
    } else
        result = ControlProc(LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&CompareItems));
    m_bTipsEnabled = true;
    if (result) {
        ++m_nRowGeneration;
        RefreshHover();
    }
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

LRESULT CListBase::SortByRecordKeys(PFNLVCOMPARE, LPARAM)
{
    return FALSE;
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

namespace {

// The cells of one sort, asked of the hook once a row rather than twice a comparison; only
// while CListViewEx::SortItems runs its sort (UI thread).
struct SortCache {
    const void* pParam = nullptr;
    struct Cell {
        CString text;
        VARIANT key;
    };
    std::vector<Cell> cells;
    std::unordered_map<DWORD_PTR, size_t> index;
    // Item data that are small numbers (record ids) index this table directly; -1: no row.
    std::vector<int> dense;
    const Cell* Find(LPARAM data) const
    {
        const auto key = static_cast<DWORD_PTR>(data);
        if (!dense.empty()) {
            const int n = key < dense.size() ? dense[key] : -1;
            return n < 0 ? nullptr : &cells[static_cast<size_t>(n)];
        }
        auto it = index.find(key);
        return it == index.end() ? nullptr : &cells[it->second];
    }
    void MakeDense()
    {
        DWORD_PTR largest = 0;
        for (const auto& [key, n] : index)
            largest = std::max(largest, key);
        if (largest >= 4 * cells.size() + 1024)
            return;
        dense.assign(static_cast<size_t>(largest) + 1, -1);
        for (const auto& [key, n] : index)
            dense[static_cast<size_t>(key)] = static_cast<int>(n);
    }
    void Clear()
    {
        for (Cell& c : cells)
            VariantClear(&c.key);
        cells.clear();
        index.clear();
        dense.clear();
        pParam = nullptr;
    }
};
SortCache g_sortCache;

} // namespace

void CListViewEx::SortItems(int nColumn, bool bDescending)
{
    if (nColumn == -1) {
        if (m_nSortColumn == 0)
            return;
        nColumn = SortColumnOf(m_nSortColumn);
        bDescending = m_nSortColumn < 0;
    } else if (nColumn < 0 || nColumn >= GetColumnCount())
        return;
    SetSortColumn(bDescending ? -(nColumn + 1) : nColumn + 1);
    m_sortParam.pList = this;
    m_sortParam.nColumnId = nColumn < GetColumnCount() ? GetColumnId(nColumn) : 0;
    SetRedraw(FALSE);
    const bool bCache = g_sortCache.pParam == nullptr;
    if (bCache) {
        // Reading the cells is part of the sort: no tips meanwhile either.
        m_bTipsEnabled = false;
        const int nCount = GetItemCount();
        g_sortCache.cells.reserve(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i) {
            const DWORD_PTR dwData = GetItemData(i);
            if (!g_sortCache.index.emplace(dwData, g_sortCache.cells.size()).second)
                continue;
            g_sortCache.cells.emplace_back();
            SortCache::Cell& cell = g_sortCache.cells.back();
            GetCellText(dwData, m_sortParam.nColumnId, cell.text, &cell.key);
        }
        g_sortCache.MakeDense();
        g_sortCache.pParam = &m_sortParam;
    }
    SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&m_sortParam),
        reinterpret_cast<LPARAM>(bDescending ? &CompareByCellTextDesc : &CompareByCellText));
    if (bCache)
        g_sortCache.Clear();
    SetRedraw(TRUE);
}

int CListViewEx::CompareByCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    if (lParamSort && reinterpret_cast<const void*>(lParamSort) == g_sortCache.pParam) {
        const SortCache::Cell* p1 = g_sortCache.Find(lParam1);
        const SortCache::Cell* p2 = g_sortCache.Find(lParam2);
        if (p1 && p2)
            return CompareSortKeys(p1->text, p1->key, p2->text, p2->key);
    }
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
    } else if (nColumn < 0 || nColumn >= GetColumnCount())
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

// Reads the texts of records' cells: the stored text, or for a callback cell the answer of the
// list's parent to a text request for the row. Once the parent is asked, the record is not
// touched again: the parent may have deleted the row while it answered. The list's window, its
// parent and id are looked up once for a whole sort.
class CCellTextReader {
public:
    CCellTextReader(CListBase* pList, bool& bInDispInfo)
        : m_pWnd(pList->GetWnd())
        , m_pParent(m_pWnd ? m_pWnd->GetParent() : nullptr)
        , m_bInDispInfo(bInDispInfo)
    {
        if (m_pWnd) {
            m_hWnd = m_pWnd->GetSafeHwnd();
            m_nId = m_pWnd->GetDlgCtrlID();
        }
    }

    CString Read(ITEM_DATA* pRecord, int nItem, int nSlot)
    {
        const LVITEM* pCell = pRecord->aSubItems[static_cast<size_t>(nSlot)];
        if (!pCell)
            return CString();
        if (pCell->pszText != LPSTR_TEXTCALLBACK)
            return pCell->pszText ? CString(pCell->pszText) : CString();
        if (!m_pParent)
            return CString();
        NMLVDISPINFO info;
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(m_nId);
        info.hdr.code = LVN_GETDISPINFOW;
        info.item = *pCell;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = nItem;
        info.item.iSubItem = nSlot;
        // The parent hears of the caller's item data, never of the record.
        info.item.lParam = static_cast<LPARAM>(pRecord->dwData);
        // Cleared, as an answer may leave its text unterminated.
        std::fill(std::begin(m_buffer), std::end(m_buffer), u'\0');
        info.item.pszText = m_buffer;
        info.item.cchTextMax = kBufferSize;
        // The parent reflects the request back to the list first: flagged as one coming back, so
        // that the list leaves it to the parent instead of reading the caller's data as its own
        // record.
        const bool bWasInDispInfo = m_bInDispInfo;
        m_bInDispInfo = true;
        m_pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_nId), reinterpret_cast<LPARAM>(&info));
        m_bInDispInfo = bWasInDispInfo;
        if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
            return CString();
        if (info.item.pszText == m_buffer)
            m_buffer[kBufferSize - 1] = 0;
        return CString(info.item.pszText);
    }

private:
    static constexpr int kBufferSize = 260;
    CWnd* m_pWnd;
    CWnd* m_pParent;
    HWND m_hWnd = nullptr;
    int m_nId = 0;
    bool& m_bInDispInfo;
    char16_t m_buffer[kBufferSize];
};

int CompareCellTexts(const CString& text1, const CString& text2)
{
    return Sign(NaturalCompare(text1, text2, true));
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
    if (nSlot < 0 || nSlot >= static_cast<int>(p1->aSubItems.size()) || nSlot >= static_cast<int>(p2->aSubItems.size()))
        return 0;
    const LVITEM* pCell1 = p1->aSubItems[static_cast<size_t>(nSlot)];
    const LVITEM* pCell2 = p2->aSubItems[static_cast<size_t>(nSlot)];
    CCellTextReader reader(pList, pList->m_bInDispInfo);
    const CString strText1 = reader.Read(p1, pCell1 ? pCell1->iItem : -1, nSlot);
    const CString strText2 = reader.Read(p2, pCell2 ? pCell2->iItem : -1, nSlot);
    return CompareCellTexts(strText1, strText2);
}

int CListCtrlEx::CompareByItemTextDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    return -CompareByItemText(lParam1, lParam2, lParamSort);
}

LRESULT CListCtrlEx::SortByRecordKeys(PFNLVCOMPARE pfnCompare, LPARAM lParamSort)
{
    auto* pParam = reinterpret_cast<const SORT_PARAM*>(lParamSort);
    // A sort parameter that names no list of this kind compares every row equal: nothing moves.
    if (!pParam || dynamic_cast<CListCtrlEx*>(pParam->pList) != this)
        return TRUE;
    const int nSlot = pParam->nColumnId;
    const bool bDescending = pfnCompare == &CompareByItemTextDesc;
    // The keys: each row's text in the sort column's slot, asked once a row (as the record
    // overviews' sort does) instead of twice a comparison.
    struct Key {
        CString text;
        int nRow;
    };
    std::vector<Key> keys;
    const int nCount = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    const unsigned nGeneration = m_nRowGeneration;
    keys.reserve(static_cast<size_t>(nCount));
    CCellTextReader reader(this, m_bInDispInfo);
    for (int i = 0; i < nCount; ++i) {
        ITEM_DATA* pRecord = GetItemRecord(i);
        if (!pRecord)
            return FALSE;
        // A slot that not every row has: every row compares equal.
        if (nSlot < 0 || static_cast<size_t>(nSlot) >= pRecord->aSubItems.size())
            return TRUE;
        keys.push_back({ reader.Read(pRecord, i, nSlot), i });
        // The parent inserted, deleted or sorted rows while it answered: the keys read so far
        // no longer name the rows, so the sort stops and the list stays as the parent left it.
        if (m_nRowGeneration != nGeneration)
            return FALSE;
    }
    // The keys are sorted where they lie (stable: rows of equal texts keep their order); the
    // control then only orders its rows by the place each one's key took.
    std::stable_sort(keys.begin(), keys.end(), [bDescending](const Key& a, const Key& b) {
        const int nResult = CompareCellTexts(a.text, b.text);
        return bDescending ? nResult > 0 : nResult < 0;
    });
    std::vector<int> aPlace(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        aPlace[static_cast<size_t>(keys[k].nRow)] = static_cast<int>(k);
    keys.clear();
    PFNLVCOMPARE pfnByPlace = [](LPARAM nIndex1, LPARAM nIndex2, LPARAM lParamPlaces) {
        auto* pPlaces = reinterpret_cast<const std::vector<int>*>(lParamPlaces);
        const auto i1 = static_cast<size_t>(nIndex1), i2 = static_cast<size_t>(nIndex2);
        if (i1 >= pPlaces->size() || i2 >= pPlaces->size())
            return 0;
        return Sign((*pPlaces)[i1] - (*pPlaces)[i2]);
    };
    return ControlProc(LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&aPlace), reinterpret_cast<LPARAM>(pfnByPlace));
}

bool CListCtrlEx::ComparesRecords(PFNLVCOMPARE pfnCompare) const
{
    return pfnCompare == &CompareByItemText || pfnCompare == &CompareByItemTextDesc;
}

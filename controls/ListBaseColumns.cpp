// The column model: logical columns, the shown ones in the control, and the translations.
#include "controls/ListBase.h"

#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Counts characters up to the terminating zero. psz must not be null.
int TextLength(const char16_t* psz)
{
    int n = 0;
    while (psz[n])
        ++n;
    return n;
}

// The logical sort column of a sort value, -1 when unsorted.
int SortColumnOf(int nSortValue)
{
    // For example, sort values 3 and -3 both name logical column 2.
    return nSortValue == 0 ? -1 : std::abs(nSortValue) - 1;
}

} // namespace

// Returns null for any index outside the column array, so the callers below need no range check of
// their own.
COLUMN_DATA* CListBase::ColumnAt(int nColumn) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return nullptr;
    return m_aColumns[static_cast<size_t>(nColumn)];
}

// A column is in the control only while it is both enabled and visible.
bool CListBase::IsShown(int nColumn) const
{
    const COLUMN_DATA* p = ColumnAt(nColumn);
    return p && p->bEnabled && p->bVisible;
}

int CListBase::GetColumnId(int nColumn) const
{
    const COLUMN_DATA* p = ColumnAt(nColumn);
    return p ? p->nColumnId : -1;
}

// The control index of a logical column is the number of shown columns before it. For example,
// with column 1 hidden, logical 3 is real 2. An index past the end counts all shown columns.
int CListBase::GetRealColumn(int nLogical) const
{
    const int nEnd = std::min(nLogical, GetColumnCount());
    int nReal = 0;
    for (int i = 0; i < nEnd; ++i)
        if (IsShown(i))
            ++nReal;
    return nReal;
}

// This is the inverse of GetRealColumn. It walks the shown columns and counts nReal down, so with
// column 1 hidden, real 2 gives logical 3. It returns -1 when there are too few shown columns.
int CListBase::GetLogicalColumn(int nReal) const
{
    if (nReal < 0)
        return -1;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (IsShown(i) && nReal-- == 0)
            return i;
    return -1;
}

// Display positions in the control skip hidden columns, so a logical order maps to the count of
// shown columns placed before it.
int CListBase::GetRealOrder(int nOrder) const
{
    int nReal = 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (IsShown(i) && m_aColumns[static_cast<size_t>(i)]->nOrder < nOrder)
            ++nReal;
    return nReal;
}

// Walks the display positions in order and finds the column at each one. It returns the logical
// position of the nRealOrder-th shown column. The break stops the inner loop once the holder of
// position p is found, whether or not it is shown.
int CListBase::GetLogicalOrder(int nRealOrder) const
{
    if (nRealOrder < 0)
        return -1;
    const int nCount = GetColumnCount();
    for (int p = 0; p < nCount; ++p) {
        for (int i = 0; i < nCount; ++i) {
            if (m_aColumns[static_cast<size_t>(i)]->nOrder != p)
                continue;
            if (IsShown(i) && nRealOrder-- == 0)
                return p;
            break;
        }
    }
    return -1;
}

// Returns a heap copy that owns its own copy of the title. Fields not named in the mask are
// zeroed, and the copy must be released with FreeColumn.
LVCOLUMN* CListBase::CopyColumn(const LVCOLUMN* pColumn)
{
    auto* pCopy = new LVCOLUMN(*pColumn);
    if (!(pCopy->mask & LVCF_FMT))
        pCopy->fmt = 0;
    if (!(pCopy->mask & LVCF_IMAGE))
        pCopy->iImage = 0;
    if (!(pCopy->mask & LVCF_ORDER))
        pCopy->iOrder = 0;
    if (!(pCopy->mask & LVCF_SUBITEM))
        pCopy->iSubItem = 0;
    if (!(pCopy->mask & LVCF_WIDTH))
        pCopy->cx = 0;
    // The copy keeps the full title, so cchTextMax is its length plus the terminator.
    if ((pCopy->mask & LVCF_TEXT) && pColumn->pszText) {
        const int nLength = TextLength(pColumn->pszText);
        pCopy->pszText = new char16_t[static_cast<size_t>(nLength) + 1];
        std::copy(pColumn->pszText, pColumn->pszText + nLength + 1, pCopy->pszText);
        pCopy->cchTextMax = nLength + 1;
    } else {
        pCopy->pszText = nullptr;
        pCopy->cchTextMax = 0;
    }
    return pCopy;
}

void CListBase::FreeColumn(LVCOLUMN* pColumn)
{
    if (!pColumn)
        return;
    delete[] pColumn->pszText;
    delete pColumn;
}

void CListBase::FreeColumns()
{
    // Each record owns its LVCOLUMN copy, and both are deleted along with the record.
    while (!m_aColumns.empty()) {
        COLUMN_DATA* p = m_aColumns.back();
        m_aColumns.pop_back();
        FreeColumn(p->pColumn);
        delete p;
    }
}

// Keeps the orders a permutation of 0..count-1 by shifting the columns between the old and new
// positions. For example, moving order 1 to 3 turns orders 2 and 3 into 1 and 2, and the moved
// column takes 3.
void CListBase::MoveColumnOrder(int nColumn, int nOrder)
{
    COLUMN_DATA* pMoved = ColumnAt(nColumn);
    if (!pMoved)
        return;
    nOrder = std::clamp(nOrder, 0, GetColumnCount() - 1);
    const int nCurrent = pMoved->nOrder;
    for (COLUMN_DATA* p : m_aColumns) {
        if (nOrder > nCurrent && p->nOrder > nCurrent && p->nOrder <= nOrder)
            --p->nOrder;
        else if (nOrder < nCurrent && p->nOrder >= nOrder && p->nOrder < nCurrent)
            ++p->nOrder;
    }
    pMoved->nOrder = nOrder;
}

// Computes the control display position the column would take after MoveColumnOrder(nColumn,
// nOrder), counting only shown columns and leaving out the moved column itself.
int CListBase::GetRealOrderAfterMove(int nColumn, int nOrder) const
{
    const COLUMN_DATA* pMoved = ColumnAt(nColumn);
    if (!pMoved)
        return 0;
    nOrder = std::clamp(nOrder, 0, GetColumnCount() - 1);
    // Moving right, the columns up to the new position close the gap and end up before it;
    // moving left, those from the new position on end up after it.
    const bool bRight = nOrder > pMoved->nOrder;
    int nReal = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (i == nColumn || !IsShown(i))
            continue;
        const int nOther = m_aColumns[static_cast<size_t>(i)]->nOrder;
        // For example, with shown columns at orders 0 to 3, moving order 1 to 3 counts the others
        // at 0, 2 and 3, giving 3. Moving order 3 to 1 counts only order 0, giving 1.
        if (bRight ? nOther <= nOrder : nOther < nOrder)
            ++nReal;
    }
    return nReal;
}

LRESULT CListBase::OnInsertColumn(int nColumn, const LVCOLUMN* pColumn)
{
    const int nCount = GetColumnCount();
    if (nColumn < 0 || nColumn > nCount || !pColumn)
        return -1;
    // An order beyond the columns would break the permutation: it goes to the end.
    const int nOrder = (pColumn->mask & LVCF_ORDER) ? std::clamp(pColumn->iOrder, 0, nCount) : nColumn;
    LVCOLUMN* pCopy = CopyColumn(pColumn);
    // The control numbers its own sub-items, so the caller's sub-item number is dropped.
    pCopy->mask &= ~LVCF_SUBITEM;
    const UINT nMask = pCopy->mask;
    // The control is always told the display position, so that the column lands where the
    // logical order puts it also beside reordered and hidden columns.
    pCopy->mask |= LVCF_ORDER;
    pCopy->iOrder = GetRealOrder(nOrder);
    const LRESULT nReal = ControlProc(LVM_INSERTCOLUMN, static_cast<WPARAM>(GetRealColumn(nColumn)),
        reinterpret_cast<LPARAM>(pCopy));
    if (nReal < 0) {
        FreeColumn(pCopy);
        return -1;
    }
    // The stored copy keeps the caller's mask, without the forced LVCF_ORDER.
    pCopy->mask = nMask;
    if (nColumn == 0)
        SetColumn0Format(pCopy->fmt);

    auto* pData = new COLUMN_DATA;
    // The stored width is 0 and marked as set, so a later reinsert after hiding states a width;
    // the real width comes from nHiddenWidth.
    pCopy->mask |= LVCF_WIDTH;
    pCopy->cx = 0;
    pData->pColumn = pCopy;
    // Without an id of the caller's the column is known by its logical index (the dialog
    // list's sort reads that cell slot), not by where the control holds it.
    pData->nColumnId = nColumn;
    pData->nOrder = nOrder;
    // Makes room in the order permutation at the new column's position.
    for (COLUMN_DATA* p : m_aColumns)
        if (p->nOrder >= pData->nOrder)
            ++p->nOrder;
    m_aColumns.insert(m_aColumns.begin() + nColumn, pData);

    const int nSort = SortColumnOf(m_nSortColumn);
    // Inserting at or before the sort column moves it one column right while keeping the sign. For
    // example, -3 becomes -4.
    if (nSort >= 0 && nColumn <= nSort)
        m_nSortColumn += m_nSortColumn > 0 ? 1 : -1;

    if (!IsOwnerData()) {
        const int nItems = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < nItems; ++i) {
            ITEM_DATA* pItem = GetItemRecord(i);
            // The very first column takes the labels there are, as in the control.
            if (!pItem || (nCount == 0 && pItem->aSubItems.size() == 1))
                continue;
            // Each item's per-column cell records get an empty slot at the new logical index, but
            // only where the vector reaches that index.
            if (static_cast<size_t>(nColumn) <= pItem->aSubItems.size())
                pItem->aSubItems.insert(pItem->aSubItems.begin() + nColumn, nullptr);
        }
    }
    return nColumn;
}

LRESULT CListBase::OnDeleteColumn(int nColumn)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return FALSE;
    // A hidden or disabled column is not in the control, so only the stored records are removed.
    if (IsShown(nColumn)
        && !ControlProc(LVM_DELETECOLUMN, static_cast<WPARAM>(GetRealColumn(nColumn)), 0))
        return FALSE;
    // Closes the gap the column leaves in the display order.
    for (COLUMN_DATA* p : m_aColumns)
        if (p->nOrder > pData->nOrder)
            --p->nOrder;
    m_aColumns.erase(m_aColumns.begin() + nColumn);
    FreeColumn(pData->pColumn);
    delete pData;

    const int nSort = SortColumnOf(m_nSortColumn);
    // A deleted sort column leaves the list unsorted. A sort column after it moves one left while
    // keeping its sign.
    if (nSort == nColumn)
        m_nSortColumn = 0;
    else if (nSort > nColumn)
        m_nSortColumn += m_nSortColumn > 0 ? -1 : 1;

    if (!IsOwnerData()) {
        const int nItems = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < nItems; ++i) {
            ITEM_DATA* pItem = GetItemRecord(i);
            // The cell record for the column is freed and removed, so later slots shift down like
            // the columns.
            if (pItem && static_cast<size_t>(nColumn) < pItem->aSubItems.size()) {
                FreeItem(pItem->aSubItems[static_cast<size_t>(nColumn)]);
                pItem->aSubItems.erase(pItem->aSubItems.begin() + nColumn);
            }
        }
    }
    return TRUE;
}

LRESULT CListBase::OnGetColumn(int nColumn, LVCOLUMN* pColumn)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData || !pColumn)
        return FALSE;
    if (IsShown(nColumn)) {
        // The caller's mask is put back after the control's call. The order and sub-item are then
        // reported in logical terms rather than the control's.
        const UINT nMask = pColumn->mask;
        LRESULT result = ControlProc(
            LVM_GETCOLUMN, static_cast<WPARAM>(GetRealColumn(nColumn)), reinterpret_cast<LPARAM>(pColumn));
        pColumn->mask = nMask;
        if (result) {
            if (nMask & LVCF_ORDER)
                pColumn->iOrder = pData->nOrder;
            if (nMask & LVCF_SUBITEM)
                pColumn->iSubItem = nColumn;
        }
        return result;
    }
    // A column not in the control answers from its stored copy, with its kept width as cx and -1
    // as the image when none was set.
    const LVCOLUMN* pStored = pData->pColumn;
    pColumn->fmt = (pStored->mask & LVCF_FMT) ? pStored->fmt : 0;
    pColumn->iImage = (pStored->mask & LVCF_IMAGE) ? pStored->iImage : -1;
    pColumn->iOrder = pData->nOrder;
    pColumn->iSubItem = nColumn;
    pColumn->cx = pData->nHiddenWidth;
    // The caller's buffer is only written when the title was asked for.
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax >= 1) {
        int n = 0;
        if (pStored->pszText)
            n = std::min(TextLength(pStored->pszText), pColumn->cchTextMax - 1);
        if (n > 0)
            std::copy(pStored->pszText, pStored->pszText + n, pColumn->pszText);
        pColumn->pszText[n] = 0;
    }
    return TRUE;
}

LRESULT CListBase::OnSetColumn(int nColumn, const LVCOLUMN* pColumn)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData || !pColumn)
        return FALSE;
    LVCOLUMN* pCopy = CopyColumn(pColumn);
    pCopy->mask &= ~LVCF_SUBITEM;
    // The control gets the display position the column will have once the logical order has moved.
    if (pCopy->mask & LVCF_ORDER)
        pCopy->iOrder = GetRealOrderAfterMove(nColumn, pColumn->iOrder);
    LRESULT result = TRUE;
    if (IsShown(nColumn)) {
        result = ControlProc(
            LVM_SETCOLUMN, static_cast<WPARAM>(GetRealColumn(nColumn)), reinterpret_cast<LPARAM>(pCopy));
        if (!result) {
            FreeColumn(pCopy);
            return FALSE;
        }
    }
    LVCOLUMN* pStored = pData->pColumn;
    if (pColumn->mask & LVCF_FMT)
        pStored->fmt = pColumn->fmt;
    if (pColumn->mask & LVCF_IMAGE)
        pStored->iImage = pColumn->iImage;
    // The new title's buffer passes from the copy to the stored column, and nulling it in the copy
    // keeps FreeColumn from deleting it.
    if ((pColumn->mask & LVCF_TEXT) && pCopy->pszText) {
        delete[] pStored->pszText;
        pStored->pszText = pCopy->pszText;
        pStored->cchTextMax = pCopy->cchTextMax;
        pCopy->pszText = nullptr;
    }
    // The stored copy is re-inserted into the control: it keeps no sub-item number.
    pStored->mask |= pColumn->mask & ~LVCF_SUBITEM;
    if (pColumn->mask & LVCF_ORDER)
        MoveColumnOrder(nColumn, pColumn->iOrder);
    FreeColumn(pCopy);
    return result;
}

LRESULT CListBase::OnGetColumnWidth(int nColumn)
{
    // A column not in the control reports width 0, unlike GetColumnWidthEx, which returns the kept
    // width.
    if (!IsShown(nColumn))
        return 0;
    return ControlProc(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(GetRealColumn(nColumn)), 0);
}

LRESULT CListBase::OnSetColumnWidth(int nColumn, int nWidth)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return FALSE;
    if (IsShown(nColumn))
        return ControlProc(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(GetRealColumn(nColumn)),
            MAKELPARAM(static_cast<WORD>(nWidth), 0));
    // A hidden column keeps the width until it is shown again.
    SetHiddenWidth(pData, nWidth);
    return TRUE;
}

void CListBase::SetHiddenWidth(COLUMN_DATA* pData, int nWidth)
{
    // An auto-size measures the cells in the control: it waits until the column is back there.
    if (nWidth == LVSCW_AUTOSIZE || nWidth == LVSCW_AUTOSIZE_USEHEADER) {
        pData->nHiddenAutoSize = nWidth;
        return;
    }
    pData->nHiddenAutoSize = 0;
    // Any other negative width is kept as 0.
    pData->nHiddenWidth = std::max(nWidth, 0);
}

LRESULT CListBase::OnGetColumnOrderArray(int nCount, int* pArray)
{
    if (nCount < 1 || !pArray)
        return 0;
    // pArray[p] receives the logical column at display position p, or -1 if none holds it. At most
    // nCount entries are written, and the count written is returned.
    const int m = std::min(GetColumnCount(), nCount);
    for (int p = 0; p < m; ++p) {
        pArray[p] = -1;
        for (int i = 0; i < GetColumnCount(); ++i)
            if (m_aColumns[static_cast<size_t>(i)]->nOrder == p)
                pArray[p] = i;
    }
    return m;
}

LRESULT CListBase::OnSetColumnOrderArray(int nCount, const int* pArray)
{
    if (nCount < 1 || !pArray)
        return FALSE;
    const int m = std::min(GetColumnCount(), nCount);
    std::vector<int> aReal;
    // Every listed column must exist, and only shown ones are passed to the control, as real
    // indices in the listed order.
    for (int p = 0; p < m; ++p) {
        const int nColumn = pArray[p];
        if (nColumn < 0 || nColumn >= GetColumnCount())
            return FALSE;
        if (IsShown(nColumn))
            aReal.push_back(GetRealColumn(nColumn));
    }
    // With every column hidden the control has nothing to order; the logical order still moves.
    const LRESULT result = aReal.empty() ? TRUE
                                         : ControlProc(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(aReal.size()),
                                             reinterpret_cast<LPARAM>(aReal.data()));
    if (!result)
        return result;
    // Moving each listed column to position p in turn builds the requested order from the front.
    for (int p = 0; p < m; ++p)
        MoveColumnOrder(pArray[p], p);
    return result;
}

bool CListBase::OnHeaderEndDrag(NMHEADER* pHeader, LRESULT* pResult)
{
    // The control reorders first; the logical order then follows the drag.
    *pResult = ControlProc(WM_NOTIFY, pHeader->hdr.idFrom, reinterpret_cast<LPARAM>(pHeader));
    // A nonzero result or a negative iOrder leaves the order unchanged. The header's item index
    // and target position are real values and are turned into logical ones.
    if (*pResult == 0 && pHeader->pitem && pHeader->pitem->iOrder >= 0) {
        const int nColumn = GetLogicalColumn(pHeader->iItem);
        const int nOrder = GetLogicalOrder(pHeader->pitem->iOrder);
        if (nColumn >= 0 && nOrder >= 0)
            MoveColumnOrder(nColumn, nOrder);
    }
    // Always reports the notification as handled, with the control's result in *pResult.
    return true;
}

// Takes the column out of the control but leaves its flags to the caller. The current width is
// kept so that showing the column again restores it.
void CListBase::RemoveRealColumn(int nColumn)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return;
    const WPARAM nReal = static_cast<WPARAM>(GetRealColumn(nColumn));
    pData->nHiddenWidth = static_cast<int>(ControlProc(LVM_GETCOLUMNWIDTH, nReal, 0));
    pData->nHiddenAutoSize = 0;
    // The selected-column highlight is cleared when the sort column leaves.
    if (SortColumnOf(m_nSortColumn) == nColumn && m_bColorSortColumn && GetComCtlLevel() >= 2)
        ControlProc(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(-1), 0);
    ControlProc(LVM_DELETECOLUMN, nReal, 0);
}

void CListBase::RestoreRealColumn(int nColumn)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return;
    // bVisible is set before inserting so that the calls below treat the column as shown. It is
    // reset if the insert fails.
    pData->bVisible = true;
    const int nReal = GetRealColumn(nColumn);
    LVCOLUMN* pCopy = CopyColumn(pData->pColumn);
    pCopy->mask = (pCopy->mask | LVCF_ORDER) & ~LVCF_SUBITEM;
    // The reinserted column goes to the display position its logical order gives among the shown
    // columns.
    pCopy->iOrder = GetRealOrder(pData->nOrder);
    const LRESULT nInserted
        = ControlProc(LVM_INSERTCOLUMN, static_cast<WPARAM>(nReal), reinterpret_cast<LPARAM>(pCopy));
    const int nFormat = pCopy->fmt;
    FreeColumn(pCopy);
    if (nInserted < 0) {
        // Not in the control after all: the column stays hidden.
        pData->bVisible = false;
        return;
    }
    if (nReal == 0)
        SetColumn0Format(nFormat);

    const int nSort = SortColumnOf(m_nSortColumn);
    const bool bSelect = m_bColorSortColumn && GetComCtlLevel() >= 2;
    if (nSort == nColumn) {
        UpdateSortArrows();
        if (bSelect)
            ControlProc(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(nReal), 0);
    } else if (nSort >= 0 && IsShown(nSort) && GetRealColumn(nSort) > nReal && bSelect) {
        ControlProc(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(GetRealColumn(nSort)), 0);
    }

    // A column that lands at real index 0 gets no cell pass. Items are walked from the last one to
    // the first.
    if (!IsOwnerData() && nReal > 0) {
        // The cells go to the control again: texts (as placeholders), images and indents. The
        // item's data and state are the item's now, never what a cell record was stored with.
        for (int i = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; --i) {
            ITEM_DATA* pItem = GetItemRecord(i);
            if (!pItem || static_cast<size_t>(nColumn) >= pItem->aSubItems.size())
                continue;
            const LVITEM* pCell = pItem->aSubItems[static_cast<size_t>(nColumn)];
            if (!pCell || !(pCell->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT)))
                continue;
            LVITEM cell = *pCell;
            cell.mask &= LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT;
            cell.iItem = i;
            cell.iSubItem = nReal;
            if ((cell.mask & LVIF_TEXT) && !SortsItself())
                cell.pszText = LPSTR_TEXTCALLBACK;
            ControlProc(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&cell));
        }
    }
    // A pending auto-size wins over the kept width and is used once. The width goes through
    // ListSend with the logical index.
    const int nWidth = pData->nHiddenAutoSize ? pData->nHiddenAutoSize : pData->nHiddenWidth;
    pData->nHiddenAutoSize = 0;
    ListSend(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColumn), MAKELPARAM(static_cast<WORD>(nWidth), 0));
}

void CListBase::ShowColumn(int nColumn, bool bShow)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    // Disabled columns and columns that cannot be hidden are left as they are.
    if (!pData || !pData->bEnabled || !pData->bHideable)
        return;
    if (bShow && !pData->bVisible) {
        RestoreRealColumn(nColumn);
    } else if (!bShow && pData->bVisible) {
        RemoveRealColumn(nColumn);
        // bVisible is cleared only after RemoveRealColumn, which needs the column's real index
        // while it is still shown.
        pData->bVisible = false;
    }
}

void CListBase::EnableColumn(int nColumn, bool bEnable)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return;
    if (bEnable && !pData->bEnabled) {
        pData->bEnabled = true;
        // A column disabled while visible kept bVisible. The flag is cleared so that
        // RestoreRealColumn re-adds the column.
        if (pData->bVisible) {
            pData->bVisible = false;
            RestoreRealColumn(nColumn);
        }
    } else if (!bEnable && pData->bEnabled) {
        // bVisible stays set, so enabling the column later shows it again.
        if (pData->bVisible)
            RemoveRealColumn(nColumn);
        pData->bEnabled = false;
    }
}

void CListBase::SetColumnHideable(int nColumn, bool bHideable)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return;
    if (bHideable) {
        if (pData->bHideable)
            return;
        // Column 0 can become hideable only with LVS_OWNERDRAWFIXED.
        if (nColumn == 0 && !(ListStyle() & LVS_OWNERDRAWFIXED))
            return;
        pData->bHideable = true;
        ++m_nHideableCount;
    } else {
        if (!pData->bHideable)
            return;
        // The column is shown before the flag is cleared, since ShowColumn ignores columns that
        // are not hideable. m_nHideableCount is what the header menu checks.
        ShowColumn(nColumn, true);
        pData->bHideable = false;
        --m_nHideableCount;
    }
}

// A column not in the control returns the width it had when hidden, or the width set while hidden.
int CListBase::GetColumnWidthEx(int nColumn)
{
    const COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return 0;
    if (IsShown(nColumn))
        return static_cast<int>(ControlProc(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(GetRealColumn(nColumn)), 0));
    return pData->nHiddenWidth;
}

void CListBase::SetColumnWidthEx(int nColumn, int nWidth)
{
    COLUMN_DATA* pData = ColumnAt(nColumn);
    if (!pData)
        return;
    // bVisible alone decides here, so a disabled but visible column goes through ListSend.
    if (pData->bVisible)
        ListSend(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColumn), MAKELPARAM(static_cast<WORD>(nWidth), 0));
    else
        SetHiddenWidth(pData, nWidth);
}

void CListBase::SetColumn0Format(int nFormat)
{
    // The format is kept in every case. The header is changed only for owner-draw or
    // full-row-select lists.
    m_nColumn0Format = nFormat;
    if (!(ListStyle() & LVS_OWNERDRAWFIXED) && !(m_dwExStyle & LVS_EX_FULLROWSELECT))
        return;
    CWnd* pHeader = GetHeaderWnd();
    if (!pHeader)
        return;
    HDITEM item;
    item.mask = HDI_FORMAT;
    if (!pHeader->SendMessage(HDM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)))
        return;
    // The title of real column 0 stays left-aligned.
    item.fmt = (item.fmt | nFormat) & ~HDF_JUSTIFYMASK;
    pHeader->SendMessage(HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

BOOL CListBase::GetSubItemRect(int nItem, int nColumn, int nCode, RECT& rect)
{
    // LVM_GETSUBITEMRECT reads the sub-item from top and the rectangle kind from left. nColumn is
    // passed as given.
    rect.top = nColumn;
    rect.left = nCode;
    return static_cast<BOOL>(ListSend(LVM_GETSUBITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rect)));
}

int CListBase::HitTestEx(POINT pt, int* pColumn)
{
    if (pColumn)
        *pColumn = 0;
    // Outside report view the control's own hit test is used, and *pColumn stays 0.
    if ((ListStyle() & LVS_TYPEMASK) != LVS_REPORT) {
        LVHITTESTINFO hit;
        hit.pt = pt;
        return static_cast<int>(ListSend(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    const int nCount = static_cast<int>(ListSend(LVM_GETITEMCOUNT));
    const int nTop = static_cast<int>(ListSend(LVM_GETTOPINDEX));
    // Only the rows on screen are tested, plus one partly shown row, up to the last item. For
    // example, with top 10, 20 rows per page and 25 items, rows 10 to 24 are tested.
    const int nLast = std::min(nTop + static_cast<int>(ListSend(LVM_GETCOUNTPERPAGE)), nCount - 1);
    for (int i = std::max(nTop, 0); i <= nLast; ++i) {
        RECT bounds { LVIR_BOUNDS, 0, 0, 0 };
        if (!ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&bounds)))
            continue;
        if (!CRect(bounds).PtInRect(pt))
            continue;
        for (int c = 0; c < GetColumnCount(); ++c) {
            RECT label;
            if (GetSubItemRect(i, c, LVIR_LABEL, label) && CRect(label).PtInRect(pt)) {
                if (pColumn)
                    *pColumn = c;
                return i;
            }
        }
        // A point inside a row but on no column's label returns -1.
        return -1;
    }
    return -1;
}

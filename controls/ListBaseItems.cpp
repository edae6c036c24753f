// The item store: every cell kept by CListBase, the control holding the items' states and a
// callback placeholder for each shown cell.
#include "controls/ListBase.h"

#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

bool IsRealText(const char16_t* psz)
{
    // LPSTR_TEXTCALLBACK is a marker pointer, not a string, so it must never be read or freed.
    // Null counts as no text as well.
    return psz && psz != LPSTR_TEXTCALLBACK;
}

// Counts characters up to the terminating zero. psz must be a real text, neither null nor the
// callback marker.
int TextLength(const char16_t* psz)
{
    int n = 0;
    while (psz[n])
        ++n;
    return n;
}

// Copies a text into a caller's buffer, cut to cchMax - 1 characters; the count copied.
int CopyText(const char16_t* pszFrom, char16_t* pszTo, int cchMax)
{
    // Example: a 10-character text into a buffer of 5 copies 4 characters, with the terminator in
    // slot 4. With cchMax 1 only the terminator is written. A null or callback source gives an
    // empty string.
    const int n = IsRealText(pszFrom) ? std::min(TextLength(pszFrom), cchMax - 1) : 0;
    if (n > 0)
        std::copy(pszFrom, pszFrom + n, pszTo);
    pszTo[n] = 0;
    return n;
}

// Sets a flag for the length of a call and puts the previous value back.
class CFlagScope {
public:
    // The flag is true until the scope ends, even on an early return. A nested scope puts back
    // true, not false, so the outer scope still holds.
    explicit CFlagScope(bool& flag)
        : m_flag(flag)
        , m_bOld(flag)
    {
        m_flag = true;
    }
    ~CFlagScope() { m_flag = m_bOld; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    // Reference to the caller's flag, so the scope must end before the flag does.
    bool& m_flag;
    bool m_bOld;
};

} // namespace

// Makes a heap copy for the store. Fields absent from mask are zeroed and the state is cut to
// stateMask. A real text is duplicated with cchTextMax set to its length plus one, while null or
// the callback marker is kept as a pointer. iItem is kept and iSubItem is reset to 0. FreeItem
// releases the copy.
LVITEM* CListBase::CopyItem(const LVITEM* pItem)
{
    auto* pCopy = new LVITEM(*pItem);
    if (!(pCopy->mask & LVIF_IMAGE))
        pCopy->iImage = 0;
    if (!(pCopy->mask & LVIF_INDENT))
        pCopy->iIndent = 0;
    if (!(pCopy->mask & LVIF_PARAM))
        pCopy->lParam = 0;
    if (pCopy->mask & LVIF_STATE) {
        pCopy->state &= pCopy->stateMask;
    } else {
        pCopy->state = 0;
        pCopy->stateMask = 0;
    }
    if (pCopy->mask & LVIF_TEXT) {
        if (IsRealText(pItem->pszText)) {
            const int nLength = TextLength(pItem->pszText);
            pCopy->pszText = new char16_t[static_cast<size_t>(nLength) + 1];
            // The terminator is copied too.
            std::copy(pItem->pszText, pItem->pszText + nLength + 1, pCopy->pszText);
            pCopy->cchTextMax = nLength + 1;
        }
    } else {
        pCopy->pszText = nullptr;
        pCopy->cchTextMax = 0;
    }
    pCopy->iSubItem = 0;
    return pCopy;
}

LVITEM* CListBase::CopyItemTextOrEmpty(const LVITEM* pItem)
{
    // With LVIF_TEXT and a null pointer, an empty literal takes its place, so CopyItem duplicates
    // it and the cell owns a real empty text.
    if (!(pItem->mask & LVIF_TEXT) || pItem->pszText)
        return CopyItem(pItem);
    // A null text set on a cell is an empty text, for the control and the store alike.
    LVITEM item = *pItem;
    item.pszText = const_cast<char16_t*>(u"");
    return CopyItem(&item);
}

void CListBase::FreeItem(LVITEM* pItem)
{
    if (!pItem)
        return;
    // Only a real text is deleted. Null items are accepted.
    if (IsRealText(pItem->pszText))
        delete[] pItem->pszText;
    delete pItem;
}

void CListBase::FreeItemData(ITEM_DATA* pData)
{
    if (!pData)
        return;
    // Empty slots are null, and FreeItem skips them.
    for (LVITEM* pCell : pData->aSubItems)
        FreeItem(pCell);
    delete pData;
}

ITEM_DATA* CListBase::GetItemRecord(int nItem)
{
    // The record pointer lives in the lParam the control holds for each item. Owner-data lists
    // have no records, and an index the control rejects gives null.
    if (nItem < 0 || IsOwnerData())
        return nullptr;
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    if (!ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<ITEM_DATA*>(item.lParam);
}

// Copies cell 0 into a new record, then inserts into the control with the record as lParam. The
// text goes in as the callback marker unless SortsItself. Returns the control's index, or -1.
LRESULT CListBase::OnInsertItem(const LVITEM* pItem)
{
    if (!pItem || pItem->iItem < 0)
        return -1;
    if (IsOwnerData())
        return ControlProc(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem));
    LRESULT nIndex = -1;
    {
        // While m_bInItemChange is set, OnGetDispInfo answers nothing, so text requests raised
        // during the insertion get an empty reply.
        CFlagScope guard(m_bInItemChange);
        LVITEM* pCopy = CopyItem(pItem);
        pCopy->iItem = pItem->iItem;
        auto* pData = new ITEM_DATA;
        if (pItem->mask & LVIF_PARAM) {
            // The caller's lParam is kept in the record, because the control's lParam must stay
            // the record pointer.
            pData->dwData = static_cast<DWORD_PTR>(pItem->lParam);
            pData->bHasData = TRUE;
        }
        // The slots are there before the control announces the item, so that the cells the
        // parent sets meanwhile are kept.
        pData->aSubItems.assign(static_cast<size_t>(std::max(GetColumnCount(), 1)), nullptr);
        pData->aSubItems[0] = pCopy;
        LVITEM control = *pCopy;
        control.mask |= LVIF_PARAM;
        control.lParam = reinterpret_cast<LPARAM>(pData);
        // Unless SortsItself, the control holds only the marker and asks for the text through
        // OnGetDispInfo.
        if ((control.mask & LVIF_TEXT) && control.pszText != LPSTR_TEXTCALLBACK && !SortsItself())
            control.pszText = LPSTR_TEXTCALLBACK;
        nIndex = ControlProc(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&control));
        // The copy already sits in slot 0, so freeing the record frees it too.
        if (nIndex < 0) {
            FreeItemData(pData);
            return -1;
        }
        // Counts each insertion and deletion of rows.
        ++m_nRowGeneration;
        // Unless the parent deleted the new item again meanwhile.
        if (GetItemRecord(static_cast<int>(nIndex)) == pData)
            pCopy->iItem = static_cast<int>(nIndex);
    }
    // Runs after the guard has put m_bInItemChange back.
    RefreshHover();
    return nIndex;
}

// Sets a cell by logical column s. Owner data goes straight to the control with the real column
// and fails for hidden columns. Otherwise the control gets what it can show, and the store keeps
// the full copy.
LRESULT CListBase::OnSetItem(const LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    const int s = pItem->iSubItem;
    if (s < 0 || s >= GetColumnCount() || pItem->iItem < 0)
        return FALSE;
    if (IsOwnerData()) {
        if (!IsShown(s))
            return FALSE;
        LVITEM control = *pItem;
        control.iSubItem = GetRealColumn(s);
        return ControlProc(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&control));
    }
    // A cell of an item that does not exist fails, whether the control is asked or not.
    if (!GetItemRecord(pItem->iItem))
        return FALSE;
    LVITEM* pCopy = CopyItemTextOrEmpty(pItem);
    LRESULT result = TRUE;
    const bool bShown = IsShown(s);
    // The control is asked when the column is shown and more than lParam is set, or for column 0's
    // state even while hidden. lParam is always masked out, because the control's lParam must stay
    // the record pointer.
    if ((bShown && (pItem->mask & ~LVIF_PARAM)) || (s == 0 && (pItem->mask & LVIF_STATE))) {
        // The state belongs to the item even while column 0 is hidden.
        LVITEM control = *pCopy;
        control.mask &= ~LVIF_PARAM;
        if (!bShown)
            control.mask &= LVIF_STATE;
        else if ((control.mask & LVIF_TEXT) && IsRealText(control.pszText) && !SortsItself())
            control.pszText = LPSTR_TEXTCALLBACK;
        // A mask left empty, such as a hidden column 0 set without state, skips the control.
        if (control.mask) {
            control.iSubItem = GetRealColumn(s);
            result = ControlProc(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&control));
            if (!result) {
                FreeItem(pCopy);
                return FALSE;
            }
        }
    }

    // The record is looked up again after the control call. If it is gone, the copy is freed and
    // the call still reports success.
    ITEM_DATA* pData = GetItemRecord(pItem->iItem);
    if (!pData) {
        FreeItem(pCopy);
    } else {
        if (pItem->mask & LVIF_PARAM) {
            pData->dwData = static_cast<DWORD_PTR>(pItem->lParam);
            pData->bHasData = TRUE;
        }
        std::vector<LVITEM*>& slots = pData->aSubItems;
        if (static_cast<size_t>(s) >= slots.size())
            slots.resize(static_cast<size_t>(s) + 1, nullptr);
        LVITEM* pCell = slots[static_cast<size_t>(s)];
        // An existing cell takes only the image, indent and text named in the mask. The text
        // pointer moves into the cell and is nulled in the copy, so FreeItem does not free it.
        if (pCell) {
            if (pItem->mask & LVIF_IMAGE)
                pCell->iImage = pCopy->iImage;
            if (pItem->mask & LVIF_INDENT)
                pCell->iIndent = pCopy->iIndent;
            if ((pItem->mask & LVIF_TEXT) && pCopy->pszText) {
                if (IsRealText(pCell->pszText))
                    delete[] pCell->pszText;
                pCell->pszText = pCopy->pszText;
                pCell->cchTextMax = pCopy->cchTextMax;
                pCopy->pszText = nullptr;
            }
            pCell->mask |= pItem->mask;
            FreeItem(pCopy);
        } else {
            // With no cell yet, the copy itself becomes the slot, tagged with its logical column.
            pCopy->iSubItem = s;
            slots[static_cast<size_t>(s)] = pCopy;
        }
    }
    RefreshHover();
    return result;
}

// Same route as OnSetItem, but for the text alone. A null text is stored as empty.
LRESULT CListBase::OnSetItemText(int nItem, const LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    const int s = pItem->iSubItem;
    if (s < 0 || s >= GetColumnCount() || nItem < 0)
        return FALSE;
    LVITEM text;
    text.mask = LVIF_TEXT;
    text.iItem = nItem;
    text.pszText = pItem->pszText;
    text.cchTextMax = pItem->cchTextMax;
    if (IsOwnerData()) {
        if (!IsShown(s))
            return FALSE;
        text.iSubItem = GetRealColumn(s);
        // Owner data: the control is asked directly with the real column.
        return ControlProc(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&text));
    }
    if (!GetItemRecord(nItem))
        return FALSE;
    LVITEM* pCopy = CopyItemTextOrEmpty(&text);
    pCopy->iItem = nItem;
    LRESULT result = TRUE;
    if (IsShown(s)) {
        LVITEM control = *pCopy;
        if (IsRealText(control.pszText) && !SortsItself())
            control.pszText = LPSTR_TEXTCALLBACK;
        control.iSubItem = GetRealColumn(s);
        result = ControlProc(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&control));
        if (!result) {
            FreeItem(pCopy);
            return FALSE;
        }
    }

    ITEM_DATA* pData = GetItemRecord(nItem);
    if (!pData) {
        FreeItem(pCopy);
    } else {
        std::vector<LVITEM*>& slots = pData->aSubItems;
        if (static_cast<size_t>(s) >= slots.size())
            slots.resize(static_cast<size_t>(s) + 1, nullptr);
        LVITEM* pCell = slots[static_cast<size_t>(s)];
        if (pCell) {
            if (pCopy->pszText) {
                if (IsRealText(pCell->pszText))
                    delete[] pCell->pszText;
                pCell->pszText = pCopy->pszText;
                pCell->cchTextMax = pCopy->cchTextMax;
                pCopy->pszText = nullptr;
                pCell->mask |= LVIF_TEXT;
            }
            FreeItem(pCopy);
        } else {
            pCopy->iSubItem = s;
            slots[static_cast<size_t>(s)] = pCopy;
        }
    }
    RefreshHover();
    return result;
}

// Reads a cell by logical column. A shown column is answered by the control, with text through
// OnGetDispInfo. A hidden column takes the state and record from the control, and the image,
// indent and text from the store.
LRESULT CListBase::OnGetItem(LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    const int s = pItem->iSubItem;
    if (s < 0 || s >= GetColumnCount() || pItem->iItem < 0)
        return FALSE;
    const UINT nMask = pItem->mask;
    const bool bShown = IsShown(s);
    if (IsOwnerData()) {
        if (!bShown)
            return FALSE;
        pItem->iSubItem = GetRealColumn(s);
        LRESULT result = ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem));
        pItem->iSubItem = s;
        return result;
    }
    if (!(nMask & LVIF_PARAM))
        pItem->lParam = 0;
    LRESULT result;
    if (bShown) {
        pItem->iSubItem = GetRealColumn(s);
        result = ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem));
    } else {
        // The item's state and record from the control; the cell from the store.
        pItem->iSubItem = 0;
        // For a hidden column, state is asked only if wanted, and lParam whenever anything else is
        // wanted, to reach the record. Example: a mask of LVIF_TEXT asks the control for
        // LVIF_PARAM only.
        pItem->mask = (nMask & LVIF_STATE) | ((nMask & ~LVIF_STATE) ? LVIF_PARAM : 0);
        result = ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem));
    }
    pItem->mask = nMask;
    pItem->iSubItem = s;
    // A shown column asked only for state needs no translation, so the answer goes back as it is.
    if (!result || (bShown && (nMask & ~LVIF_STATE) == 0))
        return result;
    auto* pData = reinterpret_cast<ITEM_DATA*>(pItem->lParam);
    // The record never leaves the list: the caller sees its own data or nothing.
    pItem->lParam = (nMask & LVIF_PARAM) && pData ? static_cast<LPARAM>(pData->dwData) : 0;
    if (!pData || bShown)
        return result;
    // A slot past the vector's end fails the read.
    if (static_cast<size_t>(s) >= pData->aSubItems.size())
        return FALSE;
    const LVITEM* pCell = pData->aSubItems[static_cast<size_t>(s)];
    if (nMask & LVIF_IMAGE)
        pItem->iImage = pCell ? pCell->iImage : 0;
    if (nMask & LVIF_INDENT)
        pItem->iIndent = pCell ? pCell->iIndent : 0;
    // Text is written only into a real buffer. A missing cell gives an empty string.
    if ((nMask & LVIF_TEXT) && IsRealText(pItem->pszText) && pItem->cchTextMax > 0)
        CopyText(pCell ? pCell->pszText : nullptr, pItem->pszText, pItem->cchTextMax);
    return TRUE;
}

// Returns the character count, as LVM_GETITEMTEXT does. Owner data always gives 0. A hidden column
// is read from the store.
LRESULT CListBase::OnGetItemText(int nItem, LVITEM* pItem)
{
    if (!pItem || IsOwnerData())
        return 0;
    const int s = pItem->iSubItem;
    if (s < 0 || s >= GetColumnCount() || nItem < 0)
        return 0;
    if (IsShown(s)) {
        pItem->iSubItem = GetRealColumn(s);
        LRESULT result = ControlProc(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem));
        pItem->iSubItem = s;
        return result;
    }
    // A buffer needs a real pointer and room for at least the terminator. Without one, nothing is
    // written and 0 is returned.
    const bool bBuffer = IsRealText(pItem->pszText) && pItem->cchTextMax >= 1;
    ITEM_DATA* pData = GetItemRecord(nItem);
    const LVITEM* pCell = pData && static_cast<size_t>(s) < pData->aSubItems.size()
        ? pData->aSubItems[static_cast<size_t>(s)]
        : nullptr;
    if (!bBuffer)
        return 0;
    if (!pCell || !IsRealText(pCell->pszText) || pCell->cchTextMax < 1) {
        pItem->pszText[0] = 0;
        return 0;
    }
    return CopyText(pCell->pszText, pItem->pszText, pItem->cchTextMax);
}

LRESULT CListBase::OnDeleteItem(int nItem)
{
    // Owner data goes straight to the control.
    if (nItem < 0)
        return FALSE;
    if (IsOwnerData()) {
        RefreshHover();
        return ControlProc(LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0);
    }
    CFlagScope guard(m_bInItemChange);
    // The record is read before the control deletes the item, since its lParam is gone afterwards.
    // The record is freed only after the control succeeds.
    ITEM_DATA* pData = GetItemRecord(nItem);
    if (!pData || !ControlProc(LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0))
        return FALSE;
    ++m_nRowGeneration;
    FreeItemData(pData);
    RefreshHover();
    return TRUE;
}

LRESULT CListBase::OnDeleteAllItems()
{
    if (IsOwnerData()) {
        RefreshHover();
        return ControlProc(LVM_DELETEALLITEMS, 0, 0);
    }
    CFlagScope guard(m_bInItemChange);
    // The records outlive the control's deletion notices, which still name them.
    std::vector<ITEM_DATA*> records;
    bool bAllFound = true;
    // Gathers the records from the last row to the first. Any row without a record makes the
    // result FALSE, though every row is still deleted.
    for (int i = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; --i) {
        ITEM_DATA* pData = GetItemRecord(i);
        if (pData)
            records.push_back(pData);
        else
            bAllFound = false;
    }
    ControlProc(LVM_DELETEALLITEMS, 0, 0);
    ++m_nRowGeneration;
    for (ITEM_DATA* pData : records)
        FreeItemData(pData);
    RefreshHover();
    return bAllFound ? TRUE : FALSE;
}

LRESULT CListBase::OnFindItem(int nStart, const LVFINDINFO* pFind)
{
    // Only LVFI_PARAM searches are handled here. The control's lParam is the record, so the match
    // is against the caller's dwData.
    if (!pFind || !(pFind->flags & LVFI_PARAM) || IsOwnerData())
        return ControlProc(LVM_FINDITEM, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFind));
    const int nCount = static_cast<int>(ControlProc(LVM_GETITEMCOUNT, 0, 0));
    auto matches = [&](int i) {
        ITEM_DATA* pData = GetItemRecord(i);
        return pData && pData->dwData == static_cast<DWORD_PTR>(pFind->lParam);
    };
    // The search starts after nStart, or at 0 for a negative nStart. Example: nStart 5 and 10
    // items search 6..9, then 0..5 with LVFI_WRAP. An nStart past the end skips the first loop.
    for (int i = nStart < 0 ? 0 : std::min(nStart, nCount - 1) + 1; i < nCount; ++i)
        if (matches(i))
            return i;
    if (nStart >= 0 && (pFind->flags & LVFI_WRAP))
        for (int i = 0; i <= nStart && i < nCount; ++i)
            if (matches(i))
                return i;
    return -1;
}

// Fills in text for cells whose control text is the marker. The real column is turned into a
// logical one. A stored text is handed out as a pointer into the store. Otherwise the parent is
// asked.
bool CListBase::OnGetDispInfo(NMLVDISPINFO* pInfo, LRESULT* pResult)
{
    if (m_bInItemChange) {
        *pResult = 0;
        return true;
    }
    // A nested request while the parent is being asked is left unhandled.
    if (m_bInDispInfo)
        return false;
    m_bInDispInfo = true;
    LVITEM& item = pInfo->item;
    const int nReal = item.iSubItem;
    const int s = GetLogicalColumn(nReal);
    item.iSubItem = s;
    auto* pData = reinterpret_cast<ITEM_DATA*>(item.lParam);
    const LVITEM* pCell = nullptr;
    if (pData && !IsOwnerData() && s >= 0 && static_cast<size_t>(s) < pData->aSubItems.size())
        pCell = pData->aSubItems[static_cast<size_t>(s)];
    if (!IsOwnerData() && (item.mask & LVIF_TEXT) && pCell && IsRealText(pCell->pszText)) {
        // The pointer stays valid until this cell's text is replaced or its item freed.
        item.pszText = pCell->pszText;
        item.cchTextMax = pCell->cchTextMax;
    } else if (CWnd* pParent = ListParent()) {
        // Whoever supplies the texts gets the logical column and the caller's item data.
        const LPARAM lSaved = item.lParam;
        if (pData && !IsOwnerData())
            item.lParam = static_cast<LPARAM>(pData->dwData);
        pParent->SendMessage(WM_NOTIFY, pInfo->hdr.idFrom, reinterpret_cast<LPARAM>(pInfo));
        item.lParam = lSaved;
        item.iSubItem = s;
    }
    // The control gets its real column back, whatever the parent wrote.
    item.iSubItem = nReal;
    m_bInDispInfo = false;
    *pResult = 0;
    return true;
}

// Notices from the control carry the record pointer as lParam. It is replaced by the caller's
// dwData, but only when lParam equals that item's record, so a value already translated, or any
// other value, is left alone.
void CListBase::TranslateItemData(NMHDR* pHdr)
{
    if (!pHdr || IsOwnerData())
        return;
    auto translate = [this](int nItem, LPARAM& lParam) {
        if (lParam == 0 || nItem < 0)
            return;
        ITEM_DATA* pData = GetItemRecord(nItem);
        if (pData && lParam == reinterpret_cast<LPARAM>(pData))
            lParam = static_cast<LPARAM>(pData->dwData);
    };
    switch (pHdr->code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM:
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
    case LVN_HOTTRACK: {
        auto* p = reinterpret_cast<NMLISTVIEW*>(pHdr);
        translate(p->iItem, p->lParam);
        break;
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_RDBLCLK:
    case LVN_ITEMACTIVATE: {
        auto* p = reinterpret_cast<NMITEMACTIVATE*>(pHdr);
        translate(p->iItem, p->lParam);
        break;
    }
    case NM_CUSTOMDRAW: {
        auto* p = reinterpret_cast<NMLVCUSTOMDRAW*>(pHdr);
        // Only item-stage custom draw carries an item index.
        if (p->nmcd.dwDrawStage & CDDS_ITEM)
            translate(static_cast<int>(p->nmcd.dwItemSpec), p->nmcd.lItemlParam);
        break;
    }
    case LVN_BEGINLABELEDITW:
    case LVN_ENDLABELEDITW: {
        auto* p = reinterpret_cast<NMLVDISPINFO*>(pHdr);
        translate(p->item.iItem, p->item.lParam);
        break;
    }
    default:
        break;
    }
}

// Reads a full copy of a control cell by real column into an owned text. The buffer starts at 128
// and doubles until the text fits. Returns null if the control fails, and the caller frees the
// copy with FreeItem.
LVITEM* CListBase::GetItemCopy(int nItem, int nRealSubItem)
{
    auto* pItem = new LVITEM;
    int nSize = 128;
    auto* pBuffer = new char16_t[static_cast<size_t>(nSize)];
    for (;;) {
        pItem->mask = LVIF_IMAGE | LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        pItem->stateMask = 0xFFFFFFFFU;
        pItem->iItem = nItem;
        pItem->iSubItem = nRealSubItem;
        pItem->pszText = pBuffer;
        pItem->cchTextMax = nSize;
        pBuffer[0] = 0;
        if (!ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))) {
            delete[] pBuffer;
            delete pItem;
            return nullptr;
        }
        // The control may point pszText at its own storage instead of filling the buffer. The
        // callback marker becomes an empty text.
        if (pItem->pszText != pBuffer) {
            // The control answered with a text of its own: an exact copy.
            const char16_t* pszOwn = IsRealText(pItem->pszText) ? pItem->pszText : u"";
            const int nLength = TextLength(pszOwn);
            auto* pExact = new char16_t[static_cast<size_t>(nLength) + 1];
            std::copy(pszOwn, pszOwn + nLength + 1, pExact);
            delete[] pBuffer;
            pItem->pszText = pExact;
            pItem->cchTextMax = nLength + 1;
            return pItem;
        }
        // A text that fills nSize - 1 may have been cut, so the read is repeated with twice the
        // room. Example: 127 characters in 128 lead to a retry with 256.
        if (TextLength(pBuffer) < nSize - 1)
            return pItem;
        delete[] pBuffer;
        nSize *= 2;
        pBuffer = new char16_t[static_cast<size_t>(nSize)];
    }
}

void CListBase::RefreshHover()
{
    // The tip's item, subitem and flags are forgotten, so the next hover check starts anew.
    m_nTipItem = -1;
    m_nTipSubItem = -1;
    m_nTipFlags = 0;
    PostHoverCheck();
}

void CListBase::PostHoverCheck()
{
    // m_bHoverPending allows only one posted check at a time. A list without a window posts none.
    if (m_bHoverPending || !m_pList || !m_pList->GetSafeHwnd())
        return;
    // One re-evaluation for a burst of changes, from the event loop, at the pointer's place.
    m_bHoverPending = true;
    m_pList->PostCall([this] {
        // The flag is cleared first, so changes made during the synthetic move can post another
        // check.
        m_bHoverPending = false;
        POINT pt;
        if (!GetCursorPos(&pt) || !m_pList->GetSafeHwnd())
            return;
        m_pList->ScreenToClient(&pt);
        RECT rc;
        m_pList->GetClientRect(&rc);
        // A pointer inside the client area gets a WM_MOUSEMOVE at its client position, packed as
        // 16-bit words, so the hover and tip handling run as if it had moved.
        if (CRect(rc).PtInRect(pt))
            m_pList->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    });
}

void CListBase::OnListDestroy()
{
    // Label editing is cancelled, and lists that are not owner data delete all their items through
    // ListSend.
    ListSend(LVM_CANCELEDITLABEL);
    if (!IsOwnerData())
        ListSend(LVM_DELETEALLITEMS);
}

/*
 * Implements the report-style list view whose rows are identified by item data and whose cell
 * texts and images come from the GetCellText and GetCellImage hooks. Text requests that come back
 * by reflection are answered through those hooks. Column clicks start a sort, and a restored
 * column layout gets the last sort applied again. Redraw requests from any thread collect in a
 * locked queue, which a one-second timer on the constructing thread drains.
 */
#include "controls/ListViewEx.h"

#include "platform/sys/Thread.h"
#include "platform/ui/Document.h"
#include "res/StringTable.h"

#include <algorithm>
#include <thread>

CListViewEx::CListViewEx()
    : m_dwUiThread(GetCurrentThreadId())
{
    m_pList = this;
}

CListViewEx::CListViewEx(UINT nTitleId)
    : CListViewEx()
{
    m_strTitle = LoadResString(nTitleId);
}

// The items go while the window and its store still exist.
CListViewEx::~CListViewEx()
{
    if (GetSafeHwnd())
        DestroyWindowNow();
}

BOOL CListViewEx::PreCreateWindow(CREATESTRUCT& cs)
{
    m_dwDefaultStyle |= LVS_REPORT | LVS_OWNERDRAWFIXED;
    return CListView::PreCreateWindow(cs);
}

void CListViewEx::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    SetUpList(false);
}

int CListViewEx::GetCellImage(DWORD_PTR, int)
{
    return -1;
}

bool CListViewEx::GetCellText(DWORD_PTR, int, CString&, VARIANT*)
{
    return false;
}

int CListViewEx::InsertColumn(int nColumnId, UINT nTitleId, int nWidth, bool bHideable, int nFormat)
{
    // An id without a string inserts nothing and gives -1, the same as a failed insert.
    if (!HasResString(nTitleId))
        return -1;
    return InsertColumn(nColumnId, LoadResString(nTitleId), nWidth, bHideable, nFormat);
}

int CListViewEx::InsertColumn(int nColumnId, const CString& strTitle, int nWidth, bool bHideable, int nFormat)
{
    int nIndex = CListCtrlCalls::InsertColumn(GetColumnCount(), strTitle.GetString(), nFormat, nWidth, -1);
    if (nIndex < 0)
        return -1;
    // The stored id is what AnswerDispInfo looks up through GetColumnId, so the hooks receive
    // column ids rather than positions.
    m_aColumns[static_cast<size_t>(nIndex)]->nColumnId = nColumnId;
    SetColumnHideable(nIndex, bHideable);
    return nIndex;
}

BOOL CListViewEx::ApplyViewTitle(BOOL)
{
    if (m_strTitle.IsEmpty())
        return FALSE;
    constexpr DWORD kStyle = LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    // Mask and value are equal, so these four extended styles are switched on and the other
    // extended styles are kept.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, kStyle, kStyle);
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(m_strTitle);
    return TRUE;
}

int CListViewEx::SelectByItemData(DWORD_PTR dwData)
{
    const int nCount = GetItemCount();
    // Every row is visited, so all rows with equal item data end up selected, and the rest lose
    // selection and focus.
    for (int i = 0; i < nCount; ++i) {
        if (GetItemData(i) == dwData) {
            SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            LVITEM item;
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.iSubItem = 0;
            item.pszText = LPSTR_TEXTCALLBACK;
            SetItem(&item);
        } else {
            SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    // The total row count, not the number of rows matched.
    return nCount;
}

void CListViewEx::QueueItemRedraw(DWORD_PTR dwData)
{
    const bool bUiThread = GetCurrentThreadId() == m_dwUiThread;
    bool bStart = false;
    m_csPending.Enter();
    m_listPending.push_back(dwData);
    // A running timer or an already posted start means the entry will be drained anyway, so many
    // worker calls lead to at most one posted start.
    if (m_nRedrawTimer == 0 && !m_bTimerStartPosted) {
        if (bUiThread) {
            m_nRedrawTimer = SetTimer(IDT_PENDING_REDRAW, 1000);
        } else {
            bStart = true;
            m_bTimerStartPosted = true;
        }
    }
    m_csPending.Leave();
    if (!bStart)
        return;
    // Timers belong to the UI thread: the start is handed to it.
    PostCall([this] {
        m_csPending.Enter();
        // Cleared first so that a later worker may post again. The timer is checked again because
        // a UI-thread call may have started it after the post.
        m_bTimerStartPosted = false;
        if (m_nRedrawTimer == 0)
            m_nRedrawTimer = SetTimer(IDT_PENDING_REDRAW, 1000);
        m_csPending.Leave();
    });
}

void CListViewEx::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PENDING_REDRAW) {
        CListView::OnTimer(nIDEvent);
        return;
    }
    std::vector<DWORD_PTR> queued;
    m_csPending.Enter();
    // An empty tick stops the timer and clears its id, so the next QueueItemRedraw starts it
    // again.
    if (m_listPending.empty()) {
        KillTimer(IDT_PENDING_REDRAW);
        m_nRedrawTimer = 0;
    } else {
        // Takes the whole queue in one step; the redraws below then run without holding the lock.
        queued.swap(m_listPending);
    }
    m_csPending.Leave();
    for (DWORD_PTR dwData : queued) {
        LVFINDINFO find;
        find.flags = LVFI_PARAM;
        find.lParam = static_cast<LPARAM>(dwData);
        // Searches from the first row; a value queued twice is redrawn twice, and a value with no
        // row is skipped.
        int nItem = FindItem(&find, -1);
        if (nItem >= 0)
            RedrawItems(nItem, nItem);
    }
}

void CListViewEx::OnSysCommand(UINT nID, LPARAM lParam)
{
    CListView::OnSysCommand(nID, lParam);
}

BOOL CListViewEx::SaveColumnState(CArray<BYTE, BYTE>& block)
{
    BYTE* pBlock = nullptr;
    UINT nSize = 0;
    if (!SaveColumnState(&pBlock, &nSize))
        return FALSE;
    block.SetSize(static_cast<INT_PTR>(nSize));
    for (UINT i = 0; i < nSize; ++i)
        block[static_cast<INT_PTR>(i)] = pBlock[i];
    delete[] pBlock;
    return TRUE;
}

BOOL CListViewEx::RestoreColumnState(const CArray<BYTE, BYTE>& block)
{
    if (GetColumnCount() == 0)
        return FALSE;
    if (block.IsEmpty())
        return TRUE;
    std::vector<BYTE> bytes(static_cast<size_t>(block.GetSize()));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = block[static_cast<INT_PTR>(i)];
    // Drawing is held off while the layout changes and turned back on even if the restore fails.
    SetRedraw(FALSE);
    BOOL bOk = RestoreColumnState(bytes.data(), static_cast<UINT>(bytes.size()));
    SetRedraw(TRUE);
    if (!bOk)
        return FALSE;
    // The sort column plus one, negated for descending, 0 for none. Example: -3 sorts column 2
    // descending again.
    if (m_nSortColumn != 0)
        SortItems((m_nSortColumn < 0 ? -m_nSortColumn : m_nSortColumn) - 1, m_nSortColumn < 0);
    return TRUE;
}

void CListViewEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CListBase::DrawItem(lpDrawItemStruct);
}

void CListViewEx::AnswerDispInfo(NMLVDISPINFO* pInfo)
{
    LVITEM& item = pInfo->item;
    const DWORD_PTR dwData = static_cast<DWORD_PTR>(item.lParam);
    if (item.mask & LVIF_IMAGE)
        item.iImage = GetCellImage(dwData, 0);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK && item.cchTextMax > 0) {
        CString strText;
        GetCellText(dwData, GetColumnId(item.iSubItem), strText, nullptr);
        // Leaves room for the terminator. Example: cchTextMax 5 with a 7-character text copies 4
        // characters and writes 0 at index 4.
        int n = std::min(strText.GetLength(), item.cchTextMax - 1);
        const char16_t* pSrc = strText.GetString();
        std::copy(pSrc, pSrc + n, item.pszText);
        item.pszText[n] = 0;
    }
}

BOOL CListViewEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (OnReflectedNotify(pHdr, &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
        if (pHdr && pHdr->code == LVN_GETDISPINFOW) {
            // Come back through reflection while the store forwards it: the hooks answer.
            AnswerDispInfo(reinterpret_cast<NMLVDISPINFO*>(lParam));
            if (pResult)
                *pResult = 0;
        } else if (pHdr && pHdr->code == LVN_COLUMNCLICK) {
            auto* pInfo = reinterpret_cast<NMLISTVIEW*>(lParam);
            // The clicked sub-item is passed as descending when the stored sort value is negative.
            SortItems(pInfo->iSubItem, m_nSortColumn < 0);
        }
    }
    return CListView::OnChildNotify(message, wParam, lParam, pResult);
}






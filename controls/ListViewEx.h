// CListViewEx: the list view of every record overview: an owner-drawn report list with the
// shared list behaviour of CListBase. Overviews supply their cell texts (and images) through the
// GetCellText / GetCellImage hooks, keyed by the row's item data and the column's id.
#pragma once

#include "controls/ListBase.h"
#include "controls/ListBaseWnd.h"
#include "platform/base/Array.h"
#include "platform/sys/CriticalSection.h"
#include "platform/ui/ListView.h"

#include <vector>

class CListViewEx : public TListBaseWnd<CListView> {
public:
    CListViewEx();
    explicit CListViewEx(UINT nTitleId);
    ~CListViewEx() override;

    // Image of a cell in the small image list; -1 (the base) for none.
    virtual int GetCellImage(DWORD_PTR dwItemData, int nColumn);
    // The display text of a cell; pSortKey is null for display and an empty VARIANT while
    // sorting, which the overview may fill with a typed key. The base supplies nothing (false).
    virtual bool GetCellText(DWORD_PTR dwItemData, int nColumnId, CString& strText, VARIANT* pSortKey);


    // Appends a column at the end; the logical index, -1 on failure (or an unknown string).
    // (A title given as a literal goes through CString: CString(u"..."); a bare literal picks the
    // control's own InsertColumn(index, title, format, width).)
    int InsertColumn(int nColumnId, UINT nTitleId, int nWidth, bool bHideable, int nFormat = LVCFMT_LEFT);
    int InsertColumn(int nColumnId, const CString& strTitle, int nWidth, bool bHideable, int nFormat = LVCFMT_LEFT);
    using CListCtrlCalls::InsertColumn;
    using CListCtrlCalls::SortItems;
    using CListCtrlCalls::GetSubItemRect;
    using CListBase::GetSubItemRect;

    // Sorts by a logical column through the cell-text hook (-1: the current sort column).
    void SortItems(int nColumn, bool bDescending);
    // Extended style 0x14030 and the document's title; FALSE when the view has no title.
    BOOL ApplyViewTitle(BOOL bUnused);
    // Selects and focuses every row with this item data, deselects the others; the row count.
    int SelectByItemData(DWORD_PTR dwData);
    // Queues a redraw of the row with this item data (any thread); timer 666 runs the queue.
    void QueueItemRedraw(DWORD_PTR dwData);
    BOOL SaveColumnState(CArray<BYTE, BYTE>& block);
    BOOL RestoreColumnState(const CArray<BYTE, BYTE>& block);
    using CListBase::RestoreColumnState;
    using CListBase::SaveColumnState;

    const CString& GetViewTitle() const { return m_strTitle; }

    void OnInitialUpdate() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The compares of SortItems: the cell-text hook's keys or texts.
    static int CompareByCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int CompareByCellTextDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

protected:
    // Every list view is an owner-drawn report.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // Answers a text request that came back through reflection, through the hooks.
    void AnswerDispInfo(NMLVDISPINFO* pInfo);

    CString m_strTitle;
    UINT_PTR m_nRedrawTimer = 0;
    CCriticalSection m_csPending;
    std::vector<DWORD_PTR> m_listPending;
    // A start of the timer asked from another thread is waiting on the UI thread.
    bool m_bTimerStartPosted = false;
    // The thread that made the view (the UI thread), which alone starts timers.
    DWORD m_dwUiThread = 0;
};

// CListCtrlEx: a list-view control for dialogs with the shared list behaviour of CListBase
// (hideable columns, item store, tint, tips, geometry); base of the editable grid. It does not
// sort on a header click by itself.
#pragma once

#include "controls/ListBase.h"
#include "controls/ListBaseWnd.h"
#include "platform/ui/ListCtrl.h"

class CListCtrlEx : public TListBaseWnd<CListCtrl> {
public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    // Creates the control and sets the list up; FALSE when creation failed.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Sorts by a logical column with the text compare (-1: the current sort column; a column
    // beyond the columns does nothing). Each row's text is read once; a parent that inserts or
    // deletes rows while it answers a text request stops the sort, the rows left as they are.
    virtual void SortItems(int nColumn, bool bDescending);
    // Offered; nothing calls it.
    virtual bool IsEditable() const { return false; }


    // Appends a column at the end; the logical index, -1 on failure.
    // (A title given as a literal goes through CString: CString(u"..."); a bare literal picks the
    // control's own InsertColumn(index, title, format, width).)
    int InsertColumn(int nColumnId, UINT nTitleId, int nWidth, bool bHideable, int nFormat = LVCFMT_LEFT);
    int InsertColumn(int nColumnId, const CString& strTitle, int nWidth, bool bHideable, int nFormat = LVCFMT_LEFT);
    using CListCtrlCalls::InsertColumn;
    using CListCtrlCalls::SortItems;
    using CListCtrlCalls::GetSubItemRect;
    using CListBase::GetSubItemRect;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The compares of SortItems: by the stored cell text of the sort column, natural order.
    static int CompareByItemText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int CompareByItemTextDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

protected:
    int OnCreate() override;
    bool ComparesRecords(PFNLVCOMPARE pfnCompare) const override;
    LRESULT SortByRecordKeys(PFNLVCOMPARE pfnCompare, LPARAM lParamSort) override;
};

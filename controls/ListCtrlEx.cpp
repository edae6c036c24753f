/*
 * Ties the dialog list control to CListBase. Construction points m_pList at this object, and
 * creation makes the tip windows before the control's own set-up and then sets the list up.
 * Columns are appended with a caller's id stored for each one, while drawing and reflected
 * notifications are passed to CListBase first.
 */
#include "controls/ListCtrlEx.h"

#include "res/StringTable.h"

CListCtrlEx::CListCtrlEx()
{
    m_pList = this;
}

// The items go while the window and its store still exist.
CListCtrlEx::~CListCtrlEx()
{
    if (GetSafeHwnd())
        DestroyWindowNow();
}

BOOL CListCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CListCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

int CListCtrlEx::OnCreate()
{
    // The tips first, then the control's own set-up, then the rest.
    CreateTipWindows();
    // SetUpList runs only when the control's own OnCreate did not fail with -1.
    int nResult = CListCtrl::OnCreate();
    if (nResult != -1)
        SetUpList(true);
    return nResult;
}

int CListCtrlEx::InsertColumn(int nColumnId, UINT nTitleId, int nWidth, bool bHideable, int nFormat)
{
    // A title id without a resource string adds no column and returns -1.
    if (!HasResString(nTitleId))
        return -1;
    return InsertColumn(nColumnId, LoadResString(nTitleId), nWidth, bHideable, nFormat);
}

int CListCtrlEx::InsertColumn(int nColumnId, const CString& strTitle, int nWidth, bool bHideable, int nFormat)
{
    // The column always goes after the existing ones. Its index addresses m_aColumns, where
    // nColumnId is stored, and hideability is set last.
    int nIndex = CListCtrlCalls::InsertColumn(GetColumnCount(), strTitle.GetString(), nFormat, nWidth, -1);
    if (nIndex < 0)
        return -1;
    m_aColumns[static_cast<size_t>(nIndex)]->nColumnId = nColumnId;
    SetColumnHideable(nIndex, bHideable);
    return nIndex;
}

void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CListBase::DrawItem(lpDrawItemStruct);
}

BOOL CListCtrlEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        // A reflected notification that CListBase handles returns TRUE with its result; all others
        // reach CListCtrl.
        if (OnReflectedNotify(reinterpret_cast<NMHDR*>(lParam), &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}






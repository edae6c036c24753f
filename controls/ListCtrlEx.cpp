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
    int nResult = CListCtrl::OnCreate();
    if (nResult != -1)
        SetUpList(true);
    return nResult;
}

int CListCtrlEx::InsertColumn(int nColumnId, UINT nTitleId, int nWidth, bool bHideable, int nFormat)
{
    if (!HasResString(nTitleId))
        return -1;
    return InsertColumn(nColumnId, LoadResString(nTitleId), nWidth, bHideable, nFormat);
}

int CListCtrlEx::InsertColumn(int nColumnId, const CString& strTitle, int nWidth, bool bHideable, int nFormat)
{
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
        if (OnReflectedNotify(reinterpret_cast<NMHDR*>(lParam), &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnListMessage(message, wParam, lParam, result))
        return result;
    return CListCtrl::WindowProc(message, wParam, lParam);
}

BOOL CListCtrlEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (OnListNotify(wParam, lParam, &result)) {
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}

BOOL CListCtrlEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (OnListCommand(wParam, lParam))
        return TRUE;
    return CListCtrl::OnCommand(wParam, lParam);
}

void CListCtrlEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { OnListKeyDown(nChar, nRepCnt, nFlags); }
void CListCtrlEx::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { OnListKeyUp(nChar, nRepCnt, nFlags); }
void CListCtrlEx::OnLButtonDown(UINT nFlags, CPoint point) { OnListLButtonDown(nFlags, point); }
void CListCtrlEx::OnLButtonDblClk(UINT nFlags, CPoint point) { OnListLButtonDblClk(nFlags, point); }
void CListCtrlEx::OnLButtonUp(UINT nFlags, CPoint point) { OnListLButtonUp(nFlags, point); }
void CListCtrlEx::OnMouseMove(UINT nFlags, CPoint point) { OnListMouseMove(nFlags, point); }
BOOL CListCtrlEx::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return OnListMouseWheel(nFlags, zDelta, pt); }
void CListCtrlEx::OnMouseLeave() { OnListMouseLeave(); }
void CListCtrlEx::OnSetFocus(CWnd* pOldWnd) { OnListSetFocus(pOldWnd); }
void CListCtrlEx::OnKillFocus(CWnd* pNewWnd) { OnListKillFocus(pNewWnd); }
void CListCtrlEx::OnContextMenu(CWnd* pWnd, CPoint pos) { OnListContextMenu(pWnd, pos); }
BOOL CListCtrlEx::OnEraseBkgnd(CDC* pDC) { return OnListEraseBkgnd(pDC); }
void CListCtrlEx::OnSysColorChange() { OnListSysColorChange(); }
void CListCtrlEx::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnListHScroll(nSBCode, nPos); }

void CListCtrlEx::OnDestroy()
{
    OnListDestroy();
    CListCtrl::OnDestroy();
}

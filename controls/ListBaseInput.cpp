#include "controls/ListBase.h"

#include "platform/ui/Wnd.h"

void CListBase::UpdateHotItem(const LVHITTESTINFO&) { }
int CListBase::GetFirstCheckedItemPosition() { return 0; }
int CListBase::GetNextCheckedItem(int&) { return -1; }
void CListBase::OnListKeyDown(UINT, UINT, UINT) { m_pList->Default(); }
void CListBase::OnListKeyUp(UINT, UINT, UINT) { m_pList->Default(); }
void CListBase::OnListLButtonDown(UINT, CPoint) { m_pList->Default(); }
void CListBase::OnListLButtonDblClk(UINT, CPoint) { m_pList->Default(); }
void CListBase::OnListLButtonUp(UINT, CPoint) { m_pList->Default(); }
BOOL CListBase::OnListMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(m_pList->Default()); }
void CListBase::OnListMouseLeave() { TipsMouseLeave(); m_pList->Default(); }
void CListBase::OnListSetFocus(CWnd*) { m_pList->Default(); }
void CListBase::OnListKillFocus(CWnd*) { m_pList->Default(); }
bool CListBase::OnHeaderDividerDblClick(NMHEADER*, LRESULT*) { return false; }
bool CListBase::OnHeaderItemClick(NMHEADER*, LRESULT*) { return false; }
bool CListBase::OnCacheHint(NMLVCACHEHINT* p, LRESULT*) { m_nCacheFrom = p->iFrom; m_nCacheTo = p->iTo; return false; }
int CListBase::FitColumnWidth(int, int, bool) { return 0; }
void CListBase::ToggleCheck(int) { }
void CListBase::LoadHotCursors(bool) { }

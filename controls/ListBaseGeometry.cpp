#include "controls/ListBase.h"

#include "platform/ui/Wnd.h"

BOOL CListBase::KeepIconLeft(bool) { return FALSE; }
BOOL CListBase::GetCellTextRect(int, int, RECT&) { return FALSE; }
BOOL CListBase::GetStateIconRect(int, RECT&) { return FALSE; }
int CListBase::GetLeftInset(int) { return 2; }
int CListBase::GetRightInset(int) { return 2; }
int CListBase::GetLabelColumn() { return 0; }
LRESULT CListBase::OnGetItemRect(int n, RECT* p) { return ControlProc(LVM_GETITEMRECT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnGetSubItemRect(int n, RECT* p) { return ControlProc(LVM_GETSUBITEMRECT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnHitTest(LVHITTESTINFO* p, bool b) { return ControlProc(b ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(p)); }
int CListBase::GetColumnOrderOf(int n) { return n; }
int CListBase::GetColumnAtOrder(int n) { return n; }

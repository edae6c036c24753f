#include "controls/ListBase.h"

#include "platform/ui/Wnd.h"

LVITEM* CListBase::GetItemCopy(int, int) { return nullptr; }
void CListBase::FreeItem(LVITEM*) { }
void CListBase::RefreshHover() { }
LRESULT CListBase::OnInsertItem(const LVITEM* p) { return ControlProc(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnSetItem(const LVITEM* p) { return ControlProc(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnSetItemText(int n, const LVITEM* p) { return ControlProc(LVM_SETITEMTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnGetItem(LVITEM* p) { return ControlProc(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnGetItemText(int n, LVITEM* p) { return ControlProc(LVM_GETITEMTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(p)); }
LRESULT CListBase::OnDeleteItem(int n) { return ControlProc(LVM_DELETEITEM, static_cast<WPARAM>(n), 0); }
LRESULT CListBase::OnDeleteAllItems() { return ControlProc(LVM_DELETEALLITEMS, 0, 0); }
LRESULT CListBase::OnFindItem(int n, const LVFINDINFO* p) { return ControlProc(LVM_FINDITEM, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(p)); }
bool CListBase::OnGetDispInfo(NMLVDISPINFO*, LRESULT*) { return false; }
ITEM_DATA* CListBase::GetItemRecord(int) { return nullptr; }
LVITEM* CListBase::CopyItem(const LVITEM*) { return nullptr; }
void CListBase::FreeItemData(ITEM_DATA*) { }
void CListBase::OnListDestroy() { }

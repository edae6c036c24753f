#include "controls/ListBase.h"

void CListBase::ShowColumn(int, bool) { }
void CListBase::SetColumnHideable(int, bool) { }
void CListBase::EnableColumn(int, bool) { }
int CListBase::GetColumnWidthEx(int) { return 0; }
void CListBase::SetColumnWidthEx(int, int) { }
int CListBase::GetColumnId(int nColumn) const
{
    const COLUMN_DATA* p = ColumnAt(nColumn);
    return p ? p->nColumnId : -1;
}
int CListBase::GetRealColumn(int n) const { return n; }
int CListBase::GetLogicalColumn(int n) const { return n; }
int CListBase::GetRealOrder(int n) const { return n; }
int CListBase::GetLogicalOrder(int n) const { return n; }
BOOL CListBase::GetSubItemRect(int, int, int, RECT&) { return FALSE; }
int CListBase::HitTestEx(POINT, int*) { return -1; }
void CListBase::SetColumn0Format(int nFormat) { m_nColumn0Format = nFormat; }
BOOL CListBase::SaveColumnState(BYTE**, UINT*) { return FALSE; }
BOOL CListBase::RestoreColumnState(const BYTE*, UINT) { return FALSE; }
BOOL CListBase::WriteColumnState(LPCTSTR, LPCTSTR) { return FALSE; }
BOOL CListBase::ReadColumnState(LPCTSTR, LPCTSTR) { return FALSE; }
LRESULT CListBase::OnInsertColumn(int, const LVCOLUMN*) { return -1; }
LRESULT CListBase::OnDeleteColumn(int) { return FALSE; }
LRESULT CListBase::OnGetColumn(int, LVCOLUMN*) { return FALSE; }
LRESULT CListBase::OnSetColumn(int, const LVCOLUMN*) { return FALSE; }
LRESULT CListBase::OnGetColumnWidth(int) { return 0; }
LRESULT CListBase::OnSetColumnWidth(int, int) { return FALSE; }
LRESULT CListBase::OnGetColumnOrderArray(int, int*) { return 0; }
LRESULT CListBase::OnSetColumnOrderArray(int, const int*) { return FALSE; }
bool CListBase::OnHeaderEndDrag(NMHEADER*, LRESULT*) { return false; }
void CListBase::ShowHeaderMenu() { }
void CListBase::RemoveRealColumn(int) { }
void CListBase::RestoreRealColumn(int) { }
void CListBase::MoveColumnOrder(int, int) { }
LVCOLUMN* CListBase::CopyColumn(const LVCOLUMN*) { return nullptr; }
void CListBase::FreeColumn(LVCOLUMN*) { }
bool CListBase::IsShown(int) const { return false; }
COLUMN_DATA* CListBase::ColumnAt(int nColumn) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return nullptr;
    return m_aColumns[static_cast<size_t>(nColumn)];
}
void CListBase::FreeColumns() { }
void CListBase::OnListContextMenu(CWnd*, CPoint) { }
bool CListBase::OnListCommand(WPARAM, LPARAM) { return false; }

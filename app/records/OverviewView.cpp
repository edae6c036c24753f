#include "app/records/OverviewView.h"

#include "app/records/RecordPages.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "store/DBaseObject.h"

namespace {

// The small images of the Tav and location restriction overviews; no row shows one.
constexpr UINT IDB_RECORD = 239;
constexpr UINT IDB_DEFAULT_RECORD = 238;
constexpr COLORREF kImageMask = RGB(255, 0, 255);

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

} // namespace

COverviewView::COverviewView(OverviewKind nKind)
    : CListViewEx(GetOverviewType(nKind).m_nTitleID)
    , m_type(GetOverviewType(nKind))
{
    // A report list with at most one selected row, its selection shown without the focus.
    m_dwDefaultStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

    MapNotifyReflect(NM_RCLICK, &COverviewView::OnRClick);
    MapNotifyReflect(NM_DBLCLK, &COverviewView::OnDblClk);
    for (UINT nID : { ID_DELETE, m_type.m_nDeleteID })
        MapCommand(nID, &COverviewView::OnDelete);
    for (UINT nID : { ID_PROPERTIES, m_type.m_nPropertiesID })
        MapCommand(nID, &COverviewView::OnProperties);
    // ID_DELETE and ID_PROPERTIES keep the application's update handler.
    MapCommandUI(m_type.m_nDeleteID, &COverviewView::OnUpdateSelection);
    MapCommandUI(m_type.m_nPropertiesID, &COverviewView::OnUpdateSelection);
    if (m_type.HasDefault()) {
        MapCommand(m_type.m_nSetDefaultID, &COverviewView::OnSetDefault);
        MapCommandUI(m_type.m_nSetDefaultID, &COverviewView::OnUpdateSetDefault);
    }
}

COverviewView::~COverviewView() = default;

void COverviewView::OnInitialUpdate()
{
    CListViewEx::OnInitialUpdate();
    ShowSortIcon(true, 0);
    ColorSortColumn(true, 0);
    KeepIconLeft(true);

    UINT nMask = LVIF_TEXT;
    if (m_type.m_bSmallImages) {
        m_bmpRecord.LoadBitmap(IDB_RECORD);
        m_bmpDefault.LoadBitmap(IDB_DEFAULT_RECORD);
        m_images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 1);
        m_images.Add(&m_bmpRecord, kImageMask);
        m_images.Add(&m_bmpDefault, kImageMask);
        SetImageList(&m_images, LVSIL_SMALL);
        nMask |= LVIF_IMAGE;
    }

    for (const COverviewColumn& column : m_type.m_columns)
        InsertColumn(column.nColumnID, column.nTitleID, column.nWidth, true, LVCFMT_LEFT);

    const std::vector<LONG> ids = m_type.GetFirstFill();
    IndexRows();
    m_rowIndex.Reserve(ids.size());
    for (LONG nID : ids)
        AppendRow(nID, nMask);

    if (CMerivaneApp* pApp = GetMerivaneApp())
        pApp->*m_type.m_pSlot = this;
    ApplyViewTitle(TRUE);
}

bool COverviewView::GetCellText(DWORD_PTR itemData, int columnId, CString& text, VARIANT* sortKey)
{
    const LONG nID = static_cast<LONG>(itemData);
    if (const COverviewColumn* pColumn = m_type.FindColumn(columnId); pColumn && pColumn->bSortByID && sortKey) {
        sortKey->vt = VT_I4;
        sortKey->lVal = nID;
    }
    return m_type.GetCellText(nID, columnId, text);
}

void COverviewView::AppendRow(LONG nID, UINT nMask)
{
    const int nCount = GetItemCount();
    const unsigned nGeneration = m_nRowGeneration;
    const bool bIndexed = m_rowIndex.IsCurrent(nGeneration, nCount);
    LVITEM item {};
    item.mask = nMask | LVIF_PARAM;
    item.iItem = nCount;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = static_cast<LPARAM>(nID);
    const int nRow = InsertItem(&item);
    // One step of the row generation is this insertion: whoever answered the list's notices
    // meanwhile moved no rows.
    if (bIndexed && nRow == nCount && m_nRowGeneration == nGeneration + 1)
        m_rowIndex.Appended(nID, nRow, m_nRowGeneration);
    else
        m_rowIndex.Invalidate();
}

int COverviewView::FindRow(LONG nID) const
{
    if (!m_rowIndex.IsCurrent(m_nRowGeneration, GetItemCount()))
        IndexRows();
    const int nRow = m_rowIndex.Find(nID);
    if (nRow < 0 || static_cast<LONG>(GetItemData(nRow)) == nID)
        return nRow;
    // The row shows another record: the rows were changed past the overview; read them again.
    m_rowIndex.Invalidate();
    return SearchRow(nID);
}

void COverviewView::IndexRows() const
{
    m_rowIndex.Rebuild(
        GetItemCount(), [this](int nRow) { return static_cast<LONG>(GetItemData(nRow)); }, m_nRowGeneration);
}

int COverviewView::SearchRow(LONG nID) const
{
    // One search inside the list over its item data, not a message a row.
    LVFINDINFO find {};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(nID);
    return FindItem(&find, -1);
}

LONG COverviewView::GetSelectedID() const
{
    const int nRow = GetNextItem(-1, LVNI_SELECTED);
    return nRow < 0 ? -1 : static_cast<LONG>(GetItemData(nRow));
}

void COverviewView::AddItem(LONG nID)
{
    // Appended, not sorted in: it stays last until the user sorts.
    AppendRow(nID, LVIF_TEXT | LVIF_IMAGE);
}

void COverviewView::RemoveItem(LONG nID)
{
    const int nRow = FindRow(nID);
    if (nRow < 0)
        return;
    const int nCount = GetItemCount();
    const unsigned nGeneration = m_nRowGeneration;
    const bool bIndexed = m_rowIndex.IsCurrent(nGeneration, nCount);
    if (DeleteItem(nRow) && bIndexed && m_nRowGeneration == nGeneration + 1)
        m_rowIndex.Removed(nID, nRow, m_nRowGeneration);
    else
        m_rowIndex.Invalidate();
}

void COverviewView::RefreshItem(LONG nID)
{
    const int nRow = FindRow(nID);
    if (nRow < 0)
        return;
    SetItemState(nRow, kSelectedAndFocused, kSelectedAndFocused);
    SetItem(nRow, 0, LVIF_TEXT, LPSTR_TEXTCALLBACK, 0, 0, 0, 0);
    // The changed record is the one the user looks for: a new one at the end scrolls into sight.
    EnsureVisible(nRow, FALSE);
}

void COverviewView::Invalidate(BOOL bErase)
{
    CListViewEx::Invalidate(bErase);
}

void COverviewView::RedrawAllItems()
{
    if (const int nCount = GetItemCount(); nCount > 0)
        RedrawItems(0, nCount - 1);
}

void COverviewView::OnProperties()
{
    const int nRow = GetNextItem(-1, LVNI_SELECTED);
    CMerivaneApp* pApp = GetMerivaneApp();
    if (nRow < 0 || !pApp)
        return;
    std::unique_ptr<CDBaseObject> pCopy = m_type.CopyRecord(static_cast<LONG>(GetItemData(nRow)));
    pApp->OpenRecordSheet(m_type.m_nSheetTitleID, *pCopy, GetRecordPageFactory(m_type.m_nKind), this);
}

void COverviewView::OnDelete()
{
    const int nRow = GetNextItem(-1, LVNI_SELECTED);
    if (CMerivaneApp* pApp = GetMerivaneApp(); nRow >= 0 && pApp)
        m_type.Delete(*pApp, static_cast<LONG>(GetItemData(nRow)));
}

void COverviewView::OnSetDefault()
{
    const int nRow = GetNextItem(-1, LVNI_SELECTED);
    if (CMerivaneApp* pApp = GetMerivaneApp(); nRow >= 0 && pApp)
        m_type.SetAsDefault(*pApp, static_cast<LONG>(GetItemData(nRow)));
}

void COverviewView::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetNextItem(-1, LVNI_SELECTED) >= 0);
}

void COverviewView::OnUpdateSetDefault(CCmdUI* pCmdUI)
{
    const int nRow = GetNextItem(-1, LVNI_SELECTED);
    pCmdUI->Enable(nRow >= 0 && !m_type.IsDefault(static_cast<LONG>(GetItemData(nRow))));
}

void COverviewView::OnDblClk(NMHDR*, LRESULT* pResult)
{
    OnProperties();
    *pResult = 0;
}

void COverviewView::OnRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    POINT pt;
    GetCursorPos(&pt);
    ShowContextMenu(pt);
}

void COverviewView::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // The mouse's menu came with NM_RCLICK; from the keyboard it opens at the focused row, or at
    // the list's top left without one.
    if (pWnd != this || pos.x != -1 || pos.y != -1) {
        CListViewEx::OnContextMenu(pWnd, pos);
        return;
    }
    POINT pt { 0, 0 };
    const int nRow = GetNextItem(-1, LVNI_FOCUSED);
    RECT rc {};
    if (nRow >= 0 && EnsureVisible(nRow, FALSE) && GetItemRect(nRow, &rc, LVIR_LABEL))
        pt = POINT { rc.left, rc.bottom };
    ClientToScreen(&pt);
    ShowContextMenu(pt);
}

void COverviewView::ShowContextMenu(POINT pt)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_OVERVIEW_CONTEXT))
        return;
    CMerivaneApp* pApp = GetMerivaneApp();
    // Owned by the main window, so that the chosen command takes the normal routing to the active
    // view.
    if (CMenu* pPopup = menu.GetSubMenu(m_type.m_nContextMenu); pPopup && pApp)
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, pApp->m_pMainWnd);
    menu.DestroyMenu();
}

void COverviewView::OnDraw(CDC*) { }

void COverviewView::PostNcDestroy()
{
    // A newer overview of the type may have taken the slot meanwhile.
    if (CMerivaneApp* pApp = GetMerivaneApp(); pApp && pApp->*m_type.m_pSlot == this)
        pApp->*m_type.m_pSlot = nullptr;
    CListViewEx::PostNcDestroy();
}

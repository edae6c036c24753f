/*
 * Drives the restriction page. OnInitDialog fills the grid from the record's destinations that are
 * not flagged deleted, each row carrying its destination's index as item data, and adds an empty
 * entry row at the end whose item data is negative. Grid edits arrive as list-edit messages
 * through WindowProc. A non-empty edit of the entry row adds a new entry row with the next lower
 * negative item data. OnApply closes any open cell, checks the name and rows through CLocResRules,
 * rebuilds the record's destinations from the rows, writes the new indexes back into the grid and
 * stores the record through the application.
 */
#include "app/LocResPage.h"

#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "res/StringTable.h"
#include "store/LocResObject.h"

namespace {

constexpr UINT IDS_GENERAL = 109;
constexpr UINT IDS_COLUMN_NUMBER = 221;
constexpr UINT IDS_COLUMN_DESCRIPTION = 61426;

} // namespace

CLocResPage::CLocResPage()
    : CRecordPageBase(IDD_LOC_RES_PAGE, IDS_GENERAL)
{
    MapControl(EN_CHANGE, IDC_LOC_RES_NAME, [this] { OnChange(); });
    // The internal check only marks a change; the external check also enables or disables the grid
    // through OnExternalCalls.
    MapControl(BN_CLICKED, IDC_LOC_RES_INTERNAL, [this] { OnChange(); });
    MapControl(BN_CLICKED, IDC_LOC_RES_EXTERNAL, [this] { OnExternalCalls(); });
}

CLocResPage::~CLocResPage() = default;

void CLocResPage::DoDataExchange(CDataExchange* pDX)
{
    CRecordPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOC_RES_GRID, m_grid);
    DDX_Check(pDX, IDC_LOC_RES_EXTERNAL, m_bExternalCalls);
    DDX_Check(pDX, IDC_LOC_RES_INTERNAL, m_bInternalCalls);
    DDX_Text(pDX, IDC_LOC_RES_NAME, m_strName);
}

void CLocResPage::AddEntryRow(LPARAM itemData)
{
    // An entry row has both texts empty, and its negative item data marks it as no stored
    // destination.
    const int row = m_grid.InsertItem(m_grid.GetItemCount(), u"");
    m_grid.SetItemText(row, 1, u"");
    m_grid.SetItemData(row, static_cast<DWORD_PTR>(itemData));
}

BOOL CLocResPage::OnInitDialog()
{
    BOOL bResult = CRecordPageBase::OnInitDialog();
    if (!m_pRecord)
        return bResult;
    m_grid.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_grid.InsertColumn(0, IDS_COLUMN_NUMBER, 100, false);
    m_grid.InsertColumn(1, IDS_COLUMN_DESCRIPTION, 100, false);
    m_grid.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    const INT_PTR count = m_pRecord->GetForbiddenDestinationCount();
    // Item data is the index in the record, not the row number: skipped deleted destinations make
    // the two differ, e.g. index 2 shown in row 1.
    for (INT_PTR i = 0; i < count; ++i) {
        const CForbiddenDestination* pDestination = m_pRecord->GetForbiddenDestination(static_cast<int>(i));
        if (pDestination->m_bDestinationDeleted)
            continue;
        const int row = m_grid.InsertItem(m_grid.GetItemCount(), pDestination->m_strDestination);
        m_grid.SetItemText(row, 1, pDestination->m_strDestinationDescription);
        m_grid.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    AddEntryRow(-1);
    m_strName = m_pRecord->m_strName;
    m_bInternalCalls = m_pRecord->m_bInternalCalls;
    m_bExternalCalls = m_pRecord->m_bExternalCalls;
    UpdateData(FALSE);
    // The grid can only be edited while external calls are allowed.
    m_grid.EnableWindow(m_bExternalCalls);
    // Filling the name told of a change; an untouched page holds none.
    m_bModified = FALSE;
    SetModified(FALSE);
    return bResult;
}

void CLocResPage::OnExternalCalls()
{
    OnChange();
    // OnChange runs first; UpdateData then reads the new check state so that the grid follows it.
    UpdateData(TRUE);
    m_grid.EnableWindow(m_bExternalCalls);
}

LRESULT CLocResPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list-edit messages carry a pointer to their info in wParam and the grid's control id in
    // lParam; every other message goes to the base page.
    if (wParam && static_cast<UINT>(lParam) == IDC_LOC_RES_GRID) {
        switch (message) {
        case WM_LCE_QUERYEDIT:
            OnQueryEdit(*reinterpret_cast<LCE_QUERYEDIT_INFO*>(wParam));
            return 0;
        case WM_LCE_ENDEDIT:
            OnEndEdit(*reinterpret_cast<LCE_ENDEDIT_INFO*>(wParam));
            return 0;
        case WM_LCE_QUERYDELETE:
            OnQueryDelete(*reinterpret_cast<LCE_QUERYDELETE_INFO*>(wParam));
            return 0;
        default:
            break;
        }
    }
    return CRecordPageBase::WindowProc(message, wParam, lParam);
}

void CLocResPage::OnQueryEdit(LCE_QUERYEDIT_INFO& info)
{
    // Every cell of every row may be edited with a plain edit box.
    info.allow = true;
    info.editorType = LCE_EDITOR_EDIT;
}

void CLocResPage::OnEndEdit(LCE_ENDEDIT_INFO& info)
{
    // Only the destination column is checked here, and an empty text passes; CheckRows catches
    // empty destinations on Apply.
    if (CLocResRules::RefusesCellText(info.subItem, info.newText)) {
        info.accept = false;
        AfxMessageBox(LoadResString(IDS_WRONG_DESTINATION), MB_ICONSTOP);
        return;
    }
    // Text typed into the entry row turns it into a destination row, so a new entry row follows
    // with the next lower item data (-2, -3, ...), which never matches a stored index.
    if (!info.newText.IsEmpty() && info.item == m_grid.GetItemCount() - 1) {
        --m_nNextNewItemData;
        AddEntryRow(m_nNextNewItemData);
    }
    info.setText = false;
    m_grid.SetItemText(info.item, info.subItem, info.newText);
    OnChange();
}

void CLocResPage::OnQueryDelete(LCE_QUERYDELETE_INFO& info)
{
    // The last row is the entry row and cannot be deleted; neither can an item out of range.
    if (info.item < 0 || info.item >= m_grid.GetItemCount() - 1)
        return;
    info.allow = true;
    OnChange();
}

std::vector<LocResGridRow> CLocResPage::DestinationRows()
{
    std::vector<LocResGridRow> rows;
    // Minus one leaves out the entry row.
    const int count = m_grid.GetItemCount() - 1;
    for (int i = 0; i < count; ++i)
        rows.push_back(
            { static_cast<LPARAM>(m_grid.GetItemData(i)), m_grid.GetItemText(i, 0), m_grid.GetItemText(i, 1) });
    return rows;
}

BOOL CLocResPage::OnApply()
{
    // Alt+A, Enter on the default button and a screen reader's OK leave the focus in an open
    // cell: its edit ends first, as a focus change ends it, and its text is checked and kept.
    if (!m_grid.EndOpenEdit())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    // The name is checked even when nothing changed; the record's own id keeps its current name
    // from counting as taken.
    if (UINT nMessage = CLocResRules::CheckName(m_strName, m_pRecord ? m_pRecord->m_nID : -1)) {
        AfxMessageBox(LoadResString(nMessage));
        return FALSE;
    }
    // Without changes nothing is written back, but the base apply still runs.
    if (!m_bModified || !m_pRecord)
        return CRecordPageBase::OnApply();
    const std::vector<LocResGridRow> rows = DestinationRows();
    if (UINT nMessage = CLocResRules::CheckRows(rows)) {
        AfxMessageBox(LoadResString(nMessage));
        return FALSE;
    }
    // Rows and returned indexes are in the same order, so row i takes the index its destination
    // has now.
    const std::vector<LPARAM> indexes = CLocResRules::RebuildDestinations(*m_pRecord, rows);
    for (size_t i = 0; i < indexes.size(); ++i)
        m_grid.SetItemData(static_cast<int>(i), static_cast<DWORD_PTR>(indexes[i]));
    m_pRecord->m_strName = m_strName;
    m_pRecord->m_bInternalCalls = m_bInternalCalls;
    m_pRecord->m_bExternalCalls = m_bExternalCalls;
    CMerivaneApp* pApp = GetMerivaneApp();
    // A failed store leaves m_bModified set, so the next Apply writes and stores again.
    if (!pApp || !pApp->ApplyLocResObject(*m_pRecord))
        return FALSE;
    m_bModified = FALSE;
    return CRecordPageBase::OnApply();
}

BOOL CLocResPage::OnQueryCancel()
{
    // What is still open in the grid is thrown away with the rest of the sheet, unchecked.
    m_grid.CancelOpenEdit();
    return CRecordPageBase::OnQueryCancel();
}

CPropertyPage* NewLocResPage(CDBaseObject& record)
{
    // record must be a CLocResObject: the static cast does not check it.
    auto* pPage = new CLocResPage;
    pPage->m_pRecord = &static_cast<CLocResObject&>(record);
    return pPage;
}

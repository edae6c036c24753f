/*
 * Lists records from the cache in a selection dialog and turns the user's list selection into the
 * chosen id or ids. The constructors fix the mode, and a selected id of -2 marks multiple mode.
 * BuildRows works out each row's text, image, id and starting selection without a window, and
 * OnInitDialog fills the list control from those rows. OnOK, also reached by a double click,
 * collects the selected rows' item data in list order and hands it to TakeChoice, which writes the
 * members the caller reads after IDOK.
 */
#include "app/SelectDlg.h"

#include "controls/UxThemeLoader.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/StringTable.h"
#include "store/ExternalDiallerObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"

#include <algorithm>

namespace {

// The records of a type that are not deleted, by name in natural order (the cache's own order
// is its hash order, which means nothing to a user).
template <class T> void AddRecords(std::vector<CSelectDlg::Row>& rows)
{
    // Sorting before the walk gives the name order; m_pos stays nonzero while records remain.
    typename T::Loop loop;
    loop.Sort();
    while (loop.m_pos) {
        T* pObject = loop.Next();
        // The name and id are copied while the read pointer holds the record.
        typename T::ReadPtr pRead(pObject);
        CSelectDlg::Row row;
        row.strText = pRead->m_strName;
        row.nID = pRead->m_nID;
        rows.push_back(row);
    }
}

} // namespace

// In single mode m_arrSelectedIDs stays empty, which BuildRows relies on to preselect "<None>".
CSelectDlg::CSelectDlg(LONG selectedID, WORD type, BOOL allowNone, CWnd* parent)
    : CDialog(IDD_SELECT, parent)
    , m_nType(static_cast<SelectType>(type))
    , m_bAllowNone(allowNone)
    , m_nSelectedID(selectedID)
{
    // A double click on a row acts as OK.
    MapNotify(NM_DBLCLK, IDC_SELECT_LIST, &CSelectDlg::OnDblClk);
}

// The -2 marks multiple mode for BuildRows, OnInitDialog and TakeChoice; an empty selectedIDs
// preselects "<None>".
CSelectDlg::CSelectDlg(const CDWordArray& selectedIDs, WORD type, BOOL allowNone, CWnd* parent)
    : CDialog(IDD_SELECT, parent)
    , m_nType(static_cast<SelectType>(type))
    , m_bAllowNone(allowNone)
    , m_nSelectedID(-2)
{
    m_arrSelectedIDs.Copy(selectedIDs);
    MapNotify(NM_DBLCLK, IDC_SELECT_LIST, &CSelectDlg::OnDblClk);
}

CSelectDlg::~CSelectDlg() = default;

void CSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_LIST, m_list);
}

std::vector<CSelectDlg::Row> CSelectDlg::BuildRows() const
{
    std::vector<Row> rows;
    if (m_bAllowNone) {
        Row none;
        none.strText = LoadResString(IDS_SELECT_NONE);
        none.nImage = 1;
        none.nID = -1;
        // In single mode the array is always empty, so this is true here until a matching record
        // clears it below. For example, with selectedID 7 and record 7 listed, "<None>" ends
        // unselected; with 7 not listed, "<None>" stays selected.
        none.bSelected = m_nSelectedID == -1 || m_arrSelectedIDs.IsEmpty();
        rows.push_back(none);
    }
    // The index of the first record row: 1 after "<None>", else 0.
    size_t first = rows.size();
    switch (m_nType) {
    case SELECT_TAV:
        AddRecords<CTavObject>(rows);
        break;
    case SELECT_LOC_RES:
        AddRecords<CLocResObject>(rows);
        break;
    case SELECT_EXTERNAL_DIALLER:
        AddRecords<CExternalDiallerObject>(rows);
        break;
    }
    // In multiple mode each record row is checked against every id given.
    bool multiple = m_nSelectedID == -2;
    for (size_t i = first; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (multiple) {
            for (INT_PTR n = 0; n < m_arrSelectedIDs.GetSize(); ++n)
                if (static_cast<LONG>(m_arrSelectedIDs[n]) == row.nID)
                    row.bSelected = true;
        } else {
            row.bSelected = row.nID == m_nSelectedID;
        }
    }
    // One selection in single mode: a record selected replaces "<None>".
    if (!multiple && m_bAllowNone
        && std::any_of(rows.begin() + first, rows.end(), [](const Row& r) { return r.bSelected; }))
        rows.front().bSelected = false;
    return rows;
}

BOOL CSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An unknown type loads no bitmap, so the image list stays empty and no row shows an image.
    UINT bitmap = m_nType == SELECT_TAV      ? IDB_SELECT_TAV
        : m_nType == SELECT_LOC_RES          ? IDB_SELECT_LOC_RES
        : m_nType == SELECT_EXTERNAL_DIALLER ? IDB_SELECT_EXTERNAL_DIALLER
                                             : 0;
    if (bitmap)
        m_bitmap.LoadBitmap(bitmap);
    // The themed look only where the visual-styles library answers (never here).
    if (g_UxThemeLoader.IsAppThemed() && g_UxThemeLoader.IsThemeActive()
        && g_UxThemeLoader.SetWindowTheme(m_list.GetSafeHwnd(), u"Explorer", nullptr) >= 0)
        m_list.SetBkColor(0xFFFFFF);
    // The type's image is index 0; magenta pixels become transparent through the mask.
    m_imageList.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (bitmap)
        m_imageList.Add(&m_bitmap, RGB(255, 0, 255));
    m_list.SetImageList(&m_imageList, LVSIL_SMALL);
    // Clearing LVS_SINGLESEL lets several rows start selected and be chosen.
    if (m_nSelectedID == -2)
        m_list.ModifyStyle(LVS_SINGLESEL, 0);
    std::vector<Row> rows = BuildRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        UINT state = row.bSelected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        // The item data carries the row's id, which OnOK reads back.
        m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, static_cast<int>(i), row.strText, state,
            LVIS_SELECTED | LVIS_FOCUSED, row.nImage, static_cast<LPARAM>(row.nID));
    }
    // Scrolls the first focused row into view.
    int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        m_list.EnsureVisible(focused, FALSE);
    return TRUE;
}

void CSelectDlg::TakeChoice(const std::vector<LONG>& selectedRowIDs)
{
    // An empty list leaves both members as they were.
    if (selectedRowIDs.empty())
        return;
    if (m_nSelectedID != -2) {
        m_nSelectedID = selectedRowIDs.front();
        return;
    }
    // Rows come in list order and "<None>" is always the first row. So ids {-1, 4} give an empty
    // array, and ids {4, 9} give {4, 9}.
    m_arrSelectedIDs.RemoveAll();
    for (LONG nID : selectedRowIDs) {
        if (nID == -1)
            break;
        m_arrSelectedIDs.Add(static_cast<DWORD>(nID));
    }
}

void CSelectDlg::OnOK()
{
    // With nothing selected the message shows and the dialog stays open.
    int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nItem < 0) {
        AfxMessageBox(LoadResString(IDS_SELECT_AN_ITEM), MB_OK);
        return;
    }
    std::vector<LONG> ids;
    for (; nItem >= 0; nItem = m_list.GetNextItem(nItem, LVNI_SELECTED))
        ids.push_back(static_cast<LONG>(m_list.GetItemData(nItem)));
    TakeChoice(ids);
    CDialog::OnOK();
}

void CSelectDlg::OnDblClk(NMHDR*, LRESULT* pResult)
{
    OnOK();
    *pResult = 0;
}

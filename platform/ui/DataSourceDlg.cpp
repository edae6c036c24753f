/*
 * Builds the data-source chooser in code instead of from the program's templates. MakeTemplate
 * lays out a report list with OK and Cancel beside it, and the constructor hands that template to
 * CDialog and binds a double click on the list to OnOK. OnInitDialog fills one row per entry of
 * m_sources and keeps each entry's index as the row's data. OnOK maps the selected row back
 * through that index into m_strName. InstallDataSourcePrompt wraps all of this in a callback for
 * the database layer that answers Chosen, Cancelled or NoWindow.
 */
#include "platform/ui/DataSourceDlg.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinApp.h"
#include "res/StringTable.h"

namespace {

// The dialog's own texts in the string table.
constexpr UINT IDS_DSN_TITLE = 61705;
constexpr UINT IDS_DSN_NAME = 61706;
constexpr UINT IDS_DSN_DRIVER = 61707;
constexpr UINT IDS_DSN_KIND = 61708;
constexpr UINT IDS_DSN_USER = 61709;
constexpr UINT IDS_DSN_SYSTEM = 61710;
constexpr UINT IDS_DSN_CHOOSE = 61711;
constexpr UINT IDS_DSN_OK = 61702;
constexpr UINT IDS_DSN_CANCEL = 61703;

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t;
    t.m_strCaption = LoadResString(IDS_DSN_TITLE);
    t.m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.m_size = { 280, 150 };
    // Every item gets WS_CHILD, WS_VISIBLE and WS_TABSTOP, so the list, OK and Cancel are all tab
    // stops, visited in the order they are added. Rectangles are left, top, right, bottom in
    // dialog units; for example, the list spans 7 to 217 across.
    auto add = [&](CDialogTemplate::Kind kind, int id, const CString& text, RECT rc, DWORD style) {
        CDialogTemplate::Item item;
        item.kind = kind;
        item.nID = id;
        item.strText = text;
        item.rc = rc;
        item.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
        t.m_items.push_back(item);
    };
    add(CDialogTemplate::Kind::ListView, IDC_DATA_SOURCE_LIST, CString(), { 7, 7, 217, 143 },
        WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    add(CDialogTemplate::Kind::Button, IDOK, LoadResString(IDS_DSN_OK), { 223, 7, 273, 21 }, BS_DEFPUSHBUTTON);
    add(CDialogTemplate::Kind::Button, IDCANCEL, LoadResString(IDS_DSN_CANCEL), { 223, 24, 273, 38 }, 0);
    return t;
}

} // namespace

CDataSourceDlg::CDataSourceDlg(std::vector<CDataSourceInfo> sources, CWnd* pParentWnd)
    : CDialog(MakeTemplate(), pParentWnd)
    , m_sources(std::move(sources))
{
    MapNotify(NM_DBLCLK, IDC_DATA_SOURCE_LIST, [this](NMHDR*, LRESULT* pResult) {
        // Only a double click on a row chooses.
        if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0)
            OnOK();
        *pResult = 0;
    });
}

void CDataSourceDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_DATA_SOURCE_LIST, m_list);
}

BOOL CDataSourceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    RECT rc;
    m_list.GetClientRect(&rc);
    int width = rc.right - rc.left;
    m_list.InsertColumn(0, LoadResString(IDS_DSN_NAME), LVCFMT_LEFT, width * 2 / 5);
    m_list.InsertColumn(1, LoadResString(IDS_DSN_DRIVER), LVCFMT_LEFT, width * 2 / 5);
    // The third column takes what the first two leave: for a width of 420 pixels the columns are
    // 168, 168 and 420 - 4 * 84 = 84.
    m_list.InsertColumn(2, LoadResString(IDS_DSN_KIND), LVCFMT_LEFT, width - 4 * (width / 5));
    for (size_t i = 0; i < m_sources.size(); ++i) {
        const CDataSourceInfo& source = m_sources[i];
        int n = m_list.InsertItem(static_cast<int>(i), source.strName);
        m_list.SetItemText(n, 1, source.strDriver);
        m_list.SetItemText(n, 2, LoadResString(source.bSystem ? IDS_DSN_SYSTEM : IDS_DSN_USER));
        // OnOK reads this index back to find the entry, so the lookup goes through the row's data
        // rather than its position.
        m_list.SetItemData(n, static_cast<DWORD_PTR>(i));
    }
    // Only the focus goes to the first row, not the selection, so pressing OK at once asks the
    // user to choose.
    if (!m_sources.empty())
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    m_list.SetFocus();
    return FALSE;
}

void CDataSourceDlg::OnOK()
{
    int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nItem < 0) {
        AfxMessageBox(LoadResString(IDS_DSN_CHOOSE), MB_OK);
        return;
    }
    m_strName = m_sources[m_list.GetItemData(nItem)].strName;
    CDialog::OnOK();
}

void InstallDataSourcePrompt()
{
    SetDataSourcePrompt([](const std::vector<CDataSourceInfo>& sources, CString& strName) {
        CWnd* owner = CWnd::GetActiveWindow();
        if (!owner)
            owner = AfxGetMainWnd();
        if (!owner)
            return DataSourcePromptResult::NoWindow;
        CDataSourceDlg dlg(sources, owner);
        // Any result but IDOK counts as Cancelled, including -1 when the dialog cannot be created.
        if (dlg.DoModal() != IDOK)
            return DataSourcePromptResult::Cancelled;
        strName = dlg.m_strName;
        return DataSourcePromptResult::Chosen;
    });
}

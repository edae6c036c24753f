/*
 * Shows the general settings in a property grid, grouped by the bar-separated parts of their
 * names, and passes the user's edits to the application. OnInitDialog replaces a placeholder
 * control with the grid, copies each visible setting from the cache into m_listSettings, and adds
 * one row per copy whose item data points at that copy. Edits arrive as AFX_WM_PROPERTY_CHANGED
 * through WindowProc. OnPropertyChanged writes the new value into the copy and records the copy in
 * m_mapChanged. Apply, from its button or from OK, hands each changed copy to ApplyGeneralSetting
 * and empties the map.
 */
#include "app/SettingsDlg.h"

#include "app/MerivaneApp.h"
#include "app/SettingsPropertyGridProperty.h"
#include "controls/WndTools.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Static.h"
#include "res/StringTable.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"

// Splits at each '|' and drops each part's text up to and including its first '~'. For example,
// "Net|1~Timeouts|Retry" gives {"Net", "Timeouts", "Retry"}; an empty name gives {""}, and a
// trailing bar gives a final empty part.
std::vector<CString> SplitSettingName(const CString& strName)
{
    std::vector<CString> parts;
    int nStart = 0;
    while (true) {
        const int nBar = strName.Find(u'|', nStart);
        CString strPart = nBar < 0 ? strName.Mid(nStart) : strName.Mid(nStart, nBar - nStart);
        const int nTilde = strPart.Find(u'~');
        if (nTilde >= 0)
            strPart = strPart.Mid(nTilde + 1);
        parts.push_back(strPart);
        if (nBar < 0)
            return parts;
        nStart = nBar + 1;
    }
}

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(IDD_SETTINGS, pParent)
    , m_strYes(LoadResString(IDS_SETTINGS_YES))
    , m_strNo(LoadResString(IDS_SETTINGS_NO))
{
    // The Apply button stores the changes without closing the dialog.
    MapCommand(IDC_SETTINGS_APPLY, [this] { Apply(); });
}

CSettingsDlg::~CSettingsDlg() = default;

BOOL CSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    RECT rc {};
    // The grid takes the placeholder's place and id. Without a placeholder, rc stays zero and the
    // grid has no size.
    if (CWnd* pPlaceholder = GetDlgItem(IDC_SETTINGS_GRID)) {
        pPlaceholder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pPlaceholder->DestroyWindow();
    }
    m_wndGrid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rc, this, IDC_SETTINGS_GRID);
    // Assistive tools name the grid after the dialog.
    m_wndGrid.SetWindowText(GetWindowText());
    // Redraw stays off while the rows are added and is turned back on once the walk ends.
    m_wndGrid.SetRedraw(FALSE);
    m_wndGrid.EnableHeaderCtrl(FALSE);
    m_wndGrid.EnableDescriptionArea(FALSE);
    m_wndGrid.MarkModifiedProperties(TRUE);
    m_wndGrid.SetBoolLabels(m_strYes, m_strNo);

    CreateMissingSettings();
    auto* pRoot = new CMFCPropertyGridProperty(LoadResString(IDS_SETTINGS_ROOT));
    m_wndGrid.AddProperty(pRoot);

    CGeneralSetting::Loop loop(true);
    loop.Sort();
    while (loop.m_pos) {
        // A setting whose pointer is null or could not be locked is skipped.
        CLockPtrObject<CGeneralSetting>::Ptr pSetting = loop.NextPtr(true, true, INFINITE);
        if (pSetting.IsNull() || !pSetting.IsLocked() || !pSetting->m_bVisible)
            continue;
        // The copy lives as long as the dialog, because the row's item data points at it. The
        // cache lock is released once the copy is taken.
        m_listSettings.push_back(std::make_unique<CGeneralSetting>(*pSetting));
        CGeneralSetting* pCopy = m_listSettings.back().get();
        pSetting.Unlock();
        // The restart note shows from the start when any visible setting already has a restart
        // pending.
        if (!m_bRestartNoteShown)
            m_bRestartNoteShown = pCopy->m_bRestartPending != FALSE;

        // The last part names the row and the rest name its groups. For example, "A|B|C" puts row
        // "C" under group B inside A; a name without '|' puts its row under the root.
        std::vector<CString> parts = SplitSettingName(pCopy->m_strName);
        const CString strRowName = parts.back();
        parts.pop_back();
        CMFCPropertyGridProperty* pParent = FindOrAddGroup(pRoot, parts);
        pParent->AddSubItem(MakeRow(pCopy, strRowName));
    }

    m_wndGrid.SetRedraw(TRUE);
    CWndTools::EnableDlgItem(this, IDC_SETTINGS_APPLY, FALSE);
    if (auto* pNote = dynamic_cast<CStatic*>(GetDlgItem(IDC_SETTINGS_RESTART_NOTE)))
        pNote->SetTextColor(RGB(255, 0, 0));
    ShowRestartNote();
    m_bInitialized = true;
    m_wndGrid.SetFocus();
    // FALSE because the focus was already set to the grid.
    return FALSE;
}

CMFCPropertyGridProperty* CSettingsDlg::FindOrAddGroup(
    CMFCPropertyGridProperty* pRoot, const std::vector<CString>& groups)
{
    if (groups.empty())
        return pRoot;
    CMFCPropertyGridProperty* pParent = nullptr;
    for (const CString& strGroup : groups) {
        // The first group is searched among the grid's top-level properties, not under pRoot. So
        // groups sit beside the root, and only ungrouped rows go under it.
        const int nCount = pParent ? pParent->GetSubItemsCount() : m_wndGrid.GetPropertyCount();
        CMFCPropertyGridProperty* pFound = nullptr;
        for (int i = 0; i < nCount && !pFound; ++i) {
            CMFCPropertyGridProperty* pChild = pParent ? pParent->GetSubItem(i) : m_wndGrid.GetProperty(i);
            // Groups are matched by exact name, and the first match is reused.
            if (pChild->GetName() == strGroup)
                pFound = pChild;
        }
        if (!pFound) {
            pFound = new CMFCPropertyGridProperty(strGroup);
            if (pParent)
                pParent->AddSubItem(pFound);
            else
                m_wndGrid.AddProperty(pFound);
        }
        pParent = pFound;
    }
    return pParent;
}

CMFCPropertyGridProperty* CSettingsDlg::MakeRow(CGeneralSetting* pSetting, const CString& strName)
{
    const bool bDefault = pSetting->m_bUseDefault != 0;
    CPropertyValue base;
    CPropertyValue shown;
    std::vector<CString> options;
    bool bEditable = true;
    switch (pSetting->m_nType) {
    case GST_BOOL:
        // base is the default shown as the original value; shown is the default or the own value,
        // as m_bUseDefault says.
        base = pSetting->m_nDefault ? m_strYes : m_strNo;
        shown = (bDefault ? pSetting->m_nDefault : pSetting->m_nValue) ? m_strYes : m_strNo;
        options = { m_strYes, m_strNo };
        // Booleans and enums are picked from the option list rather than typed.
        bEditable = false;
        break;
    case GST_LONG:
        base = pSetting->GetClampedLong(true);
        shown = pSetting->GetClampedLong(false);
        break;
    case GST_STRING:
        base = pSetting->m_strDefault;
        shown = bDefault ? pSetting->m_strDefault : pSetting->m_strValue;
        break;
    case GST_DATETIME:
        base = pSetting->m_dtDefault;
        shown = bDefault ? pSetting->m_dtDefault : pSetting->m_dtValue;
        break;
    case GST_ENUM:
        base = SettingEnumLabel(*pSetting, pSetting->GetClampedLong(true));
        shown = SettingEnumLabel(*pSetting, pSetting->GetClampedLong(false));
        for (INT_PTR i = 0; i < pSetting->m_arrEnumLabelIDs.GetSize(); ++i)
            options.push_back(LoadResString(pSetting->m_arrEnumLabelIDs[i]));
        bEditable = false;
        break;
    case GST_TIME:
        base = pSetting->FormatTime(true);
        shown = pSetting->FormatTime(false);
        break;
    case GST_TIME_OF_DAY:
        base = pSetting->FormatTimeOfDay(true);
        shown = pSetting->FormatTimeOfDay(false);
        break;
    default:
        break;
    }
    auto* pRow = new CSettingsPropertyGridProperty(strName, shown);
    pRow->SetOriginalValue(base);
    pRow->AddOption(LoadResString(IDS_SETTINGS_RESET));
    for (const CString& strOption : options)
        pRow->AddOption(strOption, FALSE);
    pRow->AllowEdit(bEditable);
    // OnPropertyChanged finds the setting's copy through this item data.
    pRow->SetData(reinterpret_cast<DWORD_PTR>(pSetting));
    return pRow;
}

LRESULT CSettingsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == AFX_WM_PROPERTY_CHANGED)
        return OnPropertyChanged(wParam, lParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CSettingsDlg::OnPropertyChanged(WPARAM, LPARAM lParam)
{
    auto* pProp = reinterpret_cast<CMFCPropertyGridProperty*>(lParam);
    auto* pSetting = pProp ? reinterpret_cast<CGeneralSetting*>(pProp->GetData()) : nullptr;
    // Notifications are ignored before OnInitDialog has finished, and so are rows without a
    // setting, such as groups.
    if (!m_bInitialized || !pSetting)
        return 0;
    // When the copy uses its default, no value is read from the row. It is still marked changed
    // below and handed over on Apply.
    if (!pSetting->m_bUseDefault) {
        const CPropertyValue& value = pProp->GetValue();
        switch (pSetting->m_nType) {
        case GST_BOOL:
            // Any text other than the Yes label counts as 0.
            pSetting->m_nValue = value.GetText() == m_strYes ? 1 : 0;
            break;
        case GST_LONG:
            pSetting->m_nValue = pSetting->Clamp(value.GetLong());
            break;
        case GST_STRING:
            pSetting->m_strValue = value.GetText();
            break;
        case GST_DATETIME:
            pSetting->m_dtValue = value.GetDate();
            pSetting->m_dtValue.SetStatus(COleDateTime::valid);
            break;
        case GST_TIME:
        case GST_TIME_OF_DAY: {
            const bool bTime = pSetting->m_nType == GST_TIME;
            // A text that does not parse shows the message, restores the use-default flag and puts
            // the current value back in the row. The early return keeps the setting out of
            // m_mapChanged.
            if (!(bTime ? pSetting->ParseTime(value.GetText()) : pSetting->ParseTimeOfDay(value.GetText()))) {
                AfxMessageBox(LoadResString(IDS_INVALID_TIME_FORMAT));
                // Nothing was changed: the setting reads what it read before the edit.
                if (auto* pRow = dynamic_cast<CSettingsPropertyGridProperty*>(pProp))
                    pSetting->m_bUseDefault = pRow->WasUsingDefault() ? 1 : 0;
                pProp->SetValue(bTime ? pSetting->FormatTime(false) : pSetting->FormatTimeOfDay(false));
                return 0;
            }
            break;
        }
        default:
            break;
        }
    }
    // Only sets the pending flag; nothing here clears it.
    if (pSetting->m_bRequiresRestart)
        pSetting->m_bRestartPending = TRUE;
    // Keyed by id, so repeated edits of one setting leave one entry.
    m_mapChanged[pSetting->m_nID] = pSetting;
    // Once shown, the note stays for the rest of the dialog.
    if (!m_bRestartNoteShown) {
        m_bRestartNoteShown = pSetting->m_bRequiresRestart != 0;
        ShowRestartNote();
    }
    CWndTools::EnableDlgItem(this, IDC_SETTINGS_APPLY, TRUE);
    return 0;
}

void CSettingsDlg::ShowRestartNote()
{
    CWndTools::ShowDlgItem(this, IDC_SETTINGS_RESTART_NOTE, m_bRestartNoteShown ? SW_SHOW : SW_HIDE);
}

bool CSettingsDlg::Apply()
{
    // Ends the edit in progress first, so its change reaches m_mapChanged before the walk.
    m_wndGrid.EndEditItem(TRUE);
    if (CMerivaneApp* pApp = GetMerivaneApp()) {
        for (const auto& [nID, pSetting] : m_mapChanged)
            pApp->ApplyGeneralSetting(*pSetting);
    }
    // The map is cleared and Apply disabled even when there is no application object.
    m_mapChanged.clear();
    CWndTools::EnableDlgItem(this, IDC_SETTINGS_APPLY, FALSE);
    // Always true, so OK always closes the dialog after applying.
    return true;
}

void CSettingsDlg::OnOK()
{
    if (Apply())
        CDialog::OnOK();
}

// CSettingsDlg: "TAV Settings", the dialog in which the administrator views and changes the
// visible general settings in a grouped property grid. It works on copies of the settings (which
// it owns) and writes the changed ones through the application's ApplyGeneralSetting on Apply
// and OK, so each change is saved and can be undone. A red note says when a changed setting takes
// effect only after a restart.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/MFCPropertyGridCtrl.h"

#include <map>
#include <memory>
#include <vector>

class CGeneralSetting;

constexpr UINT IDD_SETTINGS = 336;
constexpr int IDC_SETTINGS_GRID = 1063;
constexpr int IDC_SETTINGS_APPLY = 1064;
constexpr int IDC_SETTINGS_RESTART_NOTE = 1065;
constexpr UINT IDS_INVALID_TIME_FORMAT = 62590;

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParent);
    ~CSettingsDlg() override;

    // Writes every setting changed since the last Apply, in the order of their ids, through
    // ApplyGeneralSetting; then nothing is pending and Apply is disabled. An edit still open in
    // the grid is taken first. Always true (a failed save has shown its own message).
    virtual bool Apply();

    // The grid, for the tests and the pictures.
    CMFCPropertyGridCtrl& GetGrid() { return m_wndGrid; }

protected:
    // The grid in place of the placeholder, filled with every visible setting.
    BOOL OnInitDialog() override;
    // Apply, then close.
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // AFX_WM_PROPERTY_CHANGED: takes the row's value into its setting copy and marks it changed.
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);

private:
    // The group that a setting's name puts its row under, made when missing.
    CMFCPropertyGridProperty* FindOrAddGroup(CMFCPropertyGridProperty* pRoot, const std::vector<CString>& groups);
    // A row for the setting copy, with its base value, shown value and options.
    CMFCPropertyGridProperty* MakeRow(CGeneralSetting* pSetting, const CString& strName);
    void ShowRestartNote();

    CMFCPropertyGridCtrl m_wndGrid;
    bool m_bInitialized = false;
    // The copies changed since the last Apply, by id (so Apply goes in the order of the ids).
    std::map<LONG, CGeneralSetting*> m_mapChanged;
    // Every copy the dialog made; owned.
    std::vector<std::unique_ptr<CGeneralSetting>> m_listSettings;
    bool m_bRestartNoteShown = false;
    CString m_strYes;
    CString m_strNo;
};

// The parts of a setting's name text: the groups, then the row's name; each part without what
// comes up to its first "~" (an order number).
std::vector<CString> SplitSettingName(const CString& strName);

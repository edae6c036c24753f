// The settings dialog, from the Options menu and from the connection dialog.
#include "app/MerivaneApp.h"
#include "app/SettingsDlg.h"

void CMerivaneApp::OnSettings()
{
    CSettingsDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CMerivaneApp::RunSettingsDialog()
{
    CSettingsDlg dlg(nullptr);
    dlg.DoModal();
}

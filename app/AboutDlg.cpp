/*
 * Fills the about box's version line from the running program's file version when the box opens,
 * and passes it to the dialog's version control.
 */
#include "app/AboutDlg.h"

#include "app/MerivaneApp.h"
#include "platform/ui/DataExchange.h"

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CMerivaneApp* pApp = GetMerivaneApp();
    // Without the application object the version part is empty, and only "Merivane Version "
    // shows.
    m_strVersion.Format(u"Merivane Version %s", pApp ? pApp->GetFileVersionString() : CString());
    UpdateData(FALSE);
    return TRUE;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VERSION, m_strVersion);
}

// CDataSourceDlg: the dialog through which the user picks one of the data sources the driver
// manager knows: a list of their names, drivers and kinds (user or system), OK and Cancel; a
// double click chooses as OK does, OK without a choice asks for one. InstallDataSourcePrompt
// makes it the database layer's prompt for opens without a connect string (CWinApp does so);
// the prompt runs only where a window of the program is there to own it.
#pragma once

#include "platform/db/DataSources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

#include <vector>

constexpr UINT IDC_DATA_SOURCE_LIST = 1001;

class CDataSourceDlg : public CDialog {
public:
    CDataSourceDlg(std::vector<CDataSourceInfo> sources, CWnd* pParentWnd = nullptr);

    // After IDOK: the chosen data source's name.
    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<CDataSourceInfo> m_sources;
    CListCtrl m_list;
};

// Installs CDataSourceDlg as the database layer's data-source prompt, owned by the active window
// of the program (else its main window); without either the prompt answers NoWindow.
void InstallDataSourcePrompt();

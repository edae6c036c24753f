// CAboutDlg: the about box (dialog 100): the program's icon and "Merivane Version <version>".
#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    // The version line from the program file's version.
    BOOL OnInitDialog() override;

    CString m_strVersion;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

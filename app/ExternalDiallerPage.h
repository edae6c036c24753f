// CExternalDiallerPage: the "General" page of an external dialler: its name (the key), server, port,
// tenant, user and password, the password typed into a field that hides it.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/ExternalDiallerObject.h"

class CExternalDiallerPage : public CPropertyPage {
public:
    CExternalDiallerPage();
    ~CExternalDiallerPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CExternalDiallerObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strName;
    CString m_strServer;
    LONG m_nPort = 0;
    CString m_strTenant;
    CString m_strUser;
    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
};

// CDIDPage: the "General" page of a DID: its number (the key), its Tav, chosen in the selection
// dialog, and the optional limit of incoming calls.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/DIDObject.h"

class CDIDPage : public CPropertyPage {
public:
    CDIDPage();
    ~CDIDPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CDIDObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strDID;
    LONG m_nTavID = -1;
    CString m_strTavName;
    BOOL m_bIsMaxDID = FALSE;
    CString m_strMaxDID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
    void OnSelectTav();
    void OnLimitCalls();
};

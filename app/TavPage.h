// CTavPage: the "General" page of a Tav installation: its name (the key), description, the three
// numbers, its IP address in a four-field address control, and the data source of its own
// database, typed or chosen from the defined data sources.
#pragma once

#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/PropertyPage.h"
#include "store/TavObject.h"

class CTavPage : public CPropertyPage {
public:
    CTavPage();
    ~CTavPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CTavObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strName;
    CString m_strDescription;
    LONG m_nApplicationID = 0;
    LONG m_nMaxLoggedIn = 0;
    LONG m_nLCRTable = 0;
    CString m_strIPAddress;
    CString m_strDSN;
    CIPAddressCtrl m_wndIPAddress;
    // The user changed a field of the address since the page was filled.
    bool m_bAddressEdited = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
    void OnFieldChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // "...": the data source chosen from the defined ones, its name alone into the DSN field.
    void OnChooseDSN();
};

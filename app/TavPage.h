// CTavPage: the "General" page of a Tav installation: the record page over its name (the key),
// description, the three numbers and the data source of its own database, typed or chosen from
// the defined data sources, with its IP address in a four-field address control.
#pragma once

#include "app/records/RecordPage.h"
#include "platform/ui/IPAddressCtrl.h"
#include "store/TavObject.h"

class CTavPage : public CRecordPage<CTavObject> {
public:
    CTavPage();
    ~CTavPage() override;

    CString m_strIPAddress;
    CIPAddressCtrl m_wndIPAddress;
    // The user changed a field of the address since the page was filled.
    bool m_bAddressEdited = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadMore(const CTavObject& record) override;
    void WriteMore(CTavObject& record) override;

    void OnFieldChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // "...": the data source chosen from the defined ones, its name alone into the DSN field.
    void OnChooseDSN();
};

#include "app/TavPage.h"

#include "app/PageResource.h"
#include "app/records/DataSourceName.h"
#include "app/records/IPAddressText.h"
#include "platform/base/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"

CTavPage::CTavPage()
{
    MapNotify(IPN_FIELDCHANGED, IDC_TAV_IP_ADDRESS, &CTavPage::OnFieldChanged);
    MapControl(BN_CLICKED, IDC_TAV_CHOOSE_DSN, &CTavPage::OnChooseDSN);
}

CTavPage::~CTavPage() = default;

void CTavPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TAV_IP_ADDRESS, m_wndIPAddress);
    CRecordPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // A stored text the fields cannot show (a host name, a port, an IPv6 address) stays as it
        // is until the user changes the address; a blank control reads as four zeros.
        if (m_bAddressEdited || m_strIPAddress.IsEmpty()) {
            DWORD address = 0;
            m_wndIPAddress.GetAddress(address);
            m_strIPAddress = FormatIPAddressText(address);
        }
    } else {
        // Only a well-formed address is shown; anything else leaves the control blank.
        DWORD address = 0;
        if (ParseIPAddressText(m_strIPAddress, address))
            m_wndIPAddress.SetAddress(address);
        else
            m_wndIPAddress.ClearAddress();
    }
}

void CTavPage::LoadMore(const CTavObject& record)
{
    m_strIPAddress = record.m_strIPAddress;
    m_bAddressEdited = false;
}

void CTavPage::WriteMore(CTavObject& record)
{
    record.m_strIPAddress = m_strIPAddress;
}

void CTavPage::OnFieldChanged(NMHDR*, LRESULT* pResult)
{
    m_bAddressEdited = true;
    OnChange();
    *pResult = 0;
}

void CTavPage::OnChooseDSN()
{
    CDatabase db;
    try {
        // No connect string: the user picks one of the defined data sources; a cancel opens none.
        if (!db.OpenEx(CString(), 0))
            return;
        SetDlgItemText(IDC_TAV_DSN, DataSourceNameOf(db.GetConnect()));
        OnChange();
        db.Close();
    } catch (const CDBException& e) {
        AfxMessageBox(e.m_strError, MB_OK);
    }
}

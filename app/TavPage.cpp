#include "app/TavPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "app/records/DataSourceName.h"
#include "app/records/IPAddressText.h"
#include "platform/db/DBException.h"
#include "platform/db/Database.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CTavPage::CTavPage()
    : CPropertyPage(IDD_TAV_PAGE, IDS_PAGE_GENERAL)
{
    for (int nID : { IDC_TAV_APPLICATION_ID, IDC_TAV_NAME, IDC_TAV_DESCRIPTION, IDC_TAV_DSN, IDC_TAV_LCR_TABLE,
             IDC_TAV_MAX_LOGGED_IN })
        MapControl(EN_CHANGE, nID, &CTavPage::OnChange);
    MapNotify(IPN_FIELDCHANGED, IDC_TAV_IP_ADDRESS, &CTavPage::OnFieldChanged);
    MapControl(BN_CLICKED, IDC_TAV_CHOOSE_DSN, &CTavPage::OnChooseDSN);
}

CTavPage::~CTavPage() = default;

void CTavPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAV_IP_ADDRESS, m_wndIPAddress);
    DDX_Text(pDX, IDC_TAV_APPLICATION_ID, m_nApplicationID);
    DDX_Text(pDX, IDC_TAV_NAME, m_strName);
    DDX_Text(pDX, IDC_TAV_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_TAV_DSN, m_strDSN);
    DDX_Text(pDX, IDC_TAV_LCR_TABLE, m_nLCRTable);
    DDX_Text(pDX, IDC_TAV_MAX_LOGGED_IN, m_nMaxLoggedIn);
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

BOOL CTavPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strName = m_pRecord->m_strName;
    m_strDescription = m_pRecord->m_strDescription;
    m_nApplicationID = m_pRecord->m_nApplicationID;
    m_nMaxLoggedIn = m_pRecord->m_nMaxLoggedIn;
    m_nLCRTable = m_pRecord->m_nLCRTable;
    m_strIPAddress = m_pRecord->m_strIPAddress;
    m_strDSN = m_pRecord->m_strDSN;
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    m_bAddressEdited = false;
    return CPropertyPage::OnSetActive();
}

BOOL CTavPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strName = m_strName;
        m_pRecord->m_strDescription = m_strDescription;
        m_pRecord->m_nApplicationID = m_nApplicationID;
        m_pRecord->m_nMaxLoggedIn = m_nMaxLoggedIn;
        m_pRecord->m_nLCRTable = m_nLCRTable;
        m_pRecord->m_strIPAddress = m_strIPAddress;
        m_pRecord->m_strDSN = m_strDSN;
    };
    if (!StoreRecordPage(*m_pRecord, m_strName, m_bModified, writeBack, &CMerivaneApp::ApplyTavObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CTavPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CTavPage::OnFieldChanged(NMHDR*, LRESULT* pResult)
{
    m_bAddressEdited = true;
    SetModified(TRUE);
    m_bModified = TRUE;
    *pResult = 0;
}

void CTavPage::OnChooseDSN()
{
    CDatabase db;
    try {
        // No connect string: the user picks one of the defined data sources; a cancel opens none.
        if (!db.OpenEx(CString(), 0))
            return;
        // Its change notification marks the sheet modified.
        SetDlgItemText(IDC_TAV_DSN, DataSourceNameOf(db.GetConnect()));
        m_bModified = TRUE;
        db.Close();
    } catch (const CDBException& e) {
        AfxMessageBox(e.m_strError, MB_OK);
    }
}

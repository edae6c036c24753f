/*
 * Edits an external dialler's name, server, port, tenant, user and password on a record copy that
 * the sheet's caller owns. OnSetActive fills the page's fields from the record, and the change
 * notification of each edit marks the page modified. OnApply reads the controls back and hands the
 * copy to StoreRecordPage with the name as key.
 */
#include "app/ExternalDiallerPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CExternalDiallerPage::CExternalDiallerPage()
    : CPropertyPage(IDD_EXTERNAL_DIALLER_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_RECORD_NAME, &CExternalDiallerPage::OnChange);
    MapControl(EN_CHANGE, IDC_DIALLER_SERVER, &CExternalDiallerPage::OnChange);
    MapControl(EN_CHANGE, IDC_DIALLER_PORT, &CExternalDiallerPage::OnChange);
    MapControl(EN_CHANGE, IDC_DIALLER_TENANT, &CExternalDiallerPage::OnChange);
    MapControl(EN_CHANGE, IDC_DIALLER_USER, &CExternalDiallerPage::OnChange);
    MapControl(EN_CHANGE, IDC_RECORD_PASSWORD, &CExternalDiallerPage::OnChange);
}

CExternalDiallerPage::~CExternalDiallerPage() = default;

void CExternalDiallerPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RECORD_NAME, m_strName);
    DDX_Text(pDX, IDC_DIALLER_SERVER, m_strServer);
    DDX_Text(pDX, IDC_DIALLER_PORT, m_nPort);
    DDX_Text(pDX, IDC_DIALLER_TENANT, m_strTenant);
    DDX_Text(pDX, IDC_DIALLER_USER, m_strUser);
    DDX_Text(pDX, IDC_RECORD_PASSWORD, m_strPassword);
}

BOOL CExternalDiallerPage::OnSetActive()
{
    // A null record means the page cannot be shown: FALSE refuses activation.
    if (!m_pRecord)
        return FALSE;
    m_strName = m_pRecord->m_strName;
    m_strServer = m_pRecord->m_strServer;
    m_nPort = m_pRecord->m_nPort;
    m_strTenant = m_pRecord->m_strTenant;
    m_strUser = m_pRecord->m_strUser;
    m_strPassword = m_pRecord->m_strPassword;
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CExternalDiallerPage::OnApply()
{
    // A port that does not parse fails the exchange here, before anything is written to the
    // record.
    if (!UpdateData(TRUE))
        return FALSE;
    // The fields reach the record only when StoreRecordPage calls this; until then the record
    // keeps its stored values.
    auto writeBack = [this] {
        m_pRecord->m_strName = m_strName;
        m_pRecord->m_strServer = m_strServer;
        m_pRecord->m_nPort = m_nPort;
        m_pRecord->m_strTenant = m_strTenant;
        m_pRecord->m_strUser = m_strUser;
        m_pRecord->m_strPassword = m_strPassword;
    };
    // When storing returns FALSE, the page keeps its edits and the base class's apply is skipped.
    if (!StoreRecordPage(*m_pRecord, m_strName, m_bModified, writeBack, &CMerivaneApp::ApplyExternalDiallerObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CExternalDiallerPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

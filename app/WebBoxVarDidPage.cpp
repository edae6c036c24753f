/*
 * Edits a web contact variable DID's external and internal DID on a copy of the record.
 * OnSetActive fills both members from the copy and clears the modified flag, and either edit's
 * change notification sets it again. OnApply reads the controls and passes the members to
 * StoreRecordPage, with a write-back lambda and the application's variable-DID apply method.
 * Activation fails while no record copy is set.
 */
#include "app/WebBoxVarDidPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CWebBoxVarDidPage::CWebBoxVarDidPage()
    : CPropertyPage(IDD_WEB_BOX_VAR_DID_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_WEB_BOX_EXTERNAL_DID, &CWebBoxVarDidPage::OnChange);
    MapControl(EN_CHANGE, IDC_WEB_BOX_INTERNAL_DID, &CWebBoxVarDidPage::OnChange);
}

CWebBoxVarDidPage::~CWebBoxVarDidPage() = default;

void CWebBoxVarDidPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WEB_BOX_EXTERNAL_DID, m_strExternalDID);
    DDX_Text(pDX, IDC_WEB_BOX_INTERNAL_DID, m_strInternalDID);
}

BOOL CWebBoxVarDidPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strExternalDID = m_pRecord->m_strExternalDID;
    m_strInternalDID = m_pRecord->m_strInternalDID;
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CWebBoxVarDidPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strExternalDID = m_strExternalDID;
        m_pRecord->m_strInternalDID = m_strInternalDID;
    };
    // The external DID is passed as the record's key text; a false result keeps the base apply
    // from running.
    if (!StoreRecordPage(*m_pRecord, m_strExternalDID, m_bModified, writeBack, &CMerivaneApp::ApplyWebBoxVarDidObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CWebBoxVarDidPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

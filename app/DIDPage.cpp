#include "app/DIDPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "app/records/LimitText.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CDIDPage::CDIDPage()
    : CPropertyPage(IDD_DID_PAGE, IDS_PAGE_GENERAL)
    , m_strMaxDID(u"0")
{
    MapControl(EN_CHANGE, IDC_DID_NUMBER, &CDIDPage::OnChange);
    MapControl(EN_CHANGE, IDC_DID_MAX_CALLS, &CDIDPage::OnChange);
    MapControl(BN_CLICKED, IDC_SELECT_TAV, &CDIDPage::OnSelectTav);
    MapControl(BN_CLICKED, IDC_DID_LIMIT_CALLS, &CDIDPage::OnLimitCalls);
}

CDIDPage::~CDIDPage() = default;

void CDIDPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DID_NUMBER, m_strDID);
    DDX_Text(pDX, IDC_TAV_SHOWN, m_strTavName);
    DDX_Check(pDX, IDC_DID_LIMIT_CALLS, m_bIsMaxDID);
    DDX_Text(pDX, IDC_DID_MAX_CALLS, m_strMaxDID);
    // A limit beyond 32 bits is refused here, before the key is tested, rather than stored wrapped.
    LONG nLimit = 0;
    if (pDX->m_bSaveAndValidate && !LimitFromText(m_strMaxDID, nLimit)) {
        AfxMessageBox(LoadResString(IDS_DDX_PARSE_INT), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

BOOL CDIDPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strDID = m_pRecord->m_strDID;
    m_nTavID = m_pRecord->m_nTavID;
    m_strTavName = ActiveTavName(m_nTavID);
    m_bIsMaxDID = m_pRecord->m_bIsMaxDID;
    m_strMaxDID.Format(u"%ld", m_pRecord->m_nMaxDID);
    if (CWnd* pLimit = GetDlgItem(IDC_DID_MAX_CALLS))
        pLimit->EnableWindow(m_bIsMaxDID);
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CDIDPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strDID = m_strDID;
        m_pRecord->m_nTavID = m_nTavID;
        m_pRecord->m_bIsMaxDID = m_bIsMaxDID != FALSE;
        LONG nLimit = 0;
        LimitFromText(m_strMaxDID, nLimit);
        m_pRecord->m_nMaxDID = nLimit;
    };
    if (!StoreRecordPage(*m_pRecord, m_strDID, m_bModified, writeBack, &CMerivaneApp::ApplyDIDObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CDIDPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CDIDPage::OnSelectTav()
{
    UpdateData(TRUE);
    if (!ChooseTav(this, m_nTavID, m_strTavName))
        return;
    SetDlgItemText(IDC_TAV_SHOWN, m_strTavName);
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CDIDPage::OnLimitCalls()
{
    UpdateData(TRUE);
    if (CWnd* pLimit = GetDlgItem(IDC_DID_MAX_CALLS))
        pLimit->EnableWindow(m_bIsMaxDID);
    SetModified(TRUE);
    m_bModified = TRUE;
}

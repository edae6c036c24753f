/*
 * Adds a DID's call limit to the shared record page. LoadMore fills the check box and the limit
 * text from the record, DoDataExchange refuses limit text that LimitFromText rejects, and
 * WriteMore copies both back to the record.
 */
#include "app/DIDPage.h"

#include "app/PageResource.h"
#include "app/records/LimitText.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "res/StringTable.h"

CDIDPage::CDIDPage()
    : m_strMaxDID(u"0")
{
    MapControl(EN_CHANGE, IDC_DID_MAX_CALLS, &CDIDPage::OnChange);
    MapControl(BN_CLICKED, IDC_DID_LIMIT_CALLS, &CDIDPage::OnLimitCalls);
}

CDIDPage::~CDIDPage() = default;

void CDIDPage::DoDataExchange(CDataExchange* pDX)
{
    CRecordPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DID_LIMIT_CALLS, m_bIsMaxDID);
    DDX_Text(pDX, IDC_DID_MAX_CALLS, m_strMaxDID);
    // A limit beyond 32 bits is refused here, before the key is tested, rather than stored wrapped.
    LONG nLimit = 0;
    // This check runs only when saving: text that does not parse shows the parse message, and Fail
    // keeps the page open.
    if (pDX->m_bSaveAndValidate && !LimitFromText(m_strMaxDID, nLimit)) {
        AfxMessageBox(LoadResString(IDS_DDX_PARSE_INT), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void CDIDPage::LoadMore(const CDIDObject& record)
{
    m_bIsMaxDID = record.m_bIsMaxDID;
    m_strMaxDID.Format(u"%ld", record.m_nMaxDID);
    if (CWnd* pLimit = GetDlgItem(IDC_DID_MAX_CALLS))
        pLimit->EnableWindow(m_bIsMaxDID);
}

void CDIDPage::WriteMore(CDIDObject& record)
{
    record.m_bIsMaxDID = m_bIsMaxDID != FALSE;
    LONG nLimit = 0;
    LimitFromText(m_strMaxDID, nLimit);
    record.m_nMaxDID = nLimit;
}

void CDIDPage::OnLimitCalls()
{
    // The check box is read first so that the limit edit follows its new state before the page is
    // marked modified.
    UpdateData(TRUE);
    if (CWnd* pLimit = GetDlgItem(IDC_DID_MAX_CALLS))
        pLimit->EnableWindow(m_bIsMaxDID);
    OnChange();
}

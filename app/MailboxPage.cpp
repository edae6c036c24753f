/*
 * Edits one mailbox record as a property page. OnSetActive copies the record's name, password and
 * Tav id into the page's members, looks up the Tav's display name and pushes everything to the
 * controls. Edit notifications and a Tav choice mark the page modified. OnApply reads the controls
 * back and hands StoreRecordPage a write-back of the three fields together with the application's
 * mailbox apply function. m_pRecord must be set before the page is activated; without it,
 * activation fails.
 */
#include "app/MailboxPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CMailboxPage::CMailboxPage()
    : CPropertyPage(IDD_MAILBOX_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_RECORD_NAME, &CMailboxPage::OnChange);
    MapControl(EN_CHANGE, IDC_RECORD_PASSWORD, &CMailboxPage::OnChange);
    MapControl(BN_CLICKED, IDC_SELECT_TAV, &CMailboxPage::OnSelectTav);
}

CMailboxPage::~CMailboxPage() = default;

void CMailboxPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RECORD_NAME, m_strName);
    DDX_Text(pDX, IDC_RECORD_PASSWORD, m_strPassword);
    // The Tav name is exchanged only for display: OnApply writes back the id, never this text.
    DDX_Text(pDX, IDC_TAV_SHOWN, m_strTavName);
}

BOOL CMailboxPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strName = m_pRecord->m_strName;
    m_strPassword = m_pRecord->m_strPassword;
    m_nTavID = m_pRecord->m_nTavID;
    m_strTavName = ActiveTavName(m_nTavID);
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CMailboxPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strName = m_strName;
        m_pRecord->m_strPassword = m_strPassword;
        m_pRecord->m_nTavID = m_nTavID;
    };
    if (!StoreRecordPage(*m_pRecord, m_strName, m_bModified, writeBack, &CMerivaneApp::ApplyMailboxObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CMailboxPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CMailboxPage::OnSelectTav()
{
    // Pulls the typed name and password into the members before the dialog runs.
    UpdateData(TRUE);
    // When no Tav is chosen, the page and its modified state stay as they were.
    if (!ChooseTav(this, m_nTavID, m_strTavName))
        return;
    SetDlgItemText(IDC_TAV_SHOWN, m_strTavName);
    SetModified(TRUE);
    m_bModified = TRUE;
}

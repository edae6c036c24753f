/*
 * Edits a web contact's subject and Tav on a copy of the record. OnSetActive fills the members
 * from the copy and then clears the modified flag. The subject edit's change notification and a
 * new Tav choice set that flag again. OnApply reads the controls and passes the members to
 * StoreRecordPage, with a write-back lambda and the application's web-box apply method. Activation
 * fails while no record copy is set.
 */
#include "app/WebBoxPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CWebBoxPage::CWebBoxPage()
    : CPropertyPage(IDD_WEB_BOX_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_WEB_BOX_SUBJECT, &CWebBoxPage::OnChange);
    MapControl(BN_CLICKED, IDC_SELECT_TAV, &CWebBoxPage::OnSelectTav);
}

CWebBoxPage::~CWebBoxPage() = default;

void CWebBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WEB_BOX_SUBJECT, m_strSubject);
    DDX_Text(pDX, IDC_TAV_SHOWN, m_strTavName);
}

BOOL CWebBoxPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strSubject = m_pRecord->m_strSubject;
    m_nTavID = m_pRecord->m_nTavID;
    m_strTavName = ActiveTavName(m_nTavID);
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CWebBoxPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // The members reach the record only through this lambda, which StoreRecordPage receives
    // together with the subject and the modified flag.
    auto writeBack = [this] {
        m_pRecord->m_strSubject = m_strSubject;
        m_pRecord->m_nTavID = m_nTavID;
    };
    // A false result returns FALSE before the base apply runs, so the page does not count as
    // applied.
    if (!StoreRecordPage(*m_pRecord, m_strSubject, m_bModified, writeBack, &CMerivaneApp::ApplyWebBoxObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CWebBoxPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CWebBoxPage::OnSelectTav()
{
    // Reads what is typed into the members first; the chooser gets the current id and changes id
    // and name only when it returns true.
    UpdateData(TRUE);
    if (!ChooseTav(this, m_nTavID, m_strTavName))
        return;
    // Only the name control is written, and it raises no mapped notification, so the page is
    // marked modified by hand.
    SetDlgItemText(IDC_TAV_SHOWN, m_strTavName);
    SetModified(TRUE);
    m_bModified = TRUE;
}

/*
 * Edits an internal number and its Tav on a record copy that the sheet's caller owns. The Tav is
 * kept as the id m_nTavID and shown by name, OnSelectTav picks another one, and OnApply stores the
 * number and the id through StoreRecordPage with the number as key.
 */
#include "app/IntNrPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CIntNrPage::CIntNrPage()
    : CPropertyPage(IDD_INT_NR_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_INT_NR_NUMBER, &CIntNrPage::OnChange);
    MapControl(BN_CLICKED, IDC_SELECT_TAV, &CIntNrPage::OnSelectTav);
}

CIntNrPage::~CIntNrPage() = default;

void CIntNrPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INT_NR_NUMBER, m_strNumber);
    // Only the name is exchanged. The id lives in m_nTavID, so reading the controls never changes
    // the Tav.
    DDX_Text(pDX, IDC_TAV_SHOWN, m_strTavName);
}

BOOL CIntNrPage::OnSetActive()
{
    if (!m_pRecord)
        return FALSE;
    m_strNumber = m_pRecord->m_strNumber;
    m_nTavID = m_pRecord->m_nTavID;
    m_strTavName = ActiveTavName(m_nTavID);
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CIntNrPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strNumber = m_strNumber;
        m_pRecord->m_nTavID = m_nTavID;
    };
    if (!StoreRecordPage(*m_pRecord, m_strNumber, m_bModified, writeBack, &CMerivaneApp::ApplyIntNrObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CIntNrPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CIntNrPage::OnSelectTav()
{
    // The controls are read first. When ChooseTav returns false, the Tav and the modified flag
    // stay as they were.
    UpdateData(TRUE);
    if (!ChooseTav(this, m_nTavID, m_strTavName))
        return;
    // No change notification is mapped for the name control, so the page is marked modified here.
    SetDlgItemText(IDC_TAV_SHOWN, m_strTavName);
    SetModified(TRUE);
    m_bModified = TRUE;
}

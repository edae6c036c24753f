/*
 * Edits an external number length's prefix and its minimum and maximum length on a record copy
 * that the sheet's caller owns. OnSetActive copies the record into the page's fields. OnApply
 * reads the controls back and hands the copy to StoreRecordPage with the prefix as key. Any edit
 * marks the page modified.
 */
#include "app/ExtLengthPage.h"

#include "app/PageResource.h"
#include "app/RecordPageSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

CExtLengthPage::CExtLengthPage()
    : CPropertyPage(IDD_EXT_LENGTH_PAGE, IDS_PAGE_GENERAL)
{
    MapControl(EN_CHANGE, IDC_EXT_LENGTH_PREFIX, &CExtLengthPage::OnChange);
    MapControl(EN_CHANGE, IDC_EXT_LENGTH_MIN, &CExtLengthPage::OnChange);
    MapControl(EN_CHANGE, IDC_EXT_LENGTH_MAX, &CExtLengthPage::OnChange);
}

CExtLengthPage::~CExtLengthPage() = default;

void CExtLengthPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXT_LENGTH_PREFIX, m_strPrefix);
    DDX_Text(pDX, IDC_EXT_LENGTH_MIN, m_nMinLength);
    DDX_Text(pDX, IDC_EXT_LENGTH_MAX, m_nMaxLength);
}

BOOL CExtLengthPage::OnSetActive()
{
    // Without a record the page refuses to become active.
    if (!m_pRecord)
        return FALSE;
    m_strPrefix = m_pRecord->m_strPrefix;
    m_nMinLength = m_pRecord->m_nMinLength;
    m_nMaxLength = m_pRecord->m_nMaxLength;
    UpdateData(FALSE);
    // Filling the edits raised their change notifications: an untouched page is not modified.
    m_bModified = FALSE;
    return CPropertyPage::OnSetActive();
}

BOOL CExtLengthPage::OnApply()
{
    // A failed exchange, such as a length that is not a number, returns FALSE before the record is
    // touched.
    if (!UpdateData(TRUE))
        return FALSE;
    auto writeBack = [this] {
        m_pRecord->m_strPrefix = m_strPrefix;
        m_pRecord->m_nMinLength = m_nMinLength;
        m_pRecord->m_nMaxLength = m_nMaxLength;
    };
    if (!StoreRecordPage(*m_pRecord, m_strPrefix, m_bModified, writeBack, &CMerivaneApp::ApplyExtLengthObject))
        return FALSE;
    return CPropertyPage::OnApply();
}

void CExtLengthPage::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

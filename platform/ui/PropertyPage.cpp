/*
 * Implements the page side of the sheet's protocol: the base handlers accept every activation,
 * apply and cancel, and the page keeps its link to the sheet and its modified flag in step with
 * it.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"
#include "res/StringTable.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate)
    , m_nIDCaption(nIDCaption)
{
}

CPropertyPage::CPropertyPage(const CDialogTemplate& dlgTemplate, UINT nIDCaption)
    : CDialog(dlgTemplate)
    , m_nIDCaption(nIDCaption)
{
}

CPropertyPage::~CPropertyPage()
{
    // Unlinks the page from a sheet that still lists it, so the sheet drops its window, entry and
    // tab.
    if (m_pSheet)
        m_pSheet->RemovePage(this);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation skips the exchange because OnInitDialog already filled the controls;
    // PlacePage sets the flag again whenever it creates the window.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK() { }

void CPropertyPage::OnCancel() { }

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bChanged = bChanged ? TRUE : FALSE;
    if (m_pSheet)
        m_pSheet->OnPageModified();
}

CString CPropertyPage::GetCaption() const
{
    // A caption ID of 0 falls back to the template's caption.
    return m_nIDCaption ? LoadResString(m_nIDCaption) : GetDialogTemplate().m_strCaption;
}

/*
 * Binds the paste count to m_nCount and rejects values outside 1 to 1000000.
 */
#include "app/NumPasteDlg.h"

#include "platform/ui/DataExchange.h"

CNumPasteDlg::CNumPasteDlg(CWnd* pParent)
    : CDialog(IDD_NUM_PASTE, pParent)
{
}

void CNumPasteDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUM_PASTE_COUNT, m_nCount);
    DDV_MinMaxLong(pDX, m_nCount, 1, 1000000);
}

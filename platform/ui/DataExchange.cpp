#include "platform/ui/DataExchange.h"

#include "platform/ui/DataExchangeFailure.h"
#include "platform/ui/Wnd.h"

void CDataExchange::Fail()
{
    throw CDataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

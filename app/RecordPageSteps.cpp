#include "app/RecordPageSteps.h"

#include "app/SelectDlg.h"
#include "app/records/OverviewCellText.h"
#include "store/TavObject.h"

CString ActiveTavName(LONG nTavID)
{
    return ActiveNameOf<CTavObject>(nTavID);
}

bool ChooseTav(CWnd* pParent, LONG& nTavID, CString& strTavName)
{
    CSelectDlg dlg(nTavID, SELECT_TAV, TRUE, pParent);
    if (dlg.DoModal() != IDOK || dlg.m_nSelectedID == nTavID)
        return false;
    nTavID = dlg.m_nSelectedID;
    // A Tav deleted while the dialog was open is still cached: its name shows.
    strTavName = NameOf<CTavObject>(nTavID);
    return true;
}

#include "app/RecordPageSteps.h"

#include "app/records/OverviewCellText.h"
#include "store/TavObject.h"

CString ActiveTavName(LONG nTavID)
{
    return ActiveNameOf<CTavObject>(nTavID);
}

bool ChooseTav(CWnd*, LONG&, CString&)
{
    return false;
}

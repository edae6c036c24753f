/*
 * Marks the page changed, both in the sheet and in m_bModified.
 */
#include "app/records/RecordPageBase.h"

void CRecordPageBase::OnChange()
{
    SetModified(TRUE);
    m_bModified = TRUE;
}

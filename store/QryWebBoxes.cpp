/*
 * Binds the [WebBoxes] table to CQryWebBoxes; [TAVID] is bound as a plain column here, while
 * [WebBoxID] is the key the filter uses.
 */
#include "store/QryWebBoxes.h"

CQryWebBoxes::CQryWebBoxes(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // Matches the four RFX calls below, so a new column needs both.
    m_nFields = 4;
    m_nDefaultType = dynaset;
}

BOOL CQryWebBoxes::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[WebBoxID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryWebBoxes::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryWebBoxes::GetDefaultSQL()
{
    return u"[WebBoxes]";
}

void CQryWebBoxes::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[WebBoxID]", m_nWebBoxID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[Subject]", m_strSubject, 50);
    RFX_Long(pFX, u"[TAVID]", m_nTAVID);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

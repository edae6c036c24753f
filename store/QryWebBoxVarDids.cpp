/*
 * Binds the [WebBoxVarDIDs] table to CQryWebBoxVarDids in the same pattern as the other
 * recordsets: a fixed column count, a dynaset cursor and a key filter on [ID].
 */
#include "store/QryWebBoxVarDids.h"

CQryWebBoxVarDids::CQryWebBoxVarDids(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // Matches the four RFX calls in DoFieldExchange.
    m_nFields = 4;
    m_nDefaultType = dynaset;
}

BOOL CQryWebBoxVarDids::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[ID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryWebBoxVarDids::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryWebBoxVarDids::GetDefaultSQL()
{
    return u"[WebBoxVarDIDs]";
}

void CQryWebBoxVarDids::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[ID]", m_nID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[ExternalDID]", m_strExternalDID, 50);
    RFX_Text(pFX, u"[InternalDID]", m_strInternalDID, 50);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

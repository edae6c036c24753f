/*
 * Exchanges the six columns of [LocationRestrictions] with members in a dynaset recordset. Its key
 * [RestrictionID] is numbered by the database. SetFilterID narrows the set to one restriction and
 * requeries only when the set is open.
 */
#include "store/QryLocationRestrictions.h"

CQryLocationRestrictions::CQryLocationRestrictions(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the six RFX calls below.
    m_nFields = 6;
    m_nDefaultType = dynaset;
}

BOOL CQryLocationRestrictions::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[RestrictionID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryLocationRestrictions::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryLocationRestrictions::GetDefaultSQL()
{
    return u"[LocationRestrictions]";
}

void CQryLocationRestrictions::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[RestrictionID]", m_nRestrictionID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[RestrictionName]", m_strRestrictionName, 50);
    // The three call-kind flags are exchanged as separate BOOL columns.
    RFX_Bool(pFX, u"[InternalCalls]", m_bInternalCalls);
    RFX_Bool(pFX, u"[ExternalCalls]", m_bExternalCalls);
    RFX_Bool(pFX, u"[InternationalCalls]", m_bInternationalCalls);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

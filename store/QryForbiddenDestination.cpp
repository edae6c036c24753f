/*
 * Exchanges the five columns of [ForbiddenDestinations] with members in a dynaset recordset. Its
 * own key is [ID], but SetFilterID filters on [RestrictionID], so a filtered set holds every
 * destination of one restriction.
 */
#include "store/QryForbiddenDestination.h"

CQryForbiddenDestination::CQryForbiddenDestination(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the five RFX calls below.
    m_nFields = 5;
    m_nDefaultType = dynaset;
}

BOOL CQryForbiddenDestination::SetFilterID(LONG nID)
{
    // [RestrictionID] is not the key, so the filter can match many rows.
    SetKeyFilter(u"[RestrictionID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryForbiddenDestination::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryForbiddenDestination::GetDefaultSQL()
{
    return u"[ForbiddenDestinations]";
}

void CQryForbiddenDestination::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[ID]", m_nID, FX_KEY | FX_IDENTITY);
    RFX_Long(pFX, u"[RestrictionID]", m_nRestrictionID);
    RFX_Text(pFX, u"[Destination]", m_strDestination, 50);
    RFX_Text(pFX, u"[Description]", m_strDescription, 50);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

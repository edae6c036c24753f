/*
 * Exchanges the three columns of [InternalNumbers] with members in a dynaset recordset. Its key
 * [InternalNumberID] is numbered by the database, and SetFilterID narrows the set to one such key.
 */
#include "store/QryInternalNumbers.h"

CQryInternalNumbers::CQryInternalNumbers(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the three RFX calls below.
    m_nFields = 3;
    m_nDefaultType = dynaset;
}

BOOL CQryInternalNumbers::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[InternalNumberID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryInternalNumbers::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryInternalNumbers::GetDefaultSQL()
{
    return u"[InternalNumbers]";
}

void CQryInternalNumbers::DoFieldExchange(CFieldExchange* pFX)
{
    // Because of FX_IDENTITY, the database numbers this key.
    RFX_Long(pFX, u"[InternalNumberID]", m_nInternalNumberID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[InternalNumber]", m_strInternalNumber, 50);
    RFX_Long(pFX, u"[TAVID]", m_nTAVID);
}

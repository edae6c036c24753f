/*
 * Binds the five columns of [DIDs] to members for a dynaset recordset. [ID] is the key the
 * database numbers, and SetFilterID narrows the set to one such key.
 */
#include "store/QryDIDs.h"

CQryDIDs::CQryDIDs(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must equal the number of RFX calls in DoFieldExchange, which is five.
    m_nFields = 5;
    m_nDefaultType = dynaset;
}

BOOL CQryDIDs::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[ID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryDIDs::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryDIDs::GetDefaultSQL()
{
    return u"[DIDs]";
}

void CQryDIDs::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[ID]", m_nID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[DID]", m_strDID, 50);
    RFX_Long(pFX, u"[TAVID]", m_nTAVID);
    RFX_Bool(pFX, u"[IsMaxDID]", m_bIsMaxDID);
    RFX_Long(pFX, u"[MaxDID]", m_nMaxDID);
}

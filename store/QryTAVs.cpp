/*
 * Connects the [TAVs] table to CQryTAVs: the constructor fixes the column count and cursor type,
 * the two defaults give the data source and the table, and DoFieldExchange moves each column to or
 * from its member.
 */
#include "store/QryTAVs.h"

CQryTAVs::CQryTAVs(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // Equals the nine RFX calls below, so change both together.
    m_nFields = 9;
    m_nDefaultType = dynaset;
}

BOOL CQryTAVs::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[TAVID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryTAVs::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryTAVs::GetDefaultSQL()
{
    return u"[TAVs]";
}

void CQryTAVs::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[TAVID]", m_nTAVID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[TAVName]", m_strTAVName, 50);
    RFX_Text(pFX, u"[Description]", m_strDescription, 50);
    RFX_Text(pFX, u"[DSN]", m_strDSN, 255);
    RFX_Text(pFX, u"[IPAddress]", m_strIPAddress, 50);
    RFX_Long(pFX, u"[MaxLoggedIn]", m_nMaxLoggedIn);
    RFX_Long(pFX, u"[ApplicationID]", m_nApplicationID);
    RFX_Long(pFX, u"[LCRTable]", m_nLCRTable);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

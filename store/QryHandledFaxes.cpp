/*
 * Exchanges the ten columns of [HandledFaxes] with members in a dynaset recordset. No column is
 * flagged as a key, and the class has no SetFilterID, so a row cannot be narrowed by key here.
 */
#include "store/QryHandledFaxes.h"

CQryHandledFaxes::CQryHandledFaxes(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the ten RFX calls below.
    m_nFields = 10;
    m_nDefaultType = dynaset;
}

CString CQryHandledFaxes::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryHandledFaxes::GetDefaultSQL()
{
    return u"[HandledFaxes]";
}

void CQryHandledFaxes::DoFieldExchange(CFieldExchange* pFX)
{
    // None of the exchanged columns carries FX_KEY or FX_IDENTITY.
    RFX_Long(pFX, u"[CallID]", m_nCallID);
    RFX_Long(pFX, u"[TAVID]", m_nTAVID);
    RFX_Long(pFX, u"[InboundNumberID]", m_nInboundNumberID);
    RFX_Text(pFX, u"[FaxFileName]", m_strFaxFileName, 0);
    RFX_Text(pFX, u"[CLI]", m_strCLI, 0);
    RFX_Text(pFX, u"[DID]", m_strDID, 0);
    RFX_Long(pFX, u"[Priority]", m_nPriority);
    RFX_Text(pFX, u"[SkillMinimum]", m_strSkillMinimum, 0);
    RFX_Text(pFX, u"[SkillWeight]", m_strSkillWeight, 0);
    RFX_Date(pFX, u"[TimeStamp]", m_dtTimeStamp);
}

/*
 * Exchanges the five columns of [GeneralSettings] with members in a dynaset recordset, connecting
 * through a different data source name from the other recordsets. The key [ID] is not numbered by
 * the database.
 */
#include "store/QryGeneralSettings.h"

CQryGeneralSettings::CQryGeneralSettings(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    m_nFields = 5;
    m_nDefaultType = dynaset;
}

BOOL CQryGeneralSettings::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[ID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryGeneralSettings::GetDefaultConnect()
{
    // This data source name differs from the other recordsets' connect strings.
    return u"ODBC;DSN=Roz";
}

CString CQryGeneralSettings::GetDefaultSQL()
{
    return u"[GeneralSettings]";
}

void CQryGeneralSettings::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Text(pFX, u"[Description]", m_strDescription, 50);
    // The key is FX_KEY without FX_IDENTITY, so the caller supplies the [ID] value.
    RFX_Long(pFX, u"[ID]", m_nID, FX_KEY);
    RFX_Long(pFX, u"[Value]", m_nValue);
    RFX_Text(pFX, u"[StringValue]", m_strStringValue, 0);
    RFX_Date(pFX, u"[DateTimeValue]", m_dtDateTimeValue);
}

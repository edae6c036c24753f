/*
 * Exchanges the twenty-two columns of [Locations] with members in a dynaset recordset. Its key
 * [LocationID] is numbered by the database, and SetFilterID narrows the set to one location. The
 * exchange order follows the table's column order, so any column added to the table needs a
 * matching RFX call, a member and a new field count.
 */
#include "store/QryLocations.h"

CQryLocations::CQryLocations(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the twenty-two RFX calls in DoFieldExchange, so update it whenever a column
    // is added or removed.
    m_nFields = 22;
    m_nDefaultType = dynaset;
}

BOOL CQryLocations::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[LocationID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryLocations::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryLocations::GetDefaultSQL()
{
    return u"[Locations]";
}

void CQryLocations::DoFieldExchange(CFieldExchange* pFX)
{
    // Because of FX_IDENTITY, the database numbers this key, and no other column here is flagged.
    RFX_Long(pFX, u"[LocationID]", m_nLocationID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[LocationName]", m_strLocationName, 50);
    RFX_Text(pFX, u"[ComputerName]", m_strComputerName, 50);
    RFX_Text(pFX, u"[Description]", m_strDescription, 50);
    RFX_Long(pFX, u"[LocationType]", m_nLocationType);
    RFX_Text(pFX, u"[Number]", m_strNumber, 50);
    RFX_Long(pFX, u"[RestrictionsID]", m_nRestrictionsID);
    RFX_Text(pFX, u"[TAVs]", m_strTAVs, 50);
    RFX_Long(pFX, u"[NumberOfRings]", m_nNumberOfRings);
    // [CLI] is exchanged with a maximum length of 20, unlike the other text columns, which use 50.
    RFX_Text(pFX, u"[CLI]", m_strCLI, 20);
    RFX_Long(pFX, u"[TAVIDToStoreStats]", m_nTAVIDToStoreStats);
    RFX_Bool(pFX, u"[Record]", m_bRecord);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
    RFX_Bool(pFX, u"[CatiSoftPhone]", m_bCatiSoftPhone);
    RFX_Bool(pFX, u"[SupervisorSoftPhone]", m_bSupervisorSoftPhone);
    RFX_Long(pFX, u"[BusyOnCalls]", m_nBusyOnCalls);
    RFX_Bool(pFX, u"[CatiUse]", m_bCatiUse);
    RFX_Bool(pFX, u"[SupervisorUse]", m_bSupervisorUse);
    RFX_Text(pFX, u"[TAVIDs]", m_strTAVIDs, 50);
    RFX_Bool(pFX, u"[CatiDialsQuorvex]", m_bCatiDialsQuorvex);
    RFX_Bool(pFX, u"[SupervisorDialsQuorvex]", m_bSupervisorDialsQuorvex);
    RFX_Long(pFX, u"[ExternalDiallerID]", m_nExternalDiallerID);
}

/*
 * Exchanges the eight columns of [ExternalDiallers] with members in a dynaset recordset whose key
 * [ID] is numbered by the database. SetFilterID narrows the set to one row, requerying only when
 * the set is open.
 */
#include "store/QryExternalDiallers.h"

CQryExternalDiallers::CQryExternalDiallers(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the eight RFX calls in DoFieldExchange.
    m_nFields = 8;
    m_nDefaultType = dynaset;
}

BOOL CQryExternalDiallers::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[ID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryExternalDiallers::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryExternalDiallers::GetDefaultSQL()
{
    return u"[ExternalDiallers]";
}

void CQryExternalDiallers::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[ID]", m_nID, FX_KEY | FX_IDENTITY);
    // The text columns are exchanged with a maximum length of 50.
    RFX_Text(pFX, u"[Name]", m_strName, 50);
    RFX_Text(pFX, u"[Server]", m_strServer, 50);
    RFX_Long(pFX, u"[Port]", m_nPort);
    RFX_Text(pFX, u"[Tenant]", m_strTenant, 50);
    RFX_Text(pFX, u"[User]", m_strUser, 50);
    RFX_Text(pFX, u"[Password]", m_strPassword, 50);
    RFX_Bool(pFX, u"[Deleted]", m_bDeleted);
}

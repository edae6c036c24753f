/*
 * Exchanges the four columns of [ExternalNumberLength] with members in a dynaset recordset. Its
 * key, numbered by the database, is [ExtNrLengthID] rather than [ID], and SetFilterID filters on
 * that column.
 */
#include "store/QryExternalNumberLength.h"

CQryExternalNumberLength::CQryExternalNumberLength(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the four RFX calls below.
    m_nFields = 4;
    m_nDefaultType = dynaset;
}

BOOL CQryExternalNumberLength::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[ExtNrLengthID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryExternalNumberLength::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryExternalNumberLength::GetDefaultSQL()
{
    return u"[ExternalNumberLength]";
}

void CQryExternalNumberLength::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Long(pFX, u"[ExtNrLengthID]", m_nExtNrLengthID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[FirstDigits]", m_strFirstDigits, 50);
    // The minimum and maximum lengths are plain numbers, and no check ties the two together here.
    RFX_Long(pFX, u"[ExtensionMinLength]", m_nExtensionMinLength);
    RFX_Long(pFX, u"[ExtensionMaxLength]", m_nExtensionMaxLength);
}

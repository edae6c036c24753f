/*
 * Exchanges the three columns of [HandledEMails] with members in a dynaset recordset. Its key is
 * the text column [EMailID], which SetFilterID filters on.
 */
#include "store/QryHandledEMails.h"

CQryHandledEMails::CQryHandledEMails(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the three RFX calls below.
    m_nFields = 3;
    m_nDefaultType = dynaset;
}

BOOL CQryHandledEMails::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[EMailID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryHandledEMails::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryHandledEMails::GetDefaultSQL()
{
    return u"[HandledEMails]";
}

void CQryHandledEMails::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Date(pFX, u"[TimeStamp]", m_dtTimeStamp);
    // The key is text of up to 150 characters and is not numbered by the database.
    RFX_Text(pFX, u"[EMailID]", m_strEMailID, 150, FX_KEY);
    RFX_Long(pFX, u"[Status]", m_nStatus);
}

/*
 * Exchanges the four columns of [Mailboxes] with members in a dynaset recordset. Its key
 * [MailboxID] is numbered by the database, and SetFilterID narrows the set to one mailbox.
 */
#include "store/QryMailboxes.h"

CQryMailboxes::CQryMailboxes(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // This must match the four RFX calls below.
    m_nFields = 4;
    m_nDefaultType = dynaset;
}

BOOL CQryMailboxes::SetFilterID(LONG nID)
{
    SetKeyFilter(u"[MailboxID]", nID);
    return IsOpen() ? Requery() : TRUE;
}

CString CQryMailboxes::GetDefaultConnect()
{
    return u"ODBC;DSN=Merivane";
}

CString CQryMailboxes::GetDefaultSQL()
{
    return u"[Mailboxes]";
}

void CQryMailboxes::DoFieldExchange(CFieldExchange* pFX)
{
    // Because of FX_IDENTITY, the database numbers this key.
    RFX_Long(pFX, u"[MailboxID]", m_nMailboxID, FX_KEY | FX_IDENTITY);
    RFX_Text(pFX, u"[MailboxName]", m_strMailboxName, 50);
    RFX_Text(pFX, u"[MBPassword]", m_strMBPassword, 50);
    RFX_Long(pFX, u"[TAVID]", m_nTAVID);
}

// CQryMailboxes: the recordset of the table [Mailboxes], the mailboxes (CMailboxObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryMailboxes : public CRecordset {
public:
    explicit CQryMailboxes(CDatabase* pDatabase);

    // Filters on [MailboxID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nMailboxID = 0;
    CString m_strMailboxName;
    CString m_strMBPassword;
    LONG m_nTAVID = 0;
};

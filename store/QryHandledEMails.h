// CQryHandledEMails: the recordset of the table [HandledEMails], the handled e-mails; no operation of the program opens
// it. Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryHandledEMails : public CRecordset {
public:
    explicit CQryHandledEMails(CDatabase* pDatabase);

    // Filters on [EMailID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    DBTIMESTAMP m_dtTimeStamp;
    CString m_strEMailID;
    LONG m_nStatus = 0;
};

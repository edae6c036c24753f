// CQryDIDs: the recordset of the table [DIDs], the inbound numbers (CDIDObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryDIDs : public CRecordset {
public:
    explicit CQryDIDs(CDatabase* pDatabase);

    // Filters on [ID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nID = 0;
    CString m_strDID;
    LONG m_nTAVID = 0;
    BOOL m_bIsMaxDID = FALSE;
    LONG m_nMaxDID = 0;
};

// CQryTAVs: the recordset of the table [TAVs], the Tav installations (CTavObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryTAVs : public CRecordset {
public:
    explicit CQryTAVs(CDatabase* pDatabase);

    // Filters on [TAVID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nTAVID = 0;
    CString m_strTAVName;
    CString m_strDescription;
    CString m_strDSN;
    CString m_strIPAddress;
    LONG m_nMaxLoggedIn = 0;
    LONG m_nApplicationID = 0;
    LONG m_nLCRTable = 0;
    BOOL m_bDeleted = FALSE;
};

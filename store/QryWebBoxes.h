// CQryWebBoxes: the recordset of the table [WebBoxes], the web contacts (CWebBoxObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryWebBoxes : public CRecordset {
public:
    explicit CQryWebBoxes(CDatabase* pDatabase);

    // Filters on [WebBoxID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nWebBoxID = 0;
    CString m_strSubject;
    LONG m_nTAVID = 0;
    BOOL m_bDeleted = FALSE;
};

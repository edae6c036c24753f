// CQryWebBoxVarDids: the recordset of the table [WebBoxVarDIDs], the web contact variable DIDs (CWebBoxVarDidObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryWebBoxVarDids : public CRecordset {
public:
    explicit CQryWebBoxVarDids(CDatabase* pDatabase);

    // Filters on [ID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nID = 0;
    CString m_strExternalDID;
    CString m_strInternalDID;
    BOOL m_bDeleted = FALSE;
};

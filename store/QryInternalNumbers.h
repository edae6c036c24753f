// CQryInternalNumbers: the recordset of the table [InternalNumbers], the internal numbers (CIntNrObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryInternalNumbers : public CRecordset {
public:
    explicit CQryInternalNumbers(CDatabase* pDatabase);

    // Filters on [InternalNumberID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nInternalNumberID = 0;
    CString m_strInternalNumber;
    LONG m_nTAVID = 0;
};

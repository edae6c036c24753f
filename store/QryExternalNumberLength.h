// CQryExternalNumberLength: the recordset of the table [ExternalNumberLength], the external number lengths
// (CExtLengthObject). Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryExternalNumberLength : public CRecordset {
public:
    explicit CQryExternalNumberLength(CDatabase* pDatabase);

    // Filters on [ExtNrLengthID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nExtNrLengthID = 0;
    CString m_strFirstDigits;
    LONG m_nExtensionMinLength = 0;
    LONG m_nExtensionMaxLength = 0;
};

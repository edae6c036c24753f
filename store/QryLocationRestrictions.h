// CQryLocationRestrictions: the recordset of the table [LocationRestrictions], the location restrictions
// (CLocResObject). Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryLocationRestrictions : public CRecordset {
public:
    explicit CQryLocationRestrictions(CDatabase* pDatabase);

    // Filters on [RestrictionID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nRestrictionID = 0;
    CString m_strRestrictionName;
    BOOL m_bInternalCalls = FALSE;
    BOOL m_bExternalCalls = FALSE;
    BOOL m_bInternationalCalls = FALSE;
    BOOL m_bDeleted = FALSE;
};

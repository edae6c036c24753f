// CQryForbiddenDestination: the recordset of the table [ForbiddenDestinations], the forbidden destinations of the
// location restrictions (CForbiddenDestination); the filter is on the owning restriction, not on the row's own key.
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryForbiddenDestination : public CRecordset {
public:
    explicit CQryForbiddenDestination(CDatabase* pDatabase);

    // Filters on [RestrictionID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nID = 0;
    LONG m_nRestrictionID = 0;
    CString m_strDestination;
    CString m_strDescription;
    BOOL m_bDeleted = FALSE;
};

// CQryLocations: the recordset of the table [Locations], the locations (CLocObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryLocations : public CRecordset {
public:
    explicit CQryLocations(CDatabase* pDatabase);

    // Filters on [LocationID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nLocationID = 0;
    CString m_strLocationName;
    CString m_strComputerName;
    CString m_strDescription;
    LONG m_nLocationType = 0;
    CString m_strNumber;
    LONG m_nRestrictionsID = 0;
    CString m_strTAVs;
    LONG m_nNumberOfRings = 0;
    CString m_strCLI;
    LONG m_nTAVIDToStoreStats = 0;
    BOOL m_bRecord = FALSE;
    BOOL m_bDeleted = FALSE;
    BOOL m_bCatiSoftPhone = FALSE;
    BOOL m_bSupervisorSoftPhone = FALSE;
    LONG m_nBusyOnCalls = 0;
    BOOL m_bCatiUse = FALSE;
    BOOL m_bSupervisorUse = FALSE;
    CString m_strTAVIDs;
    BOOL m_bCatiDialsQuorvex = FALSE;
    BOOL m_bSupervisorDialsQuorvex = FALSE;
    LONG m_nExternalDiallerID = 0;
};

// CQryExternalDiallers: the recordset of the table [ExternalDiallers], the external diallers (CExternalDiallerObject).
// Binds the columns in table order; the database layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryExternalDiallers : public CRecordset {
public:
    explicit CQryExternalDiallers(CDatabase* pDatabase);

    // Filters on [ID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nID = 0;
    CString m_strName;
    CString m_strServer;
    LONG m_nPort = 0;
    CString m_strTenant;
    CString m_strUser;
    CString m_strPassword;
    BOOL m_bDeleted = FALSE;
};

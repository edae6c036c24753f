// CQryHandledFaxes: the recordset of the table [HandledFaxes], the handled faxes, a table the schema no longer
// declares; no operation of the program opens it. Binds the columns in table order; the database layer reads and writes
// the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryHandledFaxes : public CRecordset {
public:
    explicit CQryHandledFaxes(CDatabase* pDatabase);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    LONG m_nCallID = 0;
    LONG m_nTAVID = 0;
    LONG m_nInboundNumberID = 0;
    CString m_strFaxFileName;
    CString m_strCLI;
    CString m_strDID;
    LONG m_nPriority = 0;
    CString m_strSkillMinimum;
    CString m_strSkillWeight;
    DBTIMESTAMP m_dtTimeStamp;
};

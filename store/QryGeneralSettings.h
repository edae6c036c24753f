// CQryGeneralSettings: the recordset of the table [GeneralSettings], the general settings (CGeneralSetting); the key is
// the setting's id, written by the save, not numbered by the database. Binds the columns in table order; the database
// layer reads and writes the members directly.
#pragma once

#include "platform/db/Recordset.h"

class CQryGeneralSettings : public CRecordset {
public:
    explicit CQryGeneralSettings(CDatabase* pDatabase);

    // Filters on [ID] = nID (bound as a parameter). An open recordset is read again and the
    // result of that returned; a closed one only keeps the filter for its Open and returns TRUE.
    BOOL SetFilterID(LONG nID);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strDescription;
    LONG m_nID = 0;
    LONG m_nValue = 0;
    CString m_strStringValue;
    COleDateTime m_dtDateTimeValue;
};

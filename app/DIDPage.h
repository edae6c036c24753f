// CDIDPage: the "General" page of a DID: the record page over its number (the key) and its Tav,
// with the optional limit of incoming calls: a check box and the limit, editable while it is
// ticked.
#pragma once

#include "app/records/RecordPage.h"
#include "store/DIDObject.h"

class CDIDPage : public CRecordPage<CDIDObject> {
public:
    CDIDPage();
    ~CDIDPage() override;

    BOOL m_bIsMaxDID = FALSE;
    CString m_strMaxDID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadMore(const CDIDObject& record) override;
    void WriteMore(CDIDObject& record) override;

    void OnLimitCalls();
};

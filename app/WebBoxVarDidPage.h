// CWebBoxVarDidPage: the "General" page of a web contact variable DID: its external DID (the key,
// whatever the case of its letters) and its internal DID.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/WebBoxVarDidObject.h"

class CWebBoxVarDidPage : public CPropertyPage {
public:
    CWebBoxVarDidPage();
    ~CWebBoxVarDidPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CWebBoxVarDidObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strExternalDID;
    CString m_strInternalDID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
};

// CIntNrPage: the "General" page of an internal number: the number (the key) and its Tav, chosen in
// the selection dialog.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/IntNrObject.h"

class CIntNrPage : public CPropertyPage {
public:
    CIntNrPage();
    ~CIntNrPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CIntNrObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strNumber;
    LONG m_nTavID = -1;
    CString m_strTavName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
    void OnSelectTav();
};

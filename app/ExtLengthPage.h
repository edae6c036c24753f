// CExtLengthPage: the "General" page of an external number length: its prefix (the key) and the
// minimum and maximum length of the numbers that start with it.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/ExtLengthObject.h"

class CExtLengthPage : public CPropertyPage {
public:
    CExtLengthPage();
    ~CExtLengthPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CExtLengthObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strPrefix;
    LONG m_nMinLength = 0;
    LONG m_nMaxLength = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
};

// CWebBoxPage: the "General" page of a web contact: its subject (the key, whatever the case of its
// letters) and its Tav, chosen in the selection dialog.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/WebBoxObject.h"

class CWebBoxPage : public CPropertyPage {
public:
    CWebBoxPage();
    ~CWebBoxPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CWebBoxObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strSubject;
    LONG m_nTavID = -1;
    CString m_strTavName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
    void OnSelectTav();
};

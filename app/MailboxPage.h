// CMailboxPage: the "General" page of a mailbox: its name (the key), its password, typed into a
// field that hides it, and its Tav, chosen in the selection dialog.
#pragma once

#include "platform/ui/PropertyPage.h"
#include "store/MailboxObject.h"

class CMailboxPage : public CPropertyPage {
public:
    CMailboxPage();
    ~CMailboxPage() override;

    // The copy the page edits, owned by the sheet's caller; set before the sheet runs.
    CMailboxObject* m_pRecord = nullptr;
    BOOL m_bModified = FALSE;

    CString m_strName;
    CString m_strPassword;
    LONG m_nTavID = -1;
    CString m_strTavName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void OnChange();
    void OnSelectTav();
};

// CRecordPageBase: what every record page shares: the page's own changed flag beside the sheet's
// modified state, both set by a change of the user's.
#pragma once

#include "platform/ui/PropertyPage.h"

class CRecordPageBase : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;

    // Set by every change of the user's; cleared when the page is filled and once it is stored.
    BOOL m_bModified = FALSE;

protected:
    // The user changed the page: the sheet's Apply button and m_bModified.
    void OnChange();
};

// The fixture form dialog 323, with its address field, combo box, list and one label bound to
// members as a page binds them, and the clicks of its check boxes counted.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Static.h"
#include "tests/ui/TestUi.h"

#include <map>

namespace testui {

class CFormDlg : public CDialog {
public:
    CFormDlg()
        : CDialog(FixtureDialog(323))
    {
        for (int nID : { 1006, 1007 })
            MapControl(BN_CLICKED, nID, [this, nID] { ++m_clicks[nID]; });
    }

    CIPAddressCtrl m_address;
    CComboBox m_kind;
    CStatic m_kindLabel;
    CListCtrl m_items;
    std::map<int, int> m_clicks;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1038, m_address);
        DDX_Control(pDX, 1040, m_kind);
        DDX_Control(pDX, 1010, m_kindLabel);
        DDX_Control(pDX, 1004, m_items);
    }
};

} // namespace testui

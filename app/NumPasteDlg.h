// CNumPasteDlg: how many clones a confirmed location paste makes (dialog 332): one number of
// 1 to 1000000; a count outside that range or not a number keeps the dialog open with the data
// exchange's message.
#pragma once

#include "platform/ui/Dialog.h"

constexpr UINT IDD_NUM_PASTE = 332;
constexpr int IDC_NUM_PASTE_COUNT = 1055;

class CNumPasteDlg : public CDialog {
public:
    explicit CNumPasteDlg(CWnd* pParent = nullptr);

    LONG m_nCount = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// CStatusBar: the bar at the bottom of the frame. Its panes are given by SetIndicators: an
// ID_SEPARATOR pane is the message pane (it takes the width left over and shows the frame's
// messages, "Ready" when idle); any other id is an indicator pane showing that id's string
// while its update handler enables it, and nothing while it is disabled (the frame's CAP, NUM
// and SCRL panes show the lock keys this way).
#pragma once

#include "platform/ui/ControlBar.h"

#include <vector>

class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    // Creates the bar as child nID of the frame pParentWnd; FALSE when pParentWnd is no frame.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);
    // Replaces the panes by one a id; FALSE when the bar is not created or an indicator's string
    // is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // The pane of an id, or -1.
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
    // The text the pane shows now (empty for a disabled indicator).
    CString GetPaneText(int nIndex) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    struct Pane {
        UINT nID = 0;
        CString strText;
        bool bEnabled = true;
    };
    void ShowPane(int nIndex);

    std::vector<Pane> m_panes;
    std::vector<class QLabel*> m_labels;
};

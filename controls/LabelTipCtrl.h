// CLabelTipCtrl: the label tip of a list: a tip window without a drop shadow that lets the mouse
// through and shows a cut-off cell's whole text exactly over the cell, in the list's font.
#pragma once

#include "platform/ui/ToolTipCtrl.h"

class CListBase;

class CLabelTipCtrl : public CToolTipCtrl {
public:
    explicit CLabelTipCtrl(CListBase* pOwner);
    ~CLabelTipCtrl() override;

    // Creates the tip for the list window: the shadow-less class, the list's font, no delays.
    BOOL Create(CWnd* pList);

    const CString& GetClassName() const { return m_strClassName; }
    int GetRaise() const { return m_nRaise; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnWindowPosChanging(WINDOWPOS* pPos);

    CString m_strClassName;
    bool m_bRegistered = false;
    RECT m_rcMargin;
    int m_nRaise = 0;
    CListBase* m_pOwner;
    bool m_bWideMargins = false;
    POINT m_ptLast { -1, -1 };
    bool m_bTrackingLeave = false;
    bool m_bUpdated = false;
    int m_nShownItem = -1;
    int m_nShownSubItem = -1;
};

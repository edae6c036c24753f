// CMDIFrameWnd: the main frame of a multiple-document program: a frame whose client area is an
// MDI client (GetMDIClient) holding the document frames (CMDIChildWnd). The active child follows
// the MDI area's activation; commands go to the active child's view and the child first, then
// to this frame and the application, and the active child's accelerator table is tried before
// the frame's own. With FWS_ADDTOTITLE the title shows the active document ("Merivane - TAV",
// "Merivane - [TAV]" while the child is maximised). It answers the Window menu's Cascade and
// Tile commands itself.
//
// The platform's MDI keys, tried after the active child's and the frame's accelerators:
// Ctrl+F6 and Ctrl+Tab activate the next child, Ctrl+Shift+F6 and Ctrl+Shift+Tab the previous
// one, Ctrl+F4 closes the active child as its close button does (WM_CLOSE). The menu that holds
// the Window commands (Cascade, Tile) lists the open children after its own items, behind a
// separator, in the order they were opened: "&1 <caption>", "&2 <caption>" ..., the active one
// ticked; choosing one activates it (commands AFX_IDM_FIRST_MDICHILD + n).
#pragma once

#include "platform/ui/FrameWnd.h"

#include <memory>
#include <vector>

class CMDIChildWnd;
class CMDIClientWnd;
class QMenu;

// The commands of the Window menu's list of children: the first child, the second ...
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The MDI client (null before the frame is created); WM_MDITILE and WM_MDICASCADE go here.
    CMDIClientWnd* GetMDIClient() const { return m_pMDIClient.get(); }
    void MDICascade();
    void MDITile(int nType);
    // The active child frame (null: none); *pbMaximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    // Activates the next (the previous) child of the MDI area, in the order they were opened.
    void MDINext();
    void MDIPrev();
    // The children the Window menu lists, in that order (shown ones only).
    std::vector<CMDIChildWnd*> GetMDIChildren() const;

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // This frame's own part of the routing: its map, then the application.
    BOOL RouteOwnCommand(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The active child's keys, the frame's accelerators, then the MDI keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // A child frame is being destroyed: it is no longer the active one; the child active before
    // it becomes active.
    void OnChildDestroyed(CMDIChildWnd* pChild);

protected:
    BOOL OnCreateClient(CCreateContext* pContext) override;

private:
    void OnMDIActivate(class QMdiSubWindow* window);
    // Ctrl+F6, Ctrl+Tab (with Shift: backwards) and Ctrl+F4; TRUE when the key was one of them.
    BOOL TranslateMDIKeys(const MSG* pMsg);
    // The Window menu's list of children, made anew before the menu opens.
    void UpdateWindowList(QMenu* menu);

    std::unique_ptr<CMDIClientWnd> m_pMDIClient;
    CMDIChildWnd* m_pActiveChild = nullptr;
};

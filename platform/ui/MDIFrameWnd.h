// CMDIFrameWnd: the main frame of a multiple-document program: a frame whose client area is an
// MDI client (GetMDIClient) holding the document frames (CMDIChildWnd). The active child follows
// the MDI area's activation; commands go to the active child's view and the child first, then
// to this frame and the application, and the active child's accelerator table is tried before
// the frame's own. With FWS_ADDTOTITLE the title shows the active document ("Merivane - TAV",
// "Merivane - [TAV]" while the child is maximised). It answers the Window menu's Cascade and
// Tile commands itself.
#pragma once

#include "platform/ui/FrameWnd.h"

#include <memory>

class CMDIChildWnd;
class CMDIClientWnd;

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
    // Activates the next child of the MDI area.
    void MDINext();

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // This frame's own part of the routing: its map, then the application.
    BOOL RouteOwnCommand(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // A child frame is being destroyed: it is no longer the active one; the child active before
    // it becomes active.
    void OnChildDestroyed(CMDIChildWnd* pChild);

protected:
    BOOL OnCreateClient(CCreateContext* pContext) override;

private:
    void OnMDIActivate(class QMdiSubWindow* window);

    std::unique_ptr<CMDIClientWnd> m_pMDIClient;
    CMDIChildWnd* m_pActiveChild = nullptr;
};

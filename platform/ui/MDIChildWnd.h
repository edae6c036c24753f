// CMDIChildWnd: a document frame inside the main window's MDI area. It is created in the MDI
// client of its MDI frame (the main window when none is given), has no menu bar of its own, and
// its caption is its document's title. It gets the client's default placement (CMDIClientWnd)
// and is never smaller than its view's minimum size. Activation follows the MDI area: the child
// the user (or the program, through MDIActivate) brings to the front becomes the MDI frame's
// active child, whose view gets commands first. While it is active, its template's accelerator
// table is in force before the MDI frame's; its commands go to the MDI frame, which routes them
// through this child's view first.
#pragma once

#include "platform/ui/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    // pParentWnd: the MDI frame (null: the main window). FALSE when there is no MDI frame or the
    // creation fails.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    // Brings this child to the front of the MDI area and makes it the active child.
    void MDIActivate();
    // Destroys the child frame (its document closes with its last view).
    void MDIDestroy();

    // The active view's document's template table; the frame's own when it has none.
    HACCEL GetDefaultAccelerator() override;
    // Key messages: the accelerator table in force, translated for the MDI frame.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands sent to the child itself: its view, itself, then as the MDI frame routes them.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The route of an MDI frame's command through this child: the view, then the child.
    BOOL RouteCommand(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The caption is the document's title; the MDI frame's title follows.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void SetClientWidget(QWidget* widget) override;
    void OnDestroy() override;
    void SetWidgetText(const CString& text) override;
    CString GetWidgetText() const override;
};

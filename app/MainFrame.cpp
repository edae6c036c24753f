#include "app/MainFrame.h"

#include "app/MerivaneApp.h"

CMainFrame::CMainFrame()
{
    MapCommand(ID_TERMINATE_NOW, &CMainFrame::OnTerminateNow);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    SetTimer(IDT_DELAYED_MESSAGES, 1000);
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_DELAYED_MESSAGES) {
        if (CMerivaneApp* pApp = GetMerivaneApp())
            pApp->OnDelayedMessageTimer();
        return;
    }
    CMDIFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::OnClose()
{
    // The frame never closes here: the application decides, and the timer ends it.
    if (CMerivaneApp* pApp = GetMerivaneApp())
        pApp->RequestClose();
}

void CMainFrame::OnTerminateNow()
{
    if (CMerivaneApp* pApp = GetMerivaneApp())
        pApp->SaveViewSettings();
    KillTimer(IDT_DELAYED_MESSAGES);
    DestroyWindow();
}

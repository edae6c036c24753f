// CMainFrame: Merivane's main window, an MDI frame with the menu and title of resource 128. Its
// one-second timer drives the delayed notifications and the end of a close; every close request
// goes to the application, which decides; "&Terminate Now" ends the program at once.
#pragma once

#include "platform/ui/MDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // File "&Terminate Now": saves which overviews are open and destroys the frame without
    // asking the server.
    void OnTerminateNow();

protected:
    int OnCreate() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;
};

// CMainFrame: Merivane's main window, an MDI frame with the menu, accelerators, icon and title of
// resource 128, a dockable toolbar (New, Delete, Undo, Redo, Properties, About) and a status bar
// with the CAP, NUM and SCRL indicators. Its one-second timer drives the delayed notifications
// and the end of a close; every close request goes to the application, which decides;
// "&Terminate Now" ends the program at once. The help commands open the help file.
#pragma once

#include "app/Resource.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // File "&Terminate Now": saves which overviews are open and destroys the frame without
    // asking the server.
    void OnTerminateNow();

    CToolBar& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

protected:
    // The frame, then the toolbar with its images, the status bar, docking and the timer; any
    // step that fails fails the creation.
    int OnCreate() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CImageList m_ImageList;
    CBitmap m_bitmaps[TOOLBAR_BITMAP_COUNT];
};

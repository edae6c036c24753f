/*
 * Builds and runs the main MDI frame. OnCreate creates the toolbar, fills an image list from the
 * toolbar bitmaps and attaches it, and adds the status bar with its indicator panes. It then docks
 * the toolbar and starts the one-second timer. Timer ticks and close requests are passed to the
 * application object when one exists. OnTerminateNow saves the view settings, stops the timer and
 * destroys the frame directly.
 */
#include "app/MainFrame.h"

#include "app/MerivaneApp.h"

namespace {

// The status bar: the message pane, then the lock keys.
const UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAP,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

CMainFrame::CMainFrame()
{
    MapCommand(ID_TERMINATE_NOW, &CMainFrame::OnTerminateNow);
    MapCommand(ID_HELP_FINDER, &CMainFrame::OnHelpFinder);
    MapCommand(ID_DEFAULT_HELP, &CMainFrame::OnHelpFinder);
    MapCommand(ID_HELP, &CMainFrame::OnHelp);
    MapCommand(ID_CONTEXT_HELP, &CMainFrame::OnContextHelp);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, RECT(),
            AFX_IDW_TOOLBAR)
        || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    // Each image has its own bitmap resource, numbered on from IDB_TOOLBAR_FIRST; for example, the
    // third image is IDB_TOOLBAR_FIRST + 2.
    for (int i = 0; i < TOOLBAR_BITMAP_COUNT; ++i)
        m_bitmaps[i].LoadBitmap(IDB_TOOLBAR_FIRST + static_cast<UINT>(i));
    if (!m_ImageList.Create(16, 16, ILC_COLORDDB | ILC_MASK, TOOLBAR_BITMAP_COUNT, 1))
        return -1;
    for (CBitmap& bitmap : m_bitmaps)
        m_ImageList.Add(&bitmap, RGB(255, 0, 255));
    m_wndToolBar.GetToolBarCtrl().SetImageList(&m_ImageList);
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)
        || !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;

    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    // Every second OnTimer receives this id and passes the tick to the application's
    // delayed-message handling.
    SetTimer(IDT_DELAYED_MESSAGES, 1000);
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_DELAYED_MESSAGES) {
        if (CMerivaneApp* pApp = GetMerivaneApp())
            pApp->OnDelayedMessageTimer();
        // The delayed-message tick is consumed here; any other timer id falls through to the base
        // class.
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
    // The timer is stopped before the window goes, so that no further tick reaches the application
    // while the frame is being destroyed.
    KillTimer(IDT_DELAYED_MESSAGES);
    DestroyWindow();
}

/*
 * Runs an application object through its whole life in the test process: InitInstance loads a
 * frame from resource 128, the message loop drives its timer and commands, and Run or AfxWinMain
 * ends with ExitInstance's code. CTestApp, CTestFrame and CTestView each map handlers, and most of
 * them write to the shared g_log, so a test reads which of view, frame or application took a
 * command. The update handlers read the app's and the view's flags, so a test sets those flags
 * before each update pass. Every test builds its own CTestApp, and SetUp clears g_log first.
 */
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// MenuAction finds the menu item by this id, and the first test triggers it, so the frame's menu
// resource carries an item with the same id.
constexpr UINT ID_TERMINATE = 32817;
constexpr UINT ID_VIEW_ONLY = 40001; // handled by the view
constexpr UINT ID_APP_ONLY = 40002; // handled by the application
constexpr UINT ID_NOBODY = 40003; // handled by nobody

// Each handler appends a tag here. Tests compare the whole vector, so both the order and the count
// of handled commands are checked.
std::vector<std::string> g_log;

// An application that decides about closing, as the program's own does.
class CTestApp : public CWinApp {
public:
    CTestApp()
        : CWinApp(u"Merivane")
    {
        // The application maps ID_VIEW_ONLY too, logging "app view", so the routing test can tell
        // whether the view or the application took that command.
        MapCommand(ID_APP_ONLY, [] { g_log.push_back("app"); });
        MapCommand(ID_VIEW_ONLY, [] { g_log.push_back("app view"); });
        // The check comes from m_bTicked at the moment of each update, so a test sets that flag
        // before it calls DoUpdate or UpdateMenuStates.
        MapCommandUI(ID_APP_ONLY, [this](CCmdUI* p) { p->SetCheck(m_bTicked ? 1 : 0); });
    }
    // Read by CTestFrame::OnClose. While it is false, every close request is counted and then
    // refused.
    bool m_bAllowClose = false;
    bool m_bTicked = false;
    int m_nCloseRequests = 0;
    int m_nExitCalls = 0;
    bool m_bFailInit = false;

    BOOL InitInstance() override;
    int ExitInstance() override
    {
        m_nExitCalls++;
        // The tests expect 10 from Run and from AfxWinMain, so this value passes through both of
        // them unchanged.
        return CWinApp::ExitInstance() + 10;
    }
};

class CTestFrame : public CMDIFrameWnd {
public:
    CTestFrame() { MapCommand(ID_TERMINATE, &CTestFrame::OnTerminate); }
    // Points at a bool in the test, which the destructor sets. This shows that destroying the
    // frame's window also deletes the C++ object.
    bool* m_pDeleted = nullptr;
    int m_nTicks = 0;
    ~CTestFrame() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

protected:
    int OnCreate() override
    {
        // The base creates the frame's own parts first. A -1 from it is passed on so that creation
        // fails, and no timer is started.
        if (CMDIFrameWnd::OnCreate() == -1)
            return -1;
        // Timer 101 fires repeatedly, and OnTimer counts it, so a test can wait on m_nTicks to
        // prove that timers arrive through the message loop.
        SetTimer(101, 5);
        return 0;
    }
    void OnClose() override
    {
        auto* app = static_cast<CTestApp*>(AfxGetApp());
        app->m_nCloseRequests++;
        // The base handler is never called. DestroyWindow runs only when allowed, so the close box
        // and File Exit both leave the frame open until then.
        if (app->m_bAllowClose)
            DestroyWindow();
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == 101)
            m_nTicks++;
    }
    void OnTerminate()
    {
        g_log.push_back("terminate");
        DestroyWindow();
    }
};

BOOL CTestApp::InitInstance()
{
    // Fails before any frame exists, so m_pMainWnd stays null and AfxWinMain goes straight to
    // ExitInstance.
    if (m_bFailInit)
        return FALSE;
    CCommandLineInfo info;
    ParseCommandLine(info);
    auto* frame = new CTestFrame;
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // No window owns a frame whose load failed, so it is deleted here.
        delete frame;
        return FALSE;
    }
    // Set before the frame is shown, so the frame is already the main window when it is shown,
    // maximized.
    m_pMainWnd = frame;
    m_nCmdShow = SW_SHOWMAXIMIZED;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    // Tiles the MDI client vertically as soon as it is shown.
    frame->GetMDIClient()->SendMessage(WM_MDITILE, MDITILE_VERTICAL);
    return TRUE;
}

// A view: takes one command, enables it through its update handler.
class CTestView : public CView {
public:
    CTestView()
    {
        MapCommand(ID_VIEW_ONLY, [] { g_log.push_back("view"); });
        // Enables or disables ID_VIEW_ONLY from m_bEnabled, which a test sets per case. A disabled
        // case expects the command to come out disabled.
        MapCommandUI(ID_VIEW_ONLY, [this](CCmdUI* p) { p->Enable(m_bEnabled); });
    }
    bool m_bEnabled = true;
};

QAction* MenuAction(CWnd* frame, UINT id)
{
    auto* window = static_cast<QMainWindow*>(frame->GetSafeWidget());
    // Walks every action under the menu bar and skips the ones that open submenus. It matches the
    // id that the action carries as data, and returns null when no item has it.
    for (QAction* a : window->menuBar()->findChildren<QAction*>())
        if (!a->menu() && a->data().isValid() && a->data().toUInt() == id)
            return a;
    return nullptr;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

} // namespace

TEST_F(FrameTest, MainFrameFromTheResources)
{
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    // InitInstance made this frame and stored it as the main window, so the cast back to the
    // test's type is valid.
    auto* frame = static_cast<CTestFrame*>(app.m_pMainWnd);
    QWidget* w = frame->GetSafeWidget();
    // With FWS_ADDTOTITLE and no document open, the title is just the application's name.
    EXPECT_EQ(w->windowTitle(), QString("Merivane"));
    EXPECT_EQ(frame->GetTitle(), CString(u"Merivane"));
    EXPECT_TRUE(w->isMaximized());
    EXPECT_NE(qobject_cast<QMdiArea*>(static_cast<QMainWindow*>(w)->centralWidget()), nullptr);
    QList<QAction*> bar = static_cast<QMainWindow*>(w)->menuBar()->actions();
    ASSERT_GE(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), QString("&File"));
    QList<QAction*> file = bar[0]->menu()->actions();
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[0]->text(), QString("&New\tCtrl+N"));
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2]->text(), QString("&Terminate Now"));
    EXPECT_EQ(file[3]->text(), QString("E&xit"));

    // The frame's timer runs through the loop.
    ASSERT_TRUE(AfxPumpMessagesUntil([&] { return frame->m_nTicks >= 2; }, 5000));

    // Terminate Now from the menu destroys the frame; Run then ends with ExitInstance's code.
    bool deleted = false;
    frame->m_pDeleted = &deleted;
    // Posted, so the trigger runs inside Run's loop. Destroying the main frame then ends the loop,
    // and Run returns ExitInstance's 10.
    AfxPostCall([&] { MenuAction(frame, ID_TERMINATE)->trigger(); });
    EXPECT_EQ(app.Run(), 10);
    EXPECT_EQ(g_log, (std::vector<std::string> { "terminate" }));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(app.m_nExitCalls, 1);
}

TEST_F(FrameTest, CloseRequestVetoedThenAllowed)
{
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    CWnd* frame = app.m_pMainWnd;
    // The close box: vetoed, the frame stays.
    frame->GetSafeWidget()->close();
    EXPECT_EQ(app.m_nCloseRequests, 1);
    EXPECT_TRUE(frame->GetSafeWidget()->isVisible());
    // File Exit enters the same decision.
    MenuAction(frame, ID_APP_EXIT)->trigger();
    EXPECT_EQ(app.m_nCloseRequests, 2);
    // Lets anything that File Exit posted run, so the test can confirm that the frame is still the
    // main window afterwards.
    AfxPumpMessages();
    EXPECT_EQ(app.m_pMainWnd, frame);

    app.m_bAllowClose = true;
    // Posted, so this third request arrives inside Run. It is now allowed, which destroys the
    // frame and ends the loop.
    AfxPostCall([frame] { frame->GetSafeWidget()->close(); });
    EXPECT_EQ(app.Run(), 10);
    EXPECT_EQ(app.m_nCloseRequests, 3);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameTest, FailedStartRunsOnlyExitInstance)
{
    CTestApp app;
    app.m_bFailInit = true;
    // AfxWinMain uses the app constructed above. Its InitInstance fails, so only ExitInstance
    // runs, once, and its 10 is returned.
    EXPECT_EQ(AfxWinMain(0, nullptr), 10);
    EXPECT_EQ(app.m_nExitCalls, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameTest, CommandsRouteViewFrameApplication)
{
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    // Nothing in the test deletes the view, because destroying its window deletes it.
    auto* pView = new CTestView; // deletes itself with its window
    CTestView& view = *pView;
    ASSERT_TRUE(view.Create(u"", WS_CHILD, RECT(), frame->GetMDIClient(), 1));

    // Without an active view the application's handler takes the view's command.
    frame->SendMessage(WM_COMMAND, ID_VIEW_ONLY);
    // From here on the active view comes before the application in the routing order. ID_VIEW_ONLY
    // then logs "view", and ID_APP_ONLY still reaches the application.
    frame->SetActiveView(&view);
    frame->SendMessage(WM_COMMAND, ID_VIEW_ONLY);
    frame->SendMessage(WM_COMMAND, ID_APP_ONLY);
    // A command that no one maps returns FALSE and logs nothing, which keeps the log at exactly
    // three entries.
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_NOBODY), FALSE);
    EXPECT_EQ(g_log, (std::vector<std::string> { "app view", "view", "app" }));

    struct Case {
        UINT id;
        bool viewEnabled, ticked;
        bool enabled, checked;
    } cases[] = {
        { ID_VIEW_ONLY, true, false, true, false },
        { ID_VIEW_ONLY, false, false, false, false }, // the view's update handler disables it
        { ID_APP_ONLY, true, true, true, true }, // the application's ticks it
        { ID_APP_ONLY, true, false, true, false },
        { ID_NOBODY, true, false, false, false }, // nobody handles it: disabled
        { ID_TERMINATE, true, false, true, false }, // the frame's handler, no update handler
    };
    for (const auto& c : cases) {
        view.m_bEnabled = c.viewEnabled;
        app.m_bTicked = c.ticked;
        CCmdUI ui(c.id);
        // The ID_NOBODY row expects it disabled, so with true a command without any handler comes
        // out disabled. A handler without an update handler, as for ID_TERMINATE, leaves it
        // enabled.
        ui.DoUpdate(frame, true);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck != 0, c.checked) << c.id;
    }

    // The menu shows the same states before it opens.
    app.m_bTicked = false;
    // Applies the same update pass to the real menu actions, which GetMenuItemState then reads.
    frame->UpdateMenuStates();
    BOOL enabled = TRUE, checked = TRUE;
    ASSERT_TRUE(frame->GetMenuItemState(ID_FILE_NEW, &enabled, &checked));
    EXPECT_FALSE(enabled); // no handler for New yet
    ASSERT_TRUE(frame->GetMenuItemState(ID_TERMINATE, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    // Passing null for the checked state is accepted when only enabled is wanted.
    ASSERT_TRUE(frame->GetMenuItemState(ID_APP_EXIT, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    // Returns FALSE for an id that has no item in the menu.
    EXPECT_FALSE(frame->GetMenuItemState(ID_NOBODY, &enabled, nullptr));

    // The frame drops its pointer to the view before the view's window, and with it the view, is
    // destroyed. The pump then lets pending work run before the app goes.
    frame->SetActiveView(nullptr);
    view.DestroyWindow();
    frame->DestroyWindow();
    AfxPumpMessages();
}

TEST_F(FrameTest, MenuUpdatesBeforeThePopupOpens)
{
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    CFrameWnd* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    QAction* nw = MenuAction(frame, ID_FILE_NEW);
    // Forced on first, so finding it disabled once the popup opens proves the update ran before
    // the popup showed.
    nw->setEnabled(true);
    QMenu* file = static_cast<QMainWindow*>(frame->GetSafeWidget())->menuBar()->actions()[0]->menu();
    file->popup(QPoint(0, 0));
    EXPECT_FALSE(nw->isEnabled());
    file->hide();
    frame->DestroyWindow();
    AfxPumpMessages();
}

TEST_F(FrameTest, TileVerticallyPutsChildrenSideBySide)
{
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    auto* area = static_cast<QMdiArea*>(frame->GetMDIClient()->GetSafeWidget());
    QMdiSubWindow* a = area->addSubWindow(new QWidget);
    QMdiSubWindow* b = area->addSubWindow(new QWidget);
    a->show();
    b->show();
    // Only the two shown subwindows are counted for tiling.
    EXPECT_EQ(frame->GetMDIClient()->GetTiledWindowCount(), 2);
    frame->GetMDIClient()->SendMessage(WM_MDITILE, MDITILE_VERTICAL);
    int width = area->viewport()->width();
    // Vertical tiling splits the viewport width in half. For example, with an 800 wide viewport, a
    // covers 0 to 400 and b starts at 400, both at full height.
    EXPECT_EQ(a->geometry(), QRect(0, 0, width / 2, area->viewport()->height()));
    EXPECT_EQ(b->geometry().left(), width / 2);
    EXPECT_EQ(b->geometry().top(), 0);
    // The horizontal tile command stacks them instead: each gets the full width, and b starts at
    // half the height.
    frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    EXPECT_EQ(a->geometry().width(), width);
    EXPECT_EQ(b->geometry().top(), area->viewport()->height() / 2);
    frame->DestroyWindow();
    AfxPumpMessages();
}

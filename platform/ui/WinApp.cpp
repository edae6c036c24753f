#include "platform/ui/WinApp.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        m_strAppName = lpszAppName;
    g_pApp = this;
    MapCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    if (m_pMainWnd)
        m_nExitCode = AfxRunMessageLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : u"";
}

void CWinApp::LoadStdProfileSettings(UINT) { }

void CWinApp::ParseCommandLine(CCommandLineInfo&) { }

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    static int s_argc = 0;
    std::unique_ptr<QApplication> qtApp;
    if (!QCoreApplication::instance()) {
        // Without a screen the toolkit would abort; say plainly what is missing instead.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            std::fprintf(stderr,
                "%s: no graphical display is available (DISPLAY is not set). Run it in a desktop "
                "session, or with QT_QPA_PLATFORM=offscreen to run it without a screen.\n",
                argc > 0 && argv[0] ? argv[0] : "program");
            return 1;
        }
        s_argc = argc;
        qtApp = std::make_unique<QApplication>(s_argc, argv);
    }
    // The program ends when its main window is destroyed, never because a box was closed.
    QApplication::setQuitOnLastWindowClosed(false);
    if (app->m_strAppName.IsEmpty() && argc > 0)
        app->m_strAppName = FromQString(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    std::unique_ptr<CMessageBoxSink> sink;
    if (!GetMessageSink())
        sink = std::make_unique<CMessageBoxSink>();
    int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    sink.reset();
    return code;
}

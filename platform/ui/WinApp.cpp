#include "platform/ui/WinApp.h"

#include "platform/base/MessageBox.h"
#include "platform/sys/ModuleFileName.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/DataSourceDlg.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"
#include "res/Images.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>

namespace {

CWinApp* g_pApp = nullptr;

// Every window without an icon of its own carries the program's (a dialog or a message box shown
// before the main window exists too), as the desktop shows it for the program.
void UseProgramIcon()
{
    if (!qApp || !QApplication::windowIcon().isNull())
        return;
    const std::string_view png = GetProgramIconResource();
    QPixmap pixmap;
    if (!png.empty()
        && pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size()), "PNG"))
        QApplication::setWindowIcon(QIcon(pixmap));
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // The name message boxes are titled with: given, else the string table's, else (at the
    // start) the program's file name.
    if (lpszAppName)
        m_strAppName = lpszAppName;
    else
        m_strAppName = LoadResString(AFX_IDS_APP_TITLE);
    g_pApp = this;
    UseProgramIcon();
    // Opens without a connect string let the user choose a data source in a dialog of ours.
    InstallDataSourcePrompt();
    MapCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
    TCHAR szPath[260] = {};
    if (GetModuleFileName(nullptr, szPath, 260) > 0)
        m_strHelpFilePath = MakeHelpFilePath(szPath);
}

CWinApp::~CWinApp()
{
    m_templates.clear();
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

BOOL CWinApp::OnIdle(LONG)
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        pFrame->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) { }

CString CWinApp::MakeHelpFilePath(const CString& strModulePath)
{
    int nameStart = 0;
    for (int i = 0; i < strModulePath.GetLength(); ++i)
        if (strModulePath[i] == u'/' || strModulePath[i] == u'\\')
            nameStart = i + 1;
    int dot = -1;
    for (int i = nameStart; i < strModulePath.GetLength(); ++i)
        if (strModulePath[i] == u'.')
            dot = i;
    return (dot >= 0 ? strModulePath.Left(dot) : strModulePath) + u".HLP";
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
    UseProgramIcon();
    if (app->m_strAppName.IsEmpty() && argc > 0)
        app->m_strAppName = FromQString(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    std::unique_ptr<CMessageBoxSink> sink;
    if (!GetMessageSink())
        sink = std::make_unique<CMessageBoxSink>();
    int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    sink.reset();
    return code;
}

// CWinApp: the program's one application object. AfxWinMain runs it: InitInstance, then (when
// that succeeds) Run, the event loop until the main window is destroyed, and ExitInstance. It
// is the last stop of command routing, after the active view and the frames. From the moment
// the toolkit runs, every window without an icon of its own (dialogs and message boxes before
// the main window exists among them) carries the program's icon, its icon with the lowest id.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinDef.h"

#include <memory>
#include <vector>

class CWnd;
class CCommandLineInfo;
class CDocTemplate;

// The string of the application's name.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000; // 57344

// WinHelp's commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_FINDER = 0x000B;

class CWinApp : public CCmdTarget {
public:
    // lpszAppName null: the string AFX_IDS_APP_TITLE, or when there is none the program's file
    // name. Registers itself as the application object.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The program's start-up; FALSE ends it (ExitInstance still runs). The base returns TRUE.
    virtual BOOL InitInstance();
    // Serves the event loop until the main window is destroyed (at once when there is none),
    // then returns ExitInstance().
    virtual int Run();
    // The program's end; returns the exit code (the quit message's code).
    virtual int ExitInstance();

    // Names the configuration key (kept; the program reads its settings elsewhere).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // The list of recently used files is not kept: nothing to load.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // The program opens nothing from its command line: leaves rCmdInfo as it is.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // ID_APP_EXIT: sends WM_CLOSE to the main window, so that it decides as for its close box.
    void OnAppExit();

    // Runs whenever the event loop has nothing left to do (not while a modal box or a popup
    // menu is up): the base brings the main frame's bars and title up to date. lCount counts
    // the idle calls since the last message (always 0 here). TRUE: more idle work wanted.
    virtual BOOL OnIdle(LONG lCount);

    // Takes a document template (owned from now on, deleted with the application).
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }

    // The help entry: the frames' help commands come here with a help context (HELP_CONTEXT) or
    // for the contents (HELP_FINDER). The base does nothing; the program opens its help file.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // The help file path as the framework builds it from the program's path: the extension of
    // the program's file name replaced by ".HLP", or ".HLP" appended when the file name has none
    // (a dot in a folder name is no extension).
    static CString MakeHelpFilePath(const CString& strModulePath);

    CWnd* m_pMainWnd = nullptr;
    // How the main window is first shown (SW_SHOWNORMAL unless the program sets it).
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;
    CString m_strRegistryKey;
    // The application's help file path (MakeHelpFilePath of the program's path at construction).
    CString m_strHelpFilePath;

protected:
    int m_nExitCode = 0;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

// The application object (null before it is built and after it is gone).
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

// Runs the application object: makes the toolkit's application when none exists yet, installs
// the message-box sink when none is installed, then InitInstance / Run / ExitInstance. Returns
// the exit code; -1 when there is no application object, 1 when no display is available (said
// on standard error).
int AfxWinMain(int argc, char** argv);

// CWinApp: the program's one application object. AfxWinMain runs it: InitInstance, then (when
// that succeeds) Run, the event loop until the main window is destroyed, and ExitInstance. It
// is the last stop of command routing, after the active view and the frames.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinDef.h"

class CWnd;
class CCommandLineInfo;

class CWinApp : public CCmdTarget {
public:
    // lpszAppName null: the program's file name. Registers itself as the application object.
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

    CWnd* m_pMainWnd = nullptr;
    // How the main window is first shown (SW_SHOWNORMAL unless the program sets it).
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;
    CString m_strRegistryKey;

protected:
    int m_nExitCode = 0;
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

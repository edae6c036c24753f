// Start-up and shutdown of the application.
#include "app/Action.h"
#include "app/DelayedMessage.h"
#include "app/MainFrame.h"
#include "app/MerivaneApp.h"
#include "net/NQSocket.h"
#include "platform/ui/CommandLineInfo.h"
#include "res/SchemaScript.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/RecordCaches.h"
#include "store/Registry.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <climits>

namespace {

// Whether the script's printed lines tell of default rows added to the locations (the script adds
// them only to a table it created in the same run, so every location then is one of them).
bool AddedDefaultLocations(const CStringArray& printed)
{
    // Both phrases must appear on the same printed line; a single match is enough.
    for (const CString& line : printed)
        if (line.Find(u"ADDED DATA: Default data with ID ") >= 0 && line.Find(u" in table Locations.") >= 0)
            return true;
    return false;
}

} // namespace

bool CMerivaneApp::LoadAll(CDBase& db)
{
    // Every load runs, even after a failure; later types check their references against the
    // caches loaded before them.
    bool bOK = true;
    // The call sits left of && so it runs whatever bOK already holds. With the operands swapped,
    // loading would stop at the first failure.
    bOK = db.GetTavObjectList() && bOK;
    bOK = db.GetDIDObjectList() && bOK;
    bOK = db.GetExtLengthObjectList() && bOK;
    bOK = db.GetIntNrObjectList() && bOK;
    bOK = db.GetLocResObjectList() && bOK;
    bOK = db.GetExternalDiallerObjectList() && bOK;
    bOK = db.GetLocObjectList() && bOK;
    bOK = db.GetMailboxObjectList() && bOK;
    bOK = db.GetGeneralSettingsMap() && bOK;
    bOK = db.GetWebBoxObjectList() && bOK;
    bOK = db.GetWebBoxVarDidObjectList() && bOK;
    return bOK;
}

// Start order: set the database connect string and load every cache, running the schema script
// once if the load fails. Then import the registry settings once, open the server link in server
// mode, and build the frame. Finally reopen the saved views and show the frame maximized with its
// windows tiled. Returning FALSE ends the start-up.
BOOL CMerivaneApp::InitInstance()
{
    // Sockets need no start-up of their own here.
    SetRegistryKey(u"Quendrel");
    // The argument 0 keeps no most-recently-used file list.
    LoadStdProfileSettings(0);
    // 0 is the only value for which GetComputerNames performs a lookup.
    m_nOSType = 0;

    m_strMainConnect = GetMainDatabaseConnect();
    // Set before the first CDBase below is constructed.
    CDBase::SetConnectString(m_strMainConnect);
    {
        CDBase db(FALSE);
        // The first load is silent because it may fail on a new or outdated database. The script
        // then creates or checks the schema. A second failure, now with errors shown, aborts
        // start-up.
        db.m_bShowErrors = FALSE;
        if (!LoadAll(db)) {
            CStringArray printed;
            RunCreateAndCheckScript(&printed);
            db.m_bShowErrors = TRUE;
            if (!LoadAll(db))
                return FALSE;
            // The script stores its default locations in the main database alone: their Tav rows
            // are written as a save writes them.
            if (AddedDefaultLocations(printed)) {
                // Locations are walked in sorted order. Each one is copied before it is handed to
                // the sync.
                CLocObject::Loop loop;
                loop.Sort();
                while (loop.m_pos) {
                    const CLocObject location(*loop.NextPtr(true, true, INFINITE));
                    SyncAllowedLocations(location);
                }
            }
        }
    }

    // MigrateRegistrySettings sets GS_SETTINGS_IMPORTED and saves the settings list, so the
    // migration runs only once.
    if (!IsSettingsImportedFromRegistry())
        MigrateRegistrySettings();

    m_bServerMode = IsQuorvex();
    m_bShowComputerNames = IsShowComputerNames();
    // In server mode the connection dialog must end with OK before any frame exists; otherwise
    // start-up ends.
    if (m_bServerMode && !ConnectToServer())
        return FALSE;

    AddDocTemplates();
    if (!CreateMainFrame())
        return FALSE;
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);

    // The overviews that were open at the last exit, in this order.
    const std::pair<bool (*)(), void (CMerivaneApp::*)()> reopen[] = {
        { &IsTavViewOpen, &CMerivaneApp::ToggleTavView },
        { &IsDIDViewOpen, &CMerivaneApp::ToggleDIDView },
        { &IsExtLengthViewOpen, &CMerivaneApp::ToggleExtLengthView },
        { &IsIntNrViewOpen, &CMerivaneApp::ToggleIntNrView },
        { &IsLocResViewOpen, &CMerivaneApp::ToggleLocResView },
        { &IsLocViewOpen, &CMerivaneApp::ToggleLocView },
        { &IsMailboxViewOpen, &CMerivaneApp::ToggleMailboxView },
        { &IsExternalDiallerViewOpen, &CMerivaneApp::ToggleExternalDiallerView },
        { &IsWebBoxViewOpen, &CMerivaneApp::ToggleWebBoxView },
        { &IsWebBoxVarDidViewOpen, &CMerivaneApp::ToggleWebBoxVarDidView },
    };
    // Each view whose saved setting is set is toggled once, in the order of the table.
    for (const auto& [isOpen, toggle] : reopen)
        if (isOpen())
            (this->*toggle)();

    m_nCmdShow = SW_SHOWMAXIMIZED;
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    // The views are tiled vertically only when the main window is an MDI frame.
    if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd))
        pFrame->MDITile(static_cast<int>(MDITILE_VERTICAL));
    return TRUE;
}

BOOL CMerivaneApp::CreateMainFrame()
{
    auto* pFrame = new CMainFrame;
    // When loading fails, the frame is deleted here and m_pMainWnd is left untouched.
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    return TRUE;
}

int CMerivaneApp::ExitInstance()
{
    RemoveAllCachedRecords();

    DeleteAllActions();
    // Pending notifications are freed without being sent.
    for (CDelayedMessage* pMessage : m_arrDelayedMessages)
        delete pMessage;
    m_arrDelayedMessages.clear();
    delete m_pSocket;
    m_pSocket = nullptr;
    return CWinApp::ExitInstance();
}

// An empty script runs nothing and leaves pPrinted unchanged. Otherwise the script's printed lines
// are collected into pPrinted for AddedDefaultLocations.
void CMerivaneApp::RunCreateAndCheckScript(CStringArray* pPrinted)
{
    const CString script = LoadSchemaScript();
    if (script.IsEmpty())
        return;
    CDBase db(FALSE);
    db.RunSchemaScript(script, u"MerivaneCreateAndCheck.sql", pPrinted);
}

void CMerivaneApp::MigrateRegistrySettings()
{
    struct Value {
        const char16_t* section;
        const char16_t* name;
        enum { Bool, String, Dword } kind;
        LONG nSetting;
    };
    // Each entry names a registry section and value, how to read it, and the general setting that
    // receives it.
    static const Value values[] = {
        { u"Views", u"TAV", Value::Bool, GS_VIEW_TAV },
        { u"Views", u"DID", Value::Bool, GS_VIEW_DID },
        { u"Views", u"EXTERNALDIALLER", Value::Bool, GS_VIEW_EXTERNAL_DIALLER },
        { u"Views", u"EXTLENGTH", Value::Bool, GS_VIEW_EXT_LENGTH },
        { u"Views", u"INTNR", Value::Bool, GS_VIEW_INT_NR },
        { u"Views", u"LOC", Value::Bool, GS_VIEW_LOC },
        { u"Views", u"LOCRES", Value::Bool, GS_VIEW_LOC_RES },
        { u"Views", u"MAILBOX", Value::Bool, GS_VIEW_MAILBOX },
        { u"Views", u"WEBBOX", Value::Bool, GS_VIEW_WEB_BOX },
        { u"Views", u"WEBBOXVARDID", Value::Bool, GS_VIEW_WEB_BOX_VAR_DID },
        { u"Settings", u"IsExternalDialler", Value::Bool, GS_IS_EXTERNAL_DIALLER },
        { u"Settings", u"ShowComputerNames", Value::Bool, GS_SHOW_COMPUTER_NAMES },
        { u"Settings", u"IsQuorvex", Value::Bool, GS_IS_QUORVEX },
        { u"NQSocket", u"OutputTracePath", Value::String, GS_OUTPUT_TRACE_PATH },
        { u"NQSocket", u"InputTracePath", Value::String, GS_INPUT_TRACE_PATH },
        { u"NQSocket", u"RemoteHost", Value::String, GS_REMOTE_HOST },
        { u"NQSocket", u"RemotePort", Value::Dword, GS_REMOTE_PORT },
        { u"NQSocket", u"MessageDelay", Value::Dword, GS_MESSAGE_DELAY },
    };
    for (const Value& v : values) {
        switch (v.kind) {
        case Value::Bool: {
            bool b = false;
            // Only values actually present are stored, so a missing entry keeps the setting's
            // current value.
            if (ReadRegistryBool(v.section, v.name, b))
                SetSettingBool(v.nSetting, b, true);
            break;
        }
        case Value::String: {
            CString s;
            if (ReadRegistryString(v.section, v.name, s))
                SetSettingString(v.nSetting, s, true);
            break;
        }
        case Value::Dword: {
            DWORD d = 0;
            // A number beyond a long's range is clamped to the setting's bounds like any other.
            if (ReadRegistryDword(v.section, v.name, d))
                SetSettingLong(v.nSetting, d > static_cast<DWORD>(LONG_MAX) ? LONG_MAX : static_cast<LONG>(d), true);
            break;
        }
        }
    }
    // The imported flag is set after the loop, and the whole list is saved once.
    SetSettingBool(GS_SETTINGS_IMPORTED, true, false);
    CDBase db(FALSE);
    db.SaveGeneralSettingList();
}

void CMerivaneApp::CreateLink()
{
    // The new link replaces m_pSocket. ReconnectOrTerminate calls this directly while the
    // connection dialog is open, and the dialog continues with the new link.
    m_pSocket = new CNQSocket;
    m_pSocket->CreateSocket(0, SOCK_STREAM, 63, nullptr);
}

bool CMerivaneApp::ConnectToServer()
{
    CreateLink();
    // m_bConnecting is true only while the modal dialog runs. During that time, a lost link makes
    // ReconnectOrTerminate create a fresh link instead of opening another dialog.
    m_bConnecting = true;
    const INT_PTR nResult = RunConnectionDialog();
    m_bConnecting = false;
    return nResult == IDOK;
}

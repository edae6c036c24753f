// CMerivaneApp: the program's one application object. It starts the program (main database,
// schema repair, settings import, server link, main frame) and ends it; it is the edit controller
// of every record type (one apply function a type, the undo list with its cursor, the
// registrations of the open overviews, the allowed-location sync to the Tav databases); and it
// owns the queue of delayed server notifications and the close sequence.
#pragma once

#include "app/RecordOverview.h"
#include "app/RecordType.h"
#include "app/records/OverviewKind.h"
#include "app/Resource.h"
#include "net/NQConnectionHost.h"
#include "net/NQSocketOwner.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/ui/WinApp.h"

#include <functional>
#include <vector>

// Edit menu commands, with the ids of the original platform.
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
// File "&Terminate Now": ends the program without asking the server.
constexpr UINT ID_TERMINATE_NOW = 32817;
// The main frame's one-second timer that sends the due notifications and finishes a close.
constexpr UINT_PTR IDT_DELAYED_MESSAGES = 101;
// The main frame's resources (menu, title string "Merivane").
constexpr UINT IDR_MAINFRAME = 128;
// "Windows sockets initialization failed."
constexpr UINT IDS_SOCKETS_INIT_FAILED = 104;

class CCmdUI;
class CAction;
class CAllowedLocationSync;
class CDBaseObject;
class CDocTemplate;
class CWnd;
class CMultiDocTemplate;
class CPropertyPage;
class CDelayedMessage;
class CDBase;
class CNQSocket;
class CTavObject;
class CDIDObject;
class CExtLengthObject;
class CIntNrObject;
class CLocResObject;
class CLocObject;
class CMailboxObject;
class CGeneralSetting;
class CExternalDiallerObject;
class CWebBoxObject;
class CWebBoxVarDidObject;

class CMerivaneApp : public CWinApp, public INQSocketOwner, public INQConnectionHost {
public:
    CMerivaneApp();
    ~CMerivaneApp() override;
    CMerivaneApp(const CMerivaneApp&) = delete;
    CMerivaneApp& operator=(const CMerivaneApp&) = delete;

    // Start-up: connect string, the load passes (the schema script once when a load fails), the
    // one-time settings import, the server link, the main frame. FALSE ends the program.
    BOOL InitInstance() override;
    // Frees the caches, the undo list, the queue and the link.
    int ExitInstance() override;
    // A new link and the modal connection dialog; true when the dialog ended with OK.
    bool ConnectToServer();
    // Brings the main database's schema up to the embedded script (on its own connection); the
    // lines the script printed are appended to pPrinted when given.
    void RunCreateAndCheckScript(CStringArray* pPrinted = nullptr);
    // Copies the settings of older versions from the configuration store into the general
    // settings, once.
    void MigrateRegistrySettings();
    int GetOSType() const { return m_nOSType; }
    // Whether the template has an open document.
    bool HasOpenDocument(CDocTemplate* pTemplate) const;

    // The main frame's timer tick: sends at most one due notification, and destroys the frame
    // when a close was allowed.
    void OnDelayedMessageTimer();
    // Every close request of the main frame. Closes at once without an accepted server link,
    // otherwise asks the server ("GENDSE") and waits for its answer.
    void RequestClose();
    // The server's answer to the close question (true: close on the next tick).
    void SetCloseReady(bool bReady) override;
    // Records which overviews are open into the general settings and saves them all.
    void SaveViewSettings();
    // The link lost its connection (and deleted itself): a new link and the connection dialog,
    // from the event loop; the program ends when that does not succeed.
    void ReconnectOrTerminate() override;
    // Hands one notification to the link's sender for its type; nothing without a link.
    void SendDelayedMessage(CDelayedMessage& message);

    // The connection dialog follows the application's current link (a lost link has deleted
    // itself and was replaced).
    CNQSocket* GetCurrentLink() override { return m_pSocket; }
    // Server mode was switched off from the connection dialog: the link that never connected
    // is dropped, and nothing more is queued.
    void OnServerModeOff() override;
    // The settings dialog from the connection dialog, without a parent window.
    void RunSettingsDialog() override;
    // Options "Settings" (ID_SETTINGS): the settings dialog over the main window.
    void OnSettings();

    // Each writes the caller's working copy to the main database (a new record gets its id), pushes
    // an undo action, brings the cache up to date, updates the open overviews and queues the
    // server notification. FALSE when the save failed: the database layer has shown its message
    // and nothing else changed. A record never stored that comes flagged deleted changes nothing
    // (TRUE).
    bool ApplyTavObject(CTavObject& record);
    bool ApplyDIDObject(CDIDObject& record);
    bool ApplyExtLengthObject(CExtLengthObject& record);
    bool ApplyIntNrObject(CIntNrObject& record);
    bool ApplyLocResObject(CLocResObject& record);
    bool ApplyLocObject(CLocObject& record);
    bool ApplyMailboxObject(CMailboxObject& record);
    bool ApplyGeneralSetting(CGeneralSetting& record);
    bool ApplyExternalDiallerObject(CExternalDiallerObject& record);
    bool ApplyWebBoxObject(CWebBoxObject& record);
    bool ApplyWebBoxVarDidObject(CWebBoxVarDidObject& record);

    // ApplyLocObject of a new location in two halves, so that a paste stores a batch of clones
    // on one connection in one transaction. SaveNewLocation writes the row on db (its name's
    // placeholders filled in, "[ID]" counted on while isNameUsed says another location has the
    // name); FALSE after the failure's message (as db shows it) with nothing stored. Once the
    // batch is committed, CompleteNewLocation syncs the Tav databases through sync, caches the
    // location, pushes its undo action, appends its overview row and queues the notification;
    // bShow: also selects the row and repaints the overviews.
    bool SaveNewLocation(CDBase& db, CLocObject& record, const std::function<bool(const CString&)>& isNameUsed);
    void CompleteNewLocation(const CLocObject& record, CAllowedLocationSync& sync, bool bShow);

    // Drops every action at or after the undo cursor, appends pAction (owned from then on) and
    // moves the cursor behind it.
    void PushAction(CAction* pAction);
    // Undo and Redo (commands ID_EDIT_UNDO and ID_EDIT_REDO): execute the action before or at the
    // cursor; the cursor moves only when the execution succeeded.
    void OnEditUndo();
    void OnEditRedo();
    // The enabling rules of the two commands.
    bool CanUndo() const { return m_nUndoCursor > 0; }
    bool CanRedo() const { return m_nUndoCursor < static_cast<INT_PTR>(m_arrActions.size()); }
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);

    // Brings the AllowedLocations rows of every Tav database concerned in line with the location's
    // new state. Call after the location's save and before the cache takes the new state. Reports
    // its own errors; a Tav database that fails does not stop the others.
    void SyncAllowedLocations(const CLocObject& location);
    // The connect string of a Tav database from the Tav record's data source field: a text with a
    // DRIVER keyword is a whole connect string, anything else a data source name.
    static CString MakeTavConnectString(const CString& strDSN);

    // Queue the type's server notification when the application has a link object.
    void NotifyTavChanged(LONG nID);
    void NotifyDIDChanged(LONG nID);
    void NotifyExtLengthChanged(LONG nID);
    void NotifyIntNrChanged(LONG nID);
    void NotifyLocResChanged(LONG nID);
    void NotifyLocChanged(LONG nID);
    void NotifyMailboxChanged(LONG nID);
    void NotifyExternalDiallerChanged(LONG nID);
    void NotifyWebBoxChanged(LONG nID);
    void NotifyWebBoxVarDidChanged(LONG nID);

    // File "&New" (Ctrl+N, toolbar): the New popup at the mouse position.
    void OnNewPopup();
    // The New commands: a new record of the type in a one-page property sheet. External
    // diallers only while general setting 6 is on; a new location takes the default
    // restriction and Tav.
    void OnNewTav();
    void OnNewDID();
    void OnNewExtLength();
    void OnNewIntNr();
    void OnNewLocRes();
    void OnNewLoc();
    void OnNewMailbox();
    void OnNewExternalDialler();
    void OnNewWebBox();
    void OnNewWebBoxVarDid();
    void OnUpdateNewExternalDialler(CCmdUI* pCmdUI);

    // The View menu's toggles: close the type's open overview, or open one. The external
    // dialler overview opens only while general setting 6 is on.
    void ToggleTavView();
    void ToggleDIDView();
    void ToggleExtLengthView();
    void ToggleIntNrView();
    void ToggleLocResView();
    void ToggleLocView();
    void ToggleMailboxView();
    void ToggleExternalDiallerView();
    void ToggleWebBoxView();
    void ToggleWebBoxVarDidView();

    // Properties and Delete: forwarded to the active overview when it did not take them itself.
    void OnProperties();
    void OnDelete();
    // Enabled exactly when the active view is a list with a selected row; as routed when no
    // overview is active.
    void OnUpdateProperties(CCmdUI* pCmdUI);
    void OnUpdateDelete(CCmdUI* pCmdUI);

    // An overview's Properties: the one-page sheet of the type over pParent, titled with the type's
    // sheet title, on a copy of record nID; the page stores an accepted change itself. Nothing for
    // a type without its page.
    void OpenRecordProperties(OverviewKind kind, LONG nID, CWnd* pParent);
    // Runs the one-page property sheet of an existing record (Properties, double-click), titled
    // with string nTitleID, over pParent, with the page that newPage makes for the record (a copy
    // the caller owns); nothing when the type has no page yet. An accepted change is stored by the
    // page through the type's apply function.
    virtual void OpenRecordSheet(
        UINT nTitleID, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&), CWnd* pParent);

    // Help "&About Merivane...": the about box.
    void ShowAboutBox();
    // The program file's version ("5.6.1.1"), or empty.
    CString GetFileVersionString();
    // Opens the help file beside the program: HELP_CONTEXT at the context (else its default
    // topic), HELP_FINDER at its default topic; nothing when the file cannot be read.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    // The computers of the network, each followed by ";"; looked up once it finds some (message
    // 61419 when the lookup fails). Empty when general setting 5 was off at start-up.
    CString GetComputerNames();
    // The list found by the first successful lookup, kept for the rest of the run.
    static CString s_strComputerNames;

    // Whether a server link object exists (notifications are queued only then).
    virtual bool HasLinkObject() const { return m_pSocket != nullptr; }
    // Creates a notification due after the "Message Delay" setting and inserts it into the queue
    // behind every notification due no later.
    virtual void QueueDelayedMessage(WORD nType, DWORD nID);
    // Milliseconds of the monotonic clock (tests set their own).
    virtual ULONGLONG GetNowTick() const;

    CNQSocket* m_pSocket = nullptr;
    CString m_strMainConnect;
    bool m_bServerMode = false;
    bool m_bCloseReady = false;
    bool m_bCloseRequested = false;
    bool m_bShowComputerNames = false;
    // The notification queue, owned, in ascending order of due time.
    std::vector<CDelayedMessage*> m_arrDelayedMessages;
    // The location remembered by Copy for Paste.
    LONG m_nCopiedLocationID = -1;
    LONG m_nCopiedKind = -1;
    // 0: the family of the original platform the program was written for; kept for its callers.
    int m_nOSType = 0;

    // The undo list, owned, and the number of actions that can be undone.
    std::vector<CAction*> m_arrActions;
    INT_PTR m_nUndoCursor = 0;

    // The document templates of the record types (owned by the application's template list).
    CMultiDocTemplate* m_pTavTemplate = nullptr;
    CMultiDocTemplate* m_pDIDTemplate = nullptr;
    CMultiDocTemplate* m_pExtLengthTemplate = nullptr;
    CMultiDocTemplate* m_pIntNrTemplate = nullptr;
    CMultiDocTemplate* m_pLocResTemplate = nullptr;
    CMultiDocTemplate* m_pLocTemplate = nullptr;
    CMultiDocTemplate* m_pMailboxTemplate = nullptr;
    CMultiDocTemplate* m_pExternalDiallerTemplate = nullptr;
    CMultiDocTemplate* m_pWebBoxTemplate = nullptr;
    CMultiDocTemplate* m_pWebBoxVarDidTemplate = nullptr;

    // The open overview of each type, null while it is closed.
    IRecordOverview* m_pTavView = nullptr;
    IRecordOverview* m_pDIDView = nullptr;
    IRecordOverview* m_pExtLengthView = nullptr;
    IRecordOverview* m_pIntNrView = nullptr;
    IRecordOverview* m_pLocResView = nullptr;
    IRecordOverview* m_pLocView = nullptr;
    IRecordOverview* m_pMailboxView = nullptr;
    IRecordOverview* m_pExternalDiallerView = nullptr;
    IRecordOverview* m_pWebBoxView = nullptr;
    IRecordOverview* m_pWebBoxVarDidView = nullptr;

protected:
    // Runs the connection dialog for the current link; IDOK or IDCANCEL.
    virtual INT_PTR RunConnectionDialog();
    // Creates the main frame (hidden); FALSE when it cannot be loaded.
    virtual BOOL CreateMainFrame();
    // Runs the one-page property sheet of a new record titled with string nTitleID, with the
    // page that newPage makes for the record; nothing when the type has no page yet.
    virtual void OpenNewRecordSheet(UINT nTitleID, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&));
    // The modal one-page sheet titled with string nTitleID over pParent, with the "General" page
    // that newPage makes for record (a copy the caller owns); nothing when newPage is null.
    virtual void RunRecordSheet(
        UINT nTitleID, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&), CWnd* pParent);

private:
    template <class T> bool ApplyRecord(T& record);
    // The apply after the save: sync (locations), cache, undo action, overview rows (bShow: the
    // row selected and the overviews repainted), notification.
    template <class T> void CompleteApply(const T& record, bool bExisted, CAllowedLocationSync& sync, bool bShow);
    void MapCommands();
    // A default record of the type in its New sheet titled with string nTitleID.
    template <class T> void OpenNewRecord(UINT nTitleID, OverviewKind kind);
    void AddDocTemplates();
    // Closes the type's open overview (its frame gets WM_CLOSE), or opens a new one.
    void ToggleView(IRecordOverview* CMerivaneApp::*pView, bool bMayOpen);
    // Sends the command to the active MDI child's active view, when there is one.
    void ForwardToActiveView(UINT nID);
    void UpdateForSelection(CCmdUI* pCmdUI);
    void DeleteAllActions();
    // One load pass: all eleven loads in their order, each run even after a failure.
    bool LoadAll(CDBase& db);
    // A fresh link object in m_pSocket with its socket created.
    void CreateLink();
    // True while the connection dialog runs: a link lost then is replaced for the dialog.
    bool m_bConnecting = false;
};

// The one application object (NULL before it is built and after it is destroyed).
CMerivaneApp* GetMerivaneApp();

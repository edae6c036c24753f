// CMerivaneApp: the program's one application object. This file holds its role as the edit
// controller of every record type: one apply function a type, the undo list with its cursor, the
// registrations of the open overviews and the allowed-location sync to the Tav databases.
#pragma once

#include "app/RecordOverview.h"
#include "app/RecordType.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/ui/WinApp.h"

#include <vector>

// Edit menu commands, with the ids of the original platform.
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;

class CCmdUI;
class CAction;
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

class CMerivaneApp : public CWinApp {
public:
    CMerivaneApp();
    ~CMerivaneApp() override;
    CMerivaneApp(const CMerivaneApp&) = delete;
    CMerivaneApp& operator=(const CMerivaneApp&) = delete;

    // Each writes the caller's working copy to the main database (a new record gets its id), pushes
    // an undo action, brings the cache up to date, updates the open overviews and queues the
    // server notification. FALSE when the save failed: the database layer has shown its message
    // and nothing else changed.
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

    // Whether a server link object exists (notifications are queued only then).
    virtual bool HasLinkObject() const { return m_pSocket != nullptr; }
    // Creates and inserts a notification into the queue.
    virtual void QueueDelayedMessage(WORD nType, DWORD nID);

    CNQSocket* m_pSocket = nullptr;
    CString m_strMainConnect;
    bool m_bServerMode = false;

    // The undo list, owned, and the number of actions that can be undone.
    std::vector<CAction*> m_arrActions;
    INT_PTR m_nUndoCursor = 0;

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

private:
    template <class T>
    bool ApplyRecord(T& record);
    void DeleteAllActions();
};

// The one application object (NULL before it is built and after it is destroyed).
CMerivaneApp* GetMerivaneApp();

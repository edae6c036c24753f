/*
 * Holds the single application pointer and the undo/redo machinery of CMerivaneApp. The
 * constructor registers the object as the global instance and as the socket owner, and maps the
 * Edit commands. The destructor clears those registrations only if they still point at this
 * object. m_nUndoCursor counts the actions that can be undone: undo executes the action just
 * before the cursor, redo the one at it, and a pushed action discards everything from the cursor
 * on. The notify functions queue a delayed message only while a link object exists.
 */
#include "app/MerivaneApp.h"

#include "app/Action.h"
#include "app/DelayedMessage.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"

namespace {

CMerivaneApp* g_pApp = nullptr;

} // namespace

CMerivaneApp* GetMerivaneApp()
{
    return g_pApp;
}

CMerivaneApp::CMerivaneApp()
    : CWinApp(nullptr)
{
    g_pApp = this;
    SetNQSocketOwner(this);
    MapCommand(ID_EDIT_UNDO, &CMerivaneApp::OnEditUndo);
    MapCommand(ID_EDIT_REDO, &CMerivaneApp::OnEditRedo);
    MapCommandUI(ID_EDIT_UNDO, &CMerivaneApp::OnUpdateEditUndo);
    MapCommandUI(ID_EDIT_REDO, &CMerivaneApp::OnUpdateEditRedo);
    MapCommands();
}

CMerivaneApp::~CMerivaneApp()
{
    // Normally emptied by ExitInstance already.
    DeleteAllActions();
    // The queue owns its messages, so any still waiting are freed here.
    for (CDelayedMessage* pMessage : m_arrDelayedMessages)
        delete pMessage;
    if (GetNQSocketOwner() == this)
        SetNQSocketOwner(nullptr);
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CMerivaneApp::DeleteAllActions()
{
    for (CAction* pAction : m_arrActions)
        delete pAction;
    m_arrActions.clear();
    m_nUndoCursor = 0;
}

void CMerivaneApp::PushAction(CAction* pAction)
{
    // With four actions and the cursor at 2 (two undone), actions 4 and then 3 are deleted, the
    // new one becomes the third and the cursor moves to 3.
    while (static_cast<INT_PTR>(m_arrActions.size()) > m_nUndoCursor) {
        delete m_arrActions.back();
        m_arrActions.pop_back();
    }
    m_arrActions.push_back(pAction);
    m_nUndoCursor = static_cast<INT_PTR>(m_arrActions.size());
}

void CMerivaneApp::OnEditUndo()
{
    if (!CanUndo())
        return;
    // A locked database can keep the step waiting for a while.
    CWaitCursor wait;
    // The cursor moves only when Execute reports success, so a failed undo leaves the same action
    // first in line for the next attempt.
    if (m_arrActions[static_cast<size_t>(m_nUndoCursor - 1)]->Execute(true))
        --m_nUndoCursor;
}

void CMerivaneApp::OnEditRedo()
{
    if (!CanRedo())
        return;
    CWaitCursor wait;
    if (m_arrActions[static_cast<size_t>(m_nUndoCursor)]->Execute(false))
        ++m_nUndoCursor;
}

void CMerivaneApp::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

void CMerivaneApp::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRedo());
}

// Each expansion defines one notify function that queues its type with the record id as the
// message's DWORD.
#define MERIVANE_NOTIFY(NAME, TYPE)                                                                                    \
    void CMerivaneApp::NAME(LONG nID)                                                                                  \
    {                                                                                                                  \
        if (HasLinkObject())                                                                                           \
            QueueDelayedMessage(TYPE, static_cast<DWORD>(nID));                                                        \
    }

MERIVANE_NOTIFY(NotifyTavChanged, NOTIFY_TAV)
MERIVANE_NOTIFY(NotifyDIDChanged, NOTIFY_DID)
MERIVANE_NOTIFY(NotifyExtLengthChanged, NOTIFY_EXT_LENGTH)
MERIVANE_NOTIFY(NotifyIntNrChanged, NOTIFY_INT_NR)
MERIVANE_NOTIFY(NotifyLocResChanged, NOTIFY_LOC_RES)
MERIVANE_NOTIFY(NotifyLocChanged, NOTIFY_LOC)
MERIVANE_NOTIFY(NotifyMailboxChanged, NOTIFY_MAILBOX)
MERIVANE_NOTIFY(NotifyExternalDiallerChanged, NOTIFY_EXTERNAL_DIALLER)
MERIVANE_NOTIFY(NotifyWebBoxChanged, NOTIFY_WEB_BOX)
MERIVANE_NOTIFY(NotifyWebBoxVarDidChanged, NOTIFY_WEB_BOX_VAR_DID)

#undef MERIVANE_NOTIFY

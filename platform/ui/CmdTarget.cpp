/*
 * Keeps each target's command handlers keyed by id and notification code, and its update handlers
 * keyed by id, and answers OnCmdMsg from them. The Map calls fill the two maps, wrapping void
 * handlers so they return TRUE; OnCmdMsg then runs an entry, only names this object as its owner,
 * or lets an update handler fill a CCmdUI.
 */
#include "platform/ui/CmdTarget.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto it = m_updates.find(nID);
        if (it == m_updates.end() || !pCmdUI)
            return FALSE;
        // Preset so that a handler which returns without calling ContinueRouting counts as the
        // answer.
        pCmdUI->m_bHandled = true;
        pCmdUI->m_bContinueRouting = false;
        it->second(pCmdUI);
        if (pCmdUI->m_bContinueRouting) {
            // Both flags are reset so the next target in the route starts as if this one had no
            // update handler.
            pCmdUI->m_bContinueRouting = false;
            pCmdUI->m_bHandled = false;
            return FALSE;
        }
        return TRUE;
    }
    auto it = m_commands.find({ nID, nCode });
    if (it == m_commands.end())
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    // The handler may replace the map entry (or destroy this object); run a copy.
    std::function<BOOL()> handler = it->second;
    return handler();
}

void CCmdTarget::MapCommand(UINT nID, std::function<void()> handler)
{
    m_commands[{ nID, CN_COMMAND }] = [handler = std::move(handler)] {
        handler();
        return TRUE;
    };
}

void CCmdTarget::MapCommandEx(UINT nID, std::function<BOOL()> handler)
{
    m_commands[{ nID, CN_COMMAND }] = std::move(handler);
}

void CCmdTarget::MapControl(WORD nCode, UINT nID, std::function<void()> handler)
{
    m_commands[{ nID, static_cast<int>(nCode) }] = [handler = std::move(handler)] {
        handler();
        return TRUE;
    };
}

void CCmdTarget::BeginWaitCursor()
{
    AfxDoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    AfxDoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    AfxDoWaitCursor(0);
}

void CCmdTarget::MapCommandUI(UINT nID, std::function<void(CCmdUI*)> handler)
{
    m_updates[nID] = std::move(handler);
}

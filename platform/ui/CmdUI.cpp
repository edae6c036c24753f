/*
 * Collects what update handlers set for one command item, and routes that update through a target.
 */
#include "platform/ui/CmdUI.h"

#include "platform/ui/CmdTarget.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn != FALSE;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
}

void CCmdUI::SetText(const CString& text)
{
    m_strText = text;
    m_bTextSet = true;
}

void CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    m_bHandled = false;
    if (!target)
        return;
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr) && m_bHandled)
        return;
    if (disableIfNoHandler) {
        AFX_CMDHANDLERINFO info;
        // With pHandlerInfo set, OnCmdMsg only reports whether a handler exists; nothing runs.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
    }
}

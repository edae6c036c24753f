// The delayed server notifications, the close sequence and the reaction to a lost connection.
#include "app/DelayedMessage.h"
#include "app/MerivaneApp.h"
#include "net/NQSocket.h"
#include "platform/sys/Thread.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Wnd.h"
#include "store/DBase.h"
#include "store/GeneralSettings.h"

ULONGLONG CMerivaneApp::GetNowTick() const
{
    return GetTickCount64();
}

void CMerivaneApp::QueueDelayedMessage(WORD nType, DWORD nID)
{
    auto* pMessage = new CDelayedMessage(nType, nID);
    // Whole seconds, so that the notifications of one second keep their order.
    const ULONGLONG now = GetNowTick();
    pMessage->m_nDueTick = now - now % 1000 + static_cast<ULONGLONG>(GetMessageDelay()) * 1000;
    auto it = m_arrDelayedMessages.end();
    while (it != m_arrDelayedMessages.begin() && (*(it - 1))->m_nDueTick > pMessage->m_nDueTick)
        --it;
    m_arrDelayedMessages.insert(it, pMessage);
}

void CMerivaneApp::SendDelayedMessage(CDelayedMessage& message)
{
    CNQSocket* pLink = m_pSocket;
    if (!pLink)
        return;
    const LONG nID = static_cast<LONG>(message.m_nRecordID);
    switch (message.m_nType) {
    case NOTIFY_TAV:
        pLink->SendTavChanged(nID);
        break;
    case NOTIFY_DID:
        pLink->SendDIDChanged(nID);
        break;
    case NOTIFY_EXT_LENGTH:
        pLink->SendExtLengthChanged(nID);
        break;
    case NOTIFY_INT_NR:
        pLink->SendIntNrChanged(nID);
        break;
    case NOTIFY_LOC_RES:
        pLink->SendLocResChanged(nID);
        break;
    case NOTIFY_LOC:
        pLink->SendLocChanged(nID);
        break;
    case NOTIFY_MAILBOX:
        pLink->SendMailboxChanged(nID);
        break;
    case NOTIFY_EXTERNAL_DIALLER:
        pLink->SendExternalDiallerChanged(nID);
        break;
    case NOTIFY_WEB_BOX:
        pLink->SendWebBoxChanged(nID);
        break;
    case NOTIFY_WEB_BOX_VAR_DID:
        pLink->SendWebBoxVarDidChanged(nID);
        break;
    default:
        break;
    }
}

void CMerivaneApp::OnDelayedMessageTimer()
{
    // A line sent before the server accepted the link would go out ahead of the handshake's
    // outcome (and corrupt an encrypted stream): due notifications wait for the acceptance.
    const bool bLinkReady = m_pSocket && m_pSocket->IsAuthorised();
    if (!m_arrDelayedMessages.empty() && (bLinkReady || !m_pSocket)) {
        CDelayedMessage* pFirst = m_arrDelayedMessages.front();
        if (GetNowTick() + 500 >= pFirst->m_nDueTick) {
            m_arrDelayedMessages.erase(m_arrDelayedMessages.begin());
            SendDelayedMessage(*pFirst);
            delete pFirst;
        }
    }
    if (m_bCloseReady) {
        SaveViewSettings();
        if (CWnd* pFrame = m_pMainWnd) {
            pFrame->KillTimer(IDT_DELAYED_MESSAGES);
            pFrame->DestroyWindow();
        }
    }
}

void CMerivaneApp::RequestClose()
{
    if (m_bCloseRequested)
        return;
    m_bCloseRequested = true;
    if (!m_bServerMode || !m_pSocket || !m_pSocket->IsAuthorised()) {
        SetCloseReady(true);
        return;
    }
    m_pSocket->SendQuitRequest();
}

void CMerivaneApp::SetCloseReady(bool bReady)
{
    m_bCloseReady = bReady;
    m_bCloseRequested = bReady;
}

void CMerivaneApp::SaveViewSettings()
{
    const std::pair<LONG, CDocTemplate*> views[] = {
        { GS_VIEW_TAV, m_pTavTemplate },
        { GS_VIEW_DID, m_pDIDTemplate },
        { GS_VIEW_EXT_LENGTH, m_pExtLengthTemplate },
        { GS_VIEW_INT_NR, m_pIntNrTemplate },
        { GS_VIEW_LOC_RES, m_pLocResTemplate },
        { GS_VIEW_LOC, m_pLocTemplate },
        { GS_VIEW_MAILBOX, m_pMailboxTemplate },
        { GS_VIEW_EXTERNAL_DIALLER, m_pExternalDiallerTemplate },
        { GS_VIEW_WEB_BOX, m_pWebBoxTemplate },
        { GS_VIEW_WEB_BOX_VAR_DID, m_pWebBoxVarDidTemplate },
    };
    for (const auto& [nID, pTemplate] : views)
        SetSettingBool(nID, HasOpenDocument(pTemplate), false);
    CDBase db(FALSE);
    db.SaveGeneralSettingList();
}

void CMerivaneApp::ReconnectOrTerminate()
{
    // The lost link has arranged its own deletion: it is never touched again.
    m_pSocket = nullptr;
    // A close that waited for the lost link's answer would wait for ever.
    m_bCloseRequested = false;
    m_bCloseReady = false;
    if (m_bConnecting) {
        // The connection dialog is up: it goes on with a fresh link.
        CreateLink();
        return;
    }
    // The closing link is still inside its own handler: the new link and its modal dialog start
    // from the event loop.
    if (CWnd* pFrame = m_pMainWnd) {
        pFrame->PostCall([this] {
            if (!ConnectToServer() && m_pMainWnd)
                m_pMainWnd->SendMessage(WM_COMMAND, ID_TERMINATE_NOW);
        });
    }
}

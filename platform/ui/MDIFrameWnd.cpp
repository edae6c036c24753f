#include "platform/ui/MDIFrameWnd.h"

#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/WndImpl.h"

#include <QMainWindow>

CMDIFrameWnd::CMDIFrameWnd()
{
    MapCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(static_cast<int>(MDITILE_HORIZONTAL)); });
    MapCommand(ID_WINDOW_TILE_VERT, [this] { MDITile(static_cast<int>(MDITILE_VERTICAL)); });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient()
{
    auto client = std::make_unique<CMDIClientWnd>();
    if (!client->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT(), this, 0xE900))
        return FALSE;
    static_cast<QMainWindow*>(GetSafeWidget())->setCentralWidget(client->GetSafeWidget());
    m_pMDIClient = std::move(client);
    return TRUE;
}

void CMDIFrameWnd::MDICascade()
{
    if (m_pMDIClient)
        m_pMDIClient->SendMessage(WM_MDICASCADE);
}

void CMDIFrameWnd::MDITile(int nType)
{
    if (m_pMDIClient)
        m_pMDIClient->SendMessage(WM_MDITILE, static_cast<WPARAM>(nType));
}

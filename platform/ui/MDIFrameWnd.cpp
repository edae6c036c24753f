#include "platform/ui/MDIFrameWnd.h"

#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

CMDIFrameWnd::CMDIFrameWnd()
{
    MapCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(static_cast<int>(MDITILE_HORIZONTAL)); });
    MapCommand(ID_WINDOW_TILE_VERT, [this] { MDITile(static_cast<int>(MDITILE_VERTICAL)); });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(CCreateContext*)
{
    auto client = std::make_unique<CMDIClientWnd>();
    if (!client->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT(), this, AFX_IDW_PANE_FIRST))
        return FALSE;
    auto* area = static_cast<QMdiArea*>(client->GetSafeWidget());
    static_cast<QMainWindow*>(GetSafeWidget())->setCentralWidget(area);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* w) { OnMDIActivate(w); });
    m_pMDIClient = std::move(client);
    return TRUE;
}

void CMDIFrameWnd::OnMDIActivate(QMdiSubWindow* window)
{
    auto* pChild = dynamic_cast<CMDIChildWnd*>(CWndImpl::FromWidget(window));
    if (pChild && !pChild->GetSafeHwnd())
        pChild = nullptr;
    if (pChild == m_pActiveChild)
        return;
    m_pActiveChild = pChild;
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd* pChild)
{
    if (m_pActiveChild != pChild)
        return;
    m_pActiveChild = nullptr;
    // As on the original platform, the child active before it comes to the front.
    if (m_pMDIClient) {
        auto* area = static_cast<QMdiArea*>(m_pMDIClient->GetSafeWidget());
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            auto* pOther = dynamic_cast<CMDIChildWnd*>(CWndImpl::FromWidget(*it));
            if (pOther && pOther != pChild && pOther->GetSafeHwnd() && (*it)->isVisible()) {
                area->setActiveSubWindow(*it);
                break;
            }
        }
    }
    OnUpdateFrameTitle(TRUE);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized
            = m_pActiveChild && m_pActiveChild->GetSafeWidget() && m_pActiveChild->GetSafeWidget()->isMaximized();
    return m_pActiveChild;
}

void CMDIFrameWnd::MDINext()
{
    if (m_pMDIClient)
        static_cast<QMdiArea*>(m_pMDIClient->GetSafeWidget())->activateNextSubWindow();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pActiveChild && m_pActiveChild->RouteCommand(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

BOOL CMDIFrameWnd::RouteOwnCommand(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_pActiveChild && m_pActiveChild->PreTranslateMessage(pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString text = GetTitle();
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pChild = MDIGetActive(&bMaximized);
    CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && pDoc && !pDoc->GetTitle().IsEmpty())
        text += bMaximized ? u" - [" + pDoc->GetTitle() + u"]" : u" - " + pDoc->GetTitle();
    if (GetWindowText() != text)
        SetWindowText(text);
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

/*
 * Runs the multiple-document frame on a QMainWindow whose central widget is the MDI client's
 * QMdiArea. OnCreateClient makes the client. It connects the area's activation signal to
 * OnMDIActivate, which keeps m_pActiveChild and the frame title in step. It also connects each
 * menu holding a Cascade or Tile command to UpdateWindowList, which rebuilds that menu's list of
 * children before it opens. GetMDIChildren yields the shown children in creation order, and both
 * the menu entries and OnCmdMsg address them as AFX_IDM_FIRST_MDICHILD + index. Keys and commands
 * reach the active child before the frame.
 */
#include "platform/ui/MDIFrameWnd.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Marks the Window menu's entries of the children, which are made anew each time it opens.
const char* const kWindowListItem = "mdiWindowListItem";

// True when any action's data holds one of the three Window commands; an action without data
// counts as id 0 and never matches.
bool HoldsWindowCommands(const QMenu* menu)
{
    for (const QAction* action : menu->actions()) {
        const UINT nID = action->data().isValid() ? action->data().toUInt() : 0;
        if (nID == ID_WINDOW_CASCADE || nID == ID_WINDOW_TILE_HORZ || nID == ID_WINDOW_TILE_VERT)
            return true;
    }
    return false;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd()
{
    // Each Window command is handed to the client as WM_MDICASCADE or WM_MDITILE, with the tile
    // kind in wParam.
    MapCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(static_cast<int>(MDITILE_HORIZONTAL)); });
    MapCommand(ID_WINDOW_TILE_VERT, [this] { MDITile(static_cast<int>(MDITILE_VERTICAL)); });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(CCreateContext*)
{
    auto client = std::make_unique<CMDIClientWnd>();
    // An empty rectangle is enough, since setCentralWidget below hands the area to the main
    // window's layout.
    if (!client->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT(), this, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The casts rely on the client's widget being a QMdiArea and the frame's widget being a
    // QMainWindow.
    auto* area = static_cast<QMdiArea*>(client->GetSafeWidget());
    static_cast<QMainWindow*>(GetSafeWidget())->setCentralWidget(area);
    // The connection has the area as its context, so it goes when the area does; an activation
    // change to no window arrives as a null pointer.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* w) { OnMDIActivate(w); });
    // Stored only after Create succeeds; on failure the unique_ptr frees the client and
    // m_pMDIClient stays null.
    m_pMDIClient = std::move(client);
    // The menu bar was made with the frame's widget; its window menu lists the children.
    for (QMenu* menu : static_cast<QMainWindow*>(GetSafeWidget())->menuBar()->findChildren<QMenu*>())
        if (HoldsWindowCommands(menu))
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateWindowList(menu); });
    return TRUE;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> children;
    // Empty before the client exists.
    if (!m_pMDIClient)
        return children;
    auto* area = static_cast<QMdiArea*>(m_pMDIClient->GetSafeWidget());
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
        auto* pChild = dynamic_cast<CMDIChildWnd*>(CWndImpl::FromWidget(w));
        // Sub-windows with no CMDIChildWnd behind them, whose child has no handle, or that are
        // hidden are skipped, so index n is the nth shown child in creation order.
        if (pChild && pChild->GetSafeHwnd() && !w->isHidden())
            children.push_back(pChild);
    }
    return children;
}

void CMDIFrameWnd::UpdateWindowList(QMenu* menu)
{
    // Made before the menu opens, never while one of them runs: they can go at once.
    for (QAction* action : menu->actions())
        if (action->property(kWindowListItem).toBool())
            delete action;
    // With no shown child the menu keeps only its own items, not even a separator.
    const std::vector<CMDIChildWnd*> children = GetMDIChildren();
    if (children.empty())
        return;
    menu->addSeparator()->setProperty(kWindowListItem, true);
    for (size_t i = 0; i < children.size(); ++i) {
        // The id offset is the child's index in this list; OnCmdMsg maps it back through
        // GetMDIChildren when the command comes.
        const UINT nID = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
        // "&1" to "&9", then "1&0": every child keeps a key of its own.
        QString number = QString::number(i + 1);
        number.insert(number.size() - 1, u'&');
        QAction* action = menu->addAction(number + u' ' + ToQString(children[i]->GetWindowText()));
        action->setProperty(kWindowListItem, true);
        action->setData(QVariant(static_cast<uint>(nID)));
        action->setCheckable(true);
        action->setChecked(children[i] == m_pActiveChild);
        // nID is captured by value, so each entry keeps its own id; with the action as context,
        // the connection goes when the next rebuild deletes the action.
        QObject::connect(action, &QAction::triggered, action, [this, nID] { CWndImpl::ForwardCommand(this, nID); });
        QObject::connect(action, &QAction::hovered, action, [this] { SetMessageText(AFX_IDS_IDLEMESSAGE); });
    }
}

void CMDIFrameWnd::OnMDIActivate(QMdiSubWindow* window)
{
    auto* pChild = dynamic_cast<CMDIChildWnd*>(CWndImpl::FromWidget(window));
    // A sub-window with no live CMDIChildWnd behind it counts as no active child.
    if (pChild && !pChild->GetSafeHwnd())
        pChild = nullptr;
    // Returning early when nothing changed keeps the title from being rebuilt on repeated
    // activations of the same child.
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
        // ActivationHistoryOrder puts the most recently activated window last, so walking from the
        // back finds the latest live, visible child other than the one going. If the activation
        // changes, setActiveSubWindow raises subWindowActivated, and OnMDIActivate then sets
        // m_pActiveChild.
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            auto* pOther = dynamic_cast<CMDIChildWnd*>(CWndImpl::FromWidget(*it));
            if (pOther && pOther != pChild && pOther->GetSafeHwnd() && (*it)->isVisible()) {
                area->setActiveSubWindow(*it);
                break;
            }
        }
    }
    // Runs even when no other child was found, so the title drops the closing document.
    OnUpdateFrameTitle(TRUE);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Maximised is read from the child's widget; with no active child or no widget it is FALSE.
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

void CMDIFrameWnd::MDIPrev()
{
    if (m_pMDIClient)
        static_cast<QMdiArea*>(m_pMDIClient->GetSafeWidget())->activatePreviousSubWindow();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    // With no active child, the frame itself is the active frame.
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Ids from AFX_IDM_FIRST_MDICHILD up to 0xFFFF are window-list entries. With three shown
    // children, offsets 0 to 2 resolve to them, and offset 3 returns FALSE, leaving the command
    // unhandled.
    if (nID >= AFX_IDM_FIRST_MDICHILD && nID <= 0xFFFF && (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI)) {
        // The Window menu's list of children: the frame's own, as on the original platform.
        const std::vector<CMDIChildWnd*> children = GetMDIChildren();
        const size_t n = nID - AFX_IDM_FIRST_MDICHILD;
        if (n >= children.size())
            return FALSE;
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (pCmdUI) {
                pCmdUI->m_bHandled = true;
                pCmdUI->Enable(TRUE);
                pCmdUI->SetCheck(children[n] == m_pActiveChild ? 1 : 0);
            }
        } else if (!pHandlerInfo) {
            children[n]->MDIActivate();
        }
        return TRUE;
    }
    // Any other id goes to the active child first, and then to this frame's own map through
    // CFrameWnd.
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
    if (CFrameWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return TranslateMDIKeys(pMsg);
}

BOOL CMDIFrameWnd::TranslateMDIKeys(const MSG* pMsg)
{
    if ((pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) || !m_pActiveChild)
        return FALSE;
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    // GetKeyState is negative while a key is down. Ctrl must be held and Alt must not be, and only
    // F6, Tab and F4 qualify.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || (vk != VK_F6 && vk != VK_TAB && vk != VK_F4))
        return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (vk == VK_F4) {
        // Ctrl+Shift+F4 is left to other handlers.
        if (shift)
            return FALSE;
        // The close button's way: the child decides (its document closes with it).
        if (QWidget* w = m_pActiveChild->GetSafeWidget())
            w->close();
        // TRUE even when the child has no widget, so the key is consumed either way.
        return TRUE;
    }
    // Shift reverses the direction for both F6 and Tab.
    if (shift)
        MDIPrev();
    else
        MDINext();
    return TRUE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString text = GetTitle();
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pChild = MDIGetActive(&bMaximized);
    CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
    // Worked: frame title "App" and document "Doc" give "App - Doc", or "App - [Doc]" while the
    // child is maximised. An empty document title, no active document, or no FWS_ADDTOTITLE leaves
    // "App".
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && pDoc && !pDoc->GetTitle().IsEmpty())
        text += bMaximized ? u" - [" + pDoc->GetTitle() + u"]" : u" - " + pDoc->GetTitle();
    // The text is set only when it differs, so repeated activations cause no title update.
    if (GetWindowText() != text)
        SetWindowText(text);
}

void CMDIFrameWnd::MDICascade()
{
    // Before the client exists, Cascade and Tile do nothing.
    if (m_pMDIClient)
        m_pMDIClient->SendMessage(WM_MDICASCADE);
}

void CMDIFrameWnd::MDITile(int nType)
{
    if (m_pMDIClient)
        m_pMDIClient->SendMessage(WM_MDITILE, static_cast<WPARAM>(nType));
}

/*
 * Implements a frame window as a toolkit main window with a menu bar built from the menu resource,
 * an icon, control bars and a central view. LoadFrame reads the title and accelerators and keeps
 * the creation context for OnCreate. OnCreate passes it to OnCreateClient, which makes the view
 * through the context's factory and adds it to the document. Commands go first to the active view,
 * then to the frame's own map, then to the application. Closing the last frame of an auto-deleting
 * document closes the document, which destroys the frame, and PostNcDestroy then deletes the
 * object.
 */
#include "platform/ui/FrameWnd.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Document.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/ui/MenuWidgets.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"
#include "res/Images.h"
#include "res/StringTable.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

namespace {

// The frame's widget; a close request is forwarded to the owning CWnd rather than handled by the
// widget.
class CFrameWidget : public QMainWindow {
public:
    CFrameWidget(CWnd* owner, QWidget* parent)
        : QMainWindow(parent)
        , m_pOwner(owner)
    {
        // No toolkit menu of its own for the bars: the View menu shows and hides them.
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void closeEvent(QCloseEvent* event) override { CWndImpl::ForwardClose(m_pOwner, event); }

private:
    CWnd* m_pOwner;
};

// The prompt of a command: its string up to the "\n" (the rest is the tooltip).
CString PromptOf(UINT nID)
{
    CString text = LoadResString(nID);
    // "Opens a file\nOpen" gives "Opens a file"; a string without a newline is returned whole.
    const int nl = text.Find(u'\n');
    return nl >= 0 ? text.Left(nl) : text;
}

} // namespace

CFrameWnd::CFrameWnd()
{
    // A frame without the bar leaves the command to the next frame on the route.
    MapCommandEx(ID_VIEW_TOOLBAR, [this] { return OnBarCheck(ID_VIEW_TOOLBAR); });
    MapCommandEx(ID_VIEW_STATUS_BAR, [this] { return OnBarCheck(ID_VIEW_STATUS_BAR); });
    // The update handlers tick the bar commands while their bar is visible and enable each key
    // indicator while its lock is on.
    MapCommandUI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu);
    MapCommandUI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu);
    MapCommandUI(ID_INDICATOR_CAP, &CFrameWnd::OnUpdateKeyIndicator);
    MapCommandUI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator);
    MapCommandUI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator);
}

CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::CreateWidget(QWidget* parentWidget)
{
    auto* frame = new CFrameWidget(this, parentWidget);
    CMenuTemplate menu;
    if (menu.Load(m_nIDResource)) {
        // Each popup refreshes the enabled and checked states of its items just before it opens.
        auto onShow = [this](QMenu* popup) { UpdateMenuActions(popup, this); };
        auto onChosen = [this](UINT nID) { CWndImpl::ForwardCommand(this, nID); };
        for (const auto& popup : menu.m_items) {
            // Only top-level popups become menus on the bar; other top-level items are skipped.
            if (popup.kind != CMenuTemplate::Item::Kind::Popup)
                continue;
            QMenu* bar = frame->menuBar()->addMenu(ToMnemonicText(popup.strText));
            QObject::connect(bar, &QMenu::aboutToShow, bar, [bar, onShow] { onShow(bar); });
            // Closing a menu puts the idle message back in the status bar.
            QObject::connect(bar, &QMenu::aboutToHide, bar, [this] { SetMessageText(AFX_IDS_IDLEMESSAGE); });
            AddMenuItems(bar, popup.children, onChosen, onShow);
        }
        // The status bar's message pane tells what the item under the mouse does.
        for (QAction* action : frame->menuBar()->findChildren<QAction*>()) {
            // Actions without a command id in their data get no prompt.
            if (action->data().isValid())
                QObject::connect(
                    action, &QAction::hovered, action, [this, action] { SetMessageText(action->data().toUInt()); });
        }
    }
    // An empty icon resource leaves the window icon unset, and data that cannot be read as PNG is
    // ignored.
    std::string_view icon = GetIconResource(m_nIDResource);
    if (!icon.empty()) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(icon.data()), static_cast<uint>(icon.size()), "PNG"))
            frame->setWindowIcon(QIcon(pixmap));
    }
    return frame;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_strTitle = LoadResString(nIDResource);
    // An empty title string falls back to the application's name.
    if (m_strTitle.IsEmpty() && AfxGetApp())
        m_strTitle = AfxGetApp()->m_strAppName;
    m_hAccelTable = LoadAccelerators(nIDResource);
    // The menu is built with the widget, before WM_CREATE; the view is made by OnCreateClient.
    m_pCreateContext = pContext;
    // Created without WS_VISIBLE, which ShowWindow applies only after creation succeeds.
    BOOL bOK = CreateWindowOfKind(m_strTitle, dwDefaultStyle & ~WS_VISIBLE, nullptr, pParentWnd, 0);
    // The context belongs to the caller and is kept only while the window is being created.
    m_pCreateContext = nullptr;
    if (bOK && (dwDefaultStyle & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return bOK;
}

void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : u"";
    OnUpdateFrameTitle((m_dwStyle & FWS_ADDTOTITLE) != 0);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString text = m_strTitle;
    CDocument* pDoc = GetActiveDocument();
    // Frame title "App" with document "a.txt" gives "App - a.txt", an empty frame title gives
    // "a.txt", and no document or an empty document title leaves "App".
    if (bAddToTitle && pDoc && !pDoc->GetTitle().IsEmpty())
        text = m_strTitle.IsEmpty() ? pDoc->GetTitle() : m_strTitle + u" - " + pDoc->GetTitle();
    // The caption is set only when it changes, since this also runs at each idle update.
    if (GetWindowText() != text)
        SetWindowText(text);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pActiveView;
    if (pViewNew == pViewOld)
        return;
    m_pActiveView = pViewNew;
    // The old view hears of its deactivation before the new one hears of its activation; with
    // bNotify false neither is told.
    if (bNotify && pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 shows a hidden frame and leaves a visible one as it is.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? -1 : SW_SHOW;
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (m_pActiveView && m_pActiveView->GetSafeWidget())
        m_pActiveView->GetSafeWidget()->setFocus(Qt::ActiveWindowFocusReason);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pFirst = nullptr;
    // Walks a copy of the child list, so children made or destroyed during an update do not
    // disturb the loop.
    for (CWnd* child : std::vector<CWnd*>(GetChildren())) {
        if (auto* pView = dynamic_cast<CView*>(child)) {
            if (!pFirst)
                pFirst = pView;
            pView->OnInitialUpdate();
        }
    }
    // The first view becomes active only when no view is active yet and its window exists.
    if (pFirst && !m_pActiveView && pFirst->GetSafeHwnd())
        SetActiveView(pFirst);
    if (bMakeVisible && GetSafeHwnd()) {
        ActivateFrame();
        if (pDoc)
            pDoc->UpdateFrameCounts();
        OnUpdateFrameTitle(TRUE);
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view comes first, then the frame's own map, then the application.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // Key messages go only through the frame's accelerator table; without a table they are not
        // consumed.
        return hAccel && TranslateAccelerator(GetSafeHwnd(), hAccel, pMsg);
    }
    return FALSE;
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    return m_hAccelTable;
}

void CFrameWnd::UpdateMenuStates()
{
    auto* frame = dynamic_cast<QMainWindow*>(GetSafeWidget());
    if (!frame)
        return;
    // Refreshes each menu found under the menu bar, submenus included.
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        UpdateMenuActions(menu, this);
}

BOOL CFrameWnd::GetMenuItemState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const
{
    auto* frame = dynamic_cast<QMainWindow*>(GetSafeWidget());
    if (!frame)
        return FALSE;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>()) {
        // Submenu entries and actions without a command id are skipped; the first action with id
        // nID answers.
        if (action->menu() || !action->data().isValid() || action->data().toUInt() != nID)
            continue;
        if (pEnabled)
            *pEnabled = action->isEnabled();
        if (pChecked)
            *pChecked = action->isChecked();
        return TRUE;
    }
    return FALSE;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (!GetSafeHwnd())
        return;
    // Each control bar updates its items with this frame as the command target; the caption is
    // refreshed afterwards.
    for (CWnd* child : std::vector<CWnd*>(GetChildren()))
        if (auto* pBar = dynamic_cast<CControlBar*>(child))
            pBar->OnUpdateCmdUI(this, TRUE);
    OnUpdateFrameTitle((m_dwStyle & FWS_ADDTOTITLE) != 0);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CWnd* child : GetChildren())
        if (auto* pBar = dynamic_cast<CControlBar*>(child); pBar && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar)
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    // Only the alignment bits are kept; zero lets DockControlBar allow any side.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar)
{
    auto* frame = dynamic_cast<QMainWindow*>(GetSafeWidget());
    auto* bar = pBar ? qobject_cast<QToolBar*>(pBar->GetSafeWidget()) : nullptr;
    if (!frame || !bar)
        return;
    // The bar's own dock style is narrowed by the frame's docking sides, or by none when
    // EnableDocking was not called.
    const DWORD allowed = pBar->GetDockStyle() & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
    static const struct {
        DWORD align;
        Qt::ToolBarArea area;
    } sides[] = {
        { CBRS_ALIGN_TOP, Qt::TopToolBarArea },
        { CBRS_ALIGN_BOTTOM, Qt::BottomToolBarArea },
        { CBRS_ALIGN_LEFT, Qt::LeftToolBarArea },
        { CBRS_ALIGN_RIGHT, Qt::RightToolBarArea },
    };
    // The bar's own side first, then the others in the order above.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    bool found = false;
    // A bar styled for the bottom but allowed only left and right finds nothing here and gets the
    // left side, the first allowed one in the table; with no side allowed it goes to the top.
    for (const auto& s : sides)
        if (!found && (pBar->GetBarStyle() & s.align) && (allowed & s.align))
            area = s.area, found = true;
    for (const auto& s : sides)
        if (!found && (allowed & s.align))
            area = s.area, found = true;
    frame->addToolBar(area, bar);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // Pane 0 of the status bar holds the message; without a status bar nothing is shown.
    if (auto* pBar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        pBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString prompt = PromptOf(nID);
    // A command without a prompt shows the idle message instead.
    if (prompt.IsEmpty())
        prompt = PromptOf(AFX_IDS_IDLEMESSAGE);
    SetMessageText(prompt);
}

void CFrameWnd::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(GetActiveFrame()->GetHelpContext(), HELP_CONTEXT);
}

void CFrameWnd::OnContextHelp()
{
    // Context help opens the same topic as plain help.
    OnHelp();
}

void CFrameWnd::OnHelpFinder()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, HELP_FINDER);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // Returning FALSE leaves the command unhandled by this frame.
    if (!pBar)
        return FALSE;
    // Toggles the bar: a visible one is hidden, a hidden one shown.
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        // Not a document frame's to say: the frame around it decides.
        if (GetParentFrame())
            pCmdUI->ContinueRouting();
        else
            pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const int vk = pCmdUI->m_nID == ID_INDICATOR_CAP ? VK_CAPITAL
        : pCmdUI->m_nID == ID_INDICATOR_NUM          ? VK_NUMLOCK
                                                     : VK_SCROLL;
    // Bit 0 of the key state is the toggle, so the indicator is enabled while the lock is on.
    pCmdUI->Enable((GetKeyState(vk) & 1) != 0);
}

int CFrameWnd::OnCreate()
{
    // The view is made during WM_CREATE; returning -1 makes the frame's creation fail.
    return OnCreateClient(m_pCreateContext) ? 0 : -1;
}

void CFrameWnd::OnClose()
{
    CDocument* pDoc = GetActiveDocument();
    // The document can refuse to let the frame close.
    if (pDoc && !pDoc->CanCloseFrame(this))
        return;
    if (pDoc && pDoc->m_bAutoDelete) {
        // The document's last frame closes the document, which destroys the frame.
        bool otherFrame = false;
        for (CView* pView : pDoc->GetViews())
            if (pView->GetParentFrame() != this)
                otherFrame = true;
        // Only when no view of the document sits in another frame; otherwise only this frame is
        // destroyed and the document stays open.
        if (!otherFrame) {
            pDoc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext)
{
    // Without a context or a view factory the frame gets no view and creation still succeeds.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CView* pView = pContext->m_pNewViewClass();
    if (!pView)
        return nullptr;
    // The view joins the document before its window is created.
    if (pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(pView);
    if (!pView->Create(nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT(), this, nID)) {
        // A view that never came up is no view of the document.
        delete pView;
        return nullptr;
    }
    // The view's widget becomes the main window's central area.
    SetClientWidget(pView->GetSafeWidget());
    return pView;
}

void CFrameWnd::SetClientWidget(QWidget* widget)
{
    if (auto* frame = dynamic_cast<QMainWindow*>(GetSafeWidget()))
        frame->setCentralWidget(widget);
}

void CFrameWnd::OnDestroy()
{
    // Cleared before the base destroys the children, so command routing no longer reaches a view
    // that is going away.
    m_pActiveView = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // The frame deletes itself once its window is gone; after a successful LoadFrame the caller
    // does not delete it.
    delete this;
}

/*
 * Puts a frame window inside the main window's MDI area and ties it into the MDI frame's key and
 * command routing. CreateWidget wraps the frame in a subwindow whose close requests go back to the
 * window object, and hands it to the MDI client for placement. SetClientWidget later grows the
 * subwindow to fit its content. Key messages are translated for the MDI frame with the document
 * template's accelerators. Commands go to the active view, then the child, then the MDI frame's
 * own routing, and reach the application only when there is no MDI frame.
 */
#include "platform/ui/MDIChildWnd.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class CChildFrameWidget : public QMdiSubWindow {
public:
    explicit CChildFrameWidget(CWnd* owner)
        : m_pOwner(owner)
    {
        // The window object decides when the widget goes.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent* event) override { CWndImpl::ForwardClose(m_pOwner, event); }

private:
    CWnd* m_pOwner;
};

} // namespace

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // With no parent the main window is tried; a parent that is not an MDI frame, or one with no
    // MDI client, fails the load.
    auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
    if (!pMDIFrame || !pMDIFrame->GetMDIClient())
        return FALSE;
    // The child's real parent is the MDI client, not the frame, so GetMDIFrame has to climb two
    // levels.
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pMDIFrame->GetMDIClient(), pContext);
}

QWidget* CMDIChildWnd::CreateWidget(QWidget* parentWidget)
{
    auto* sub = new CChildFrameWidget(this);
    // Only a parent widget that maps back to a CMDIClientWnd takes the subwindow into its area.
    if (auto* pClient = dynamic_cast<CMDIClientWnd*>(CWndImpl::FromWidget(parentWidget)))
        pClient->AddChildWindow(sub);
    // The main window's icon stands for a document that has none of its own.
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeWidget())
        sub->setWindowIcon(pMain->GetSafeWidget()->windowIcon());
    return sub;
}

void CMDIChildWnd::SetClientWidget(QWidget* widget)
{
    auto* sub = static_cast<QMdiSubWindow*>(GetSafeWidget());
    sub->setWidget(widget);
    // The content arrives after placement, so once it is set the subwindow grows to the content's
    // minimum size.
    CMDIClientWnd::FitChildWindow(sub);
}

void CMDIChildWnd::SetWidgetText(const CString& text)
{
    if (QWidget* w = GetSafeWidget())
        w->setWindowTitle(ToQString(text));
}

CString CMDIChildWnd::GetWidgetText() const
{
    QWidget* w = GetSafeWidget();
    return w ? FromQString(w->windowTitle()) : CString();
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    CWnd* pClient = GetParent();
    // Parent is the MDI client and its parent is the frame; null when either step is missing or is
    // not an MDI frame.
    return pClient ? dynamic_cast<CMDIFrameWnd*>(pClient->GetParent()) : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    auto* sub = static_cast<QMdiSubWindow*>(GetSafeWidget());
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CFrameWnd::ActivateFrame(nCmdShow);
    MDIActivate();
}

HACCEL CMDIChildWnd::GetDefaultAccelerator()
{
    CDocument* pDoc = GetActiveDocument();
    // The template's table wins; the child's own table serves when there is no document, no
    // template or no table.
    if (pDoc && pDoc->GetDocTemplate() && pDoc->GetDocTemplate()->GetAcceleratorTable())
        return pDoc->GetDocTemplate()->GetAcceleratorTable();
    return m_hAccelTable;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // A child has no menu: its keys stand for commands of the MDI frame.
        HACCEL hAccel = GetDefaultAccelerator();
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // Translation targets the MDI frame's window, so accelerator commands reach the frame;
        // without a table or a frame the key is not translated (FALSE).
        return hAccel && pFrame && TranslateAccelerator(pFrame->GetSafeHwnd(), hAccel, pMsg);
    }
    return FALSE;
}

BOOL CMDIChildWnd::RouteCommand(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    // The child's own handlers come after its active view's.
    return CWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteCommand(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    // With an MDI frame, the frame's RouteOwnCommand gives the final answer; the application is
    // tried only when there is no MDI frame.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        return pFrame->RouteOwnCommand(nID, nCode, pCmdUI, pHandlerInfo);
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDoc = GetActiveDocument();
    // The frame's own title is used when bAddToTitle is false or there is no active document.
    CString text = bAddToTitle && pDoc ? pDoc->GetTitle() : GetTitle();
    if (GetWindowText() != text)
        SetWindowText(text);
    // After the child's caption changes, the MDI frame updates its own title.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnDestroy()
{
    // The MDI frame hears of the child before the base destroys it, while GetMDIFrame can still
    // climb the parents.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnChildDestroyed(this);
    CFrameWnd::OnDestroy();
}

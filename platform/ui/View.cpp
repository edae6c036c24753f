/*
 * Builds the view's widget, which takes focus by click or Tab and fills with the palette's Base
 * color, and routes commands through the window's own map, then the document's. On destruction the
 * frame's active view is cleared first; then PostNcDestroy deletes the object, whose destructor
 * leaves the document's view list.
 */
#include "platform/ui/View.h"

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WndImpl.h"

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

QWidget* CView::CreateWidget(QWidget* parentWidget)
{
    QWidget* widget = CWnd::CreateWidget(parentWidget);
    // A view takes the keyboard when its frame is activated.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
    return widget;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    UpdateWindow();
}

void CView::OnDraw(CDC*) { }

void CView::OnActivateView(BOOL, CView*, CView*) { }

BOOL CView::GetListSelection(BOOL& bHasSelection) const
{
    bHasSelection = FALSE;
    return FALSE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

void CView::OnDestroy()
{
    // This runs before PostNcDestroy deletes this object, so the frame never keeps a pointer to a
    // deleted view.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    delete this;
}

/*
 * Hands the view's window work to its CListCtrlCore: creation, the widget and its client area,
 * invalidation and messages. The core handles each message first, and CView's default handling
 * gets whatever it leaves.
 */
#include "platform/ui/ListView.h"

#include <QWidget>

CListView::CListView()
    : m_core(*this)
{
}

CListView::~CListView() = default;

BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The derived view's bits are added to whatever style the caller already set, before CView
    // sees the structure.
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}

int CListView::OnCreate()
{
    // The core is set up before CView's own creation runs.
    m_core.OnCreated();
    return CView::OnCreate();
}

QWidget* CListView::CreateWidget(QWidget* parentWidget)
{
    return m_core.CreateWidget(parentWidget);
}

RECT CListView::GetClientAreaInWidget() const
{
    return m_core.ClientAreaInWidget();
}

void CListView::InvalidateWidget(const RECT* lpRect, BOOL)
{
    m_core.InvalidateClient(lpRect);
}

LRESULT CListView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message the core takes returns the core's result; any other falls through to CView.
    if (m_core.Handle(message, wParam, lParam, result))
        return result;
    return CView::DefWindowProc(message, wParam, lParam);
}

void CListView::DrawItem(LPDRAWITEMSTRUCT) { }

void CListView::MeasureItem(LPMEASUREITEMSTRUCT) { }

BOOL CListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (ReflectOwnerDraw(*this, message, lParam))
        return TRUE;
    return CView::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CListView::GetListSelection(BOOL& bHasSelection) const
{
    // Always TRUE, since a list view always has a selection state to report.
    bHasSelection = GetSelectedCount() > 0;
    return TRUE;
}

/*
 * Joins the CListCtrl window to CListCtrlCore, which is built with a reference to this window.
 * Creation, widget building, client geometry, invalidation and default message handling all pass
 * to the core; messages the core leaves unhandled go to CWnd.
 */
#include "platform/ui/ListCtrl.h"

CListCtrl::CListCtrl()
    : m_core(*this)
{
}

CListCtrl::~CListCtrl()
{
    // The items go while the control can still tell its parent.
    if (GetSafeHwnd())
        DestroyWindowNow();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The extended style is stored before Create so it is in place when the window is made.
    m_dwExStyle = dwExStyle;
    return Create(dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::OnCreate()
{
    m_core.OnCreated();
    return 0;
}

QWidget* CListCtrl::CreateWidget(QWidget* parentWidget)
{
    return m_core.CreateWidget(parentWidget);
}

RECT CListCtrl::GetClientAreaInWidget() const
{
    return m_core.ClientAreaInWidget();
}

void CListCtrl::InvalidateWidget(const RECT* lpRect, BOOL)
{
    m_core.InvalidateClient(lpRect);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The core handles the message first; CWnd's default gets only what the core leaves unhandled.
    if (m_core.Handle(message, wParam, lParam, result))
        return result;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) { }

void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) { }

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Reflected owner-draw messages go to DrawItem and MeasureItem; all other messages go to the
    // base class.
    if (ReflectOwnerDraw(*this, message, lParam))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

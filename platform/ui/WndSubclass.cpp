#include "platform/ui/Wnd.h"

#include "platform/ui/WndImpl.h"

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (m_bCreated || !pParent)
        return FALSE;
    CWnd* old = pParent->GetDlgItem(static_cast<int>(nID));
    if (!old || old == this || !old->GetSafeWidget())
        return FALSE;
    QWidget* oldWidget = old->GetSafeWidget();
    RECT rc;
    old->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    DWORD style = old->GetStyle() | (oldWidget->isVisibleTo(oldWidget->parentWidget()) ? WS_VISIBLE : 0);
    if (!oldWidget->isEnabled())
        style |= WS_DISABLED;
    m_dwExStyle = old->GetExStyle();
    CString text = old->GetWindowText();
    // The widget that comes before the old one in the tab order: the new one takes its place.
    QWidget* before = oldWidget->previousInFocusChain();
    QWidget* under = nullptr;
    const QObjectList& siblings = oldWidget->parentWidget()->children();
    int at = siblings.indexOf(oldWidget);
    for (int i = at + 1; i < siblings.size() && !under; ++i)
        if (siblings[i]->isWidgetType())
            under = static_cast<QWidget*>(siblings[i]);
    if (before == oldWidget)
        before = nullptr;
    old->DestroyWindowNow();
    if (!CreateWindowOfKind(text, style, &rc, pParent, nID))
        return FALSE;
    QWidget* widget = GetSafeWidget();
    if (before && before != widget)
        QWidget::setTabOrder(before, widget);
    if (under)
        widget->stackUnder(under);
    return TRUE;
}

/*
 * Swaps a parent's existing child control for this window: reads the old control's rectangle in
 * parent client coordinates, its style, extended style, visibility, enabled state and text,
 * destroys it, then creates this window with those values and the same id. It returns FALSE
 * without touching anything when this window already exists, the parent is null, or the id names
 * no widget or names this window itself.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogNavigation.h"
#include "platform/ui/WndImpl.h"

#include <algorithm>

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
    // The new window takes the old one's place among the children (the template order, which
    // labels and Tab follow) and in the stacking order.
    auto& siblings = pParent->m_children;
    const auto at = std::find(siblings.begin(), siblings.end(), old) - siblings.begin();
    QWidget* under = nullptr;
    const QObjectList& widgets = oldWidget->parentWidget()->children();
    // The first sibling widget above the old one in stacking order; the new widget is stacked
    // under it, so it takes the old one's place.
    for (qsizetype i = widgets.indexOf(oldWidget) + 1; i < widgets.size() && !under; ++i)
        if (widgets[i]->isWidgetType())
            under = static_cast<QWidget*>(widgets[i]);
    old->DestroyWindowNow();
    if (!CreateWindowOfKind(text, style, &rc, pParent, nID))
        return FALSE;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin() + std::min<std::ptrdiff_t>(at, std::ssize(siblings)), this);
    if (under)
        GetSafeWidget()->stackUnder(under);
    if (dynamic_cast<CDialog*>(pParent))
        CDialogNavigation::Arrange(*pParent);
    return TRUE;
}

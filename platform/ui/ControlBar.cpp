/*
 * Both setters store the value, then re-apply the whole bar style to the widget.
 */
#include "platform/ui/ControlBar.h"

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwBarStyle = dwStyle;
    ApplyBarStyle();
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    ApplyBarStyle();
}

/*
 * Gives the DC a measuring surface over the window's widget and client rectangle; a null window
 * gets no widget and an empty rectangle.
 */
#include "platform/ui/ClientDC.h"

#include "platform/ui/PainterSurface.h"
#include "platform/ui/WndImpl.h"

CClientDC::CClientDC(CWnd* pWnd)
{
    RECT client {};
    if (pWnd)
        pWnd->GetClientRect(&client);
    m_pSurface = std::make_unique<CMeasureSurface>(pWnd ? pWnd->GetSafeWidget() : nullptr, ToQRect(client));
    SetSurface(m_pSurface.get());
}

CClientDC::~CClientDC() = default;

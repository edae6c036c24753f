/*
 * Gives a window's paint handler a device context. Inside a paint it shares the surface being
 * painted and takes its bounds as the paint area; anywhere else it owns a measuring surface that
 * draws nothing.
 */
#include "platform/ui/PaintDC.h"

#include "platform/ui/PainterSurface.h"
#include "platform/ui/WndImpl.h"

CPaintDC::CPaintDC(CWnd* pWnd)
{
    m_ps.hdc = GetSafeHdc();
    CDC* current = CWndImpl::PaintDCOf(pWnd);
    if (current && current->GetSurface()) {
        SetSurface(current->GetSurface());
        m_ps.rcPaint = current->GetSurface()->GetBounds();
        return;
    }
    m_pOwnSurface = std::make_unique<CMeasureSurface>(pWnd ? pWnd->GetSafeWidget() : nullptr);
    SetSurface(m_pOwnSurface.get());
}

CPaintDC::~CPaintDC()
{
    // A shared surface keeps no clip of ours beyond this device context.
    if (!m_pOwnSurface && GetSurface())
        GetSurface()->SetClip(nullptr);
}

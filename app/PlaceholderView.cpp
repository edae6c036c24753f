#include "app/PlaceholderView.h"

void CPlaceholderView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CMerivaneApp* pApp = GetMerivaneApp())
        pApp->*m_slot = this;
}

void CPlaceholderView::Invalidate(BOOL)
{
    UpdateWindow();
}

void CPlaceholderView::PostNcDestroy()
{
    // A newer overview of the type may have taken the slot meanwhile.
    if (CMerivaneApp* pApp = GetMerivaneApp(); pApp && pApp->*m_slot == this)
        pApp->*m_slot = nullptr;
    CView::PostNcDestroy();
}

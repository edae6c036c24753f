// CClientDC: a device context of a window's client area outside painting: it measures texts in
// the window's font and answers the screen's capabilities, and draws nothing (the toolkit paints
// windows only while they repaint).
#pragma once

#include "platform/ui/DC.h"

#include <memory>

class CWnd;
class CDCSurface;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    std::unique_ptr<CDCSurface> m_pSurface;
};

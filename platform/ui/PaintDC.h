// CPaintDC: the device context of a paint, made inside WM_PAINT (OnPaint) of a window; it draws
// on the paint being delivered, in client coordinates. Made outside a paint it draws nothing.
#pragma once

#include "platform/ui/DC.h"

#include <memory>

class CWnd;
class CDCSurface;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    std::unique_ptr<CDCSurface> m_pOwnSurface;
};

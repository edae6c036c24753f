// CDCSurface: what a device context draws on — the toolkit's painter over a window, a measuring
// surface that draws nothing, or a recording surface for tests. The device context does the
// layout (alignment, ellipsis, clipping state, colours) and hands the surface finished pieces in
// client coordinates. No toolkit here.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/WinGdi.h"

#include <vector>

// One piece of text: drawn with its top-left at origin, in font and colour, cut to the clip
// rectangle when bClip, on an opaque background rectangle when bOpaque. nFormat is the DrawText
// format of the call (0 for ExtTextOut / TextOut), nOptions its ExtTextOut options, rcLayout the
// rectangle the caller gave.
struct CDCText {
    POINT origin;
    CString text;
    LOGFONT font;
    COLORREF color = 0;
    bool bOpaque = false;
    COLORREF bkColor = 0;
    RECT rcOpaque;
    bool bClip = false;
    RECT rcClip;
    UINT nFormat = 0;
    UINT nOptions = 0;
    RECT rcLayout;
};

class CDCSurface {
public:
    virtual ~CDCSurface() = default;

    virtual void FillRect(const RECT& rc, COLORREF color) = 0;
    virtual void DrawTextPiece(const CDCText& text) = 0;
    // The focus frame: a dotted frame (every other pixel) in the inverse of what lies under it.
    virtual void DrawFocusRect(const RECT& rc) = 0;
    // A frame control (DFC_BUTTON with DFCS_BUTTONCHECK: a check box) in the rectangle.
    virtual void DrawFrameControl(const RECT& rc, UINT nType, UINT nState) = 0;
    virtual void DrawLine(POINT from, POINT to, int nPenStyle, int nWidth, COLORREF color) = 0;
    // Image nImage of the image list with its top-left at rc's, cut to rc (ILD_* style).
    virtual void DrawImage(HIMAGELIST hImageList, int nImage, const RECT& rc, UINT nStyle) = 0;
    // The clipping region from now on (null: none).
    virtual void SetClip(const std::vector<RECT>* pRects) = 0;

    // Measuring: the size of a text in a font (no prefix or tab handling), the font's metrics.
    virtual SIZE MeasureText(const LOGFONT& font, const CString& text) = 0;
    virtual TEXTMETRIC GetMetrics(const LOGFONT& font) = 0;
    // The font used while the device context has none selected.
    virtual LOGFONT GetDefaultFont() = 0;
    virtual int GetBitsPerPixel() = 0;
    virtual int GetPixelsPerInch() = 0;
    // The area that may be painted, in client coordinates (the paint's update rectangle, or the
    // whole client area).
    virtual RECT GetBounds() = 0;
};

// CRecordingDC: a device context that draws nothing and records what would have been drawn —
// each fill, text, focus rectangle, frame control, line and image with its rectangle, colours,
// text, flags and the clipping in force — so that tests check drawing decisions without
// comparing pixels. Texts measure with fixed metrics: every UTF-16 unit nCharWidth pixels wide,
// every line nLineHeight pixels high. No toolkit here.
#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/DCSurface.h"

#include <memory>
#include <vector>

struct CDrawOp {
    enum class Kind { Fill, Text, FocusRect, FrameControl, Line, Image };
    Kind kind = Kind::Fill;
    // Fill, focus rectangle, frame control, image: the rectangle; text: the text's own extent
    // (origin and measured size); line: from the top-left to the bottom-right point.
    RECT rc;
    COLORREF color = 0;
    // Texts: the opaque background (bOpaque) and the DrawText format or ExtTextOut options.
    bool bOpaque = false;
    COLORREF bkColor = 0;
    RECT rcOpaque;
    CString text;
    UINT nFormat = 0;
    UINT nOptions = 0;
    RECT rcLayout;
    LOGFONT font;
    // Frame controls: the kind (DFC_*) and state (DFCS_*); images: the image index and style.
    UINT nType = 0;
    UINT nState = 0;
    // The clipping region when the operation ran (empty: none) and the text's own clip.
    std::vector<RECT> clip;
    bool bTextClip = false;
    RECT rcTextClip;
};

class CRecordingSurface : public CDCSurface {
public:
    CRecordingSurface(int nCharWidth, int nLineHeight, RECT rcBounds);

    void FillRect(const RECT& rc, COLORREF color) override;
    void DrawTextPiece(const CDCText& text) override;
    void DrawFocusRect(const RECT& rc) override;
    void DrawFrameControl(const RECT& rc, UINT nType, UINT nState) override;
    void DrawLine(POINT from, POINT to, int nPenStyle, int nWidth, COLORREF color) override;
    void DrawImage(HIMAGELIST hImageList, int nImage, const RECT& rc, UINT nStyle) override;
    void SetClip(const std::vector<RECT>* pRects) override;
    SIZE MeasureText(const LOGFONT& font, const CString& text) override;
    TEXTMETRIC GetMetrics(const LOGFONT& font) override;
    LOGFONT GetDefaultFont() override;
    int GetBitsPerPixel() override { return m_nBitsPerPixel; }
    int GetPixelsPerInch() override { return 96; }
    RECT GetBounds() override { return m_rcBounds; }

    std::vector<CDrawOp> m_ops;
    int m_nBitsPerPixel = 32;

private:
    CDrawOp& Add(CDrawOp::Kind kind, const RECT& rc);

    int m_nCharWidth;
    int m_nLineHeight;
    RECT m_rcBounds;
    std::vector<RECT> m_clip;
};

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int nCharWidth = 6, int nLineHeight = 13, RECT rcBounds = RECT { 0, 0, 2000, 2000 });

    const std::vector<CDrawOp>& Ops() const { return m_surface.m_ops; }
    void Clear() { m_surface.m_ops.clear(); }
    // The operations of one kind, in drawing order.
    std::vector<CDrawOp> OpsOf(CDrawOp::Kind kind) const;
    // The first text operation that drew exactly this text; null when none did.
    const CDrawOp* FindText(const CString& text) const;
    void SetBitsPerPixel(int nBits) { m_surface.m_nBitsPerPixel = nBits; }
    CRecordingSurface& Surface() { return m_surface; }

private:
    CRecordingSurface m_surface;
};

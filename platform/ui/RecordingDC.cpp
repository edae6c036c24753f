/*
 * Implements the recording surface behind CRecordingDC. Each drawing call appends a CDrawOp to
 * m_ops instead of painting, and every op carries the clip set by the last SetClip. Measuring
 * calls answer from the fixed character width and line height. CRecordingDC owns the surface,
 * installs it as its own surface at construction, and its query helpers read m_ops back in drawing
 * order.
 */
#include "platform/ui/RecordingDC.h"

CRecordingSurface::CRecordingSurface(int nCharWidth, int nLineHeight, RECT rcBounds)
    : m_nCharWidth(nCharWidth)
    , m_nLineHeight(nLineHeight)
    , m_rcBounds(rcBounds)
{
}

// Copies the current clip list into the op, so a later SetClip cannot change what earlier ops
// recorded. The returned reference points into m_ops and holds only until the next push_back, so
// callers fill in their extra fields at once.
CDrawOp& CRecordingSurface::Add(CDrawOp::Kind kind, const RECT& rc)
{
    CDrawOp op;
    op.kind = kind;
    op.rc = rc;
    op.clip = m_clip;
    m_ops.push_back(op);
    return m_ops.back();
}

void CRecordingSurface::FillRect(const RECT& rc, COLORREF color)
{
    Add(CDrawOp::Kind::Fill, rc).color = color;
}

void CRecordingSurface::DrawTextPiece(const CDCText& text)
{
    // The recorded rc is the text's own extent from its origin: with the default 6-pixel width and
    // 13-pixel height, "Hello" at (10, 20) records {10, 20, 40, 33}.
    SIZE size = MeasureText(text.font, text.text);
    CDrawOp& op = Add(
        CDrawOp::Kind::Text, RECT { text.origin.x, text.origin.y, text.origin.x + size.cx, text.origin.y + size.cy });
    op.color = text.color;
    op.bOpaque = text.bOpaque;
    op.bkColor = text.bkColor;
    op.rcOpaque = text.rcOpaque;
    op.text = text.text;
    op.nFormat = text.nFormat;
    op.nOptions = text.nOptions;
    op.rcLayout = text.rcLayout;
    op.font = text.font;
    op.bTextClip = text.bClip;
    op.rcTextClip = text.rcClip;
}

void CRecordingSurface::DrawFocusRect(const RECT& rc)
{
    Add(CDrawOp::Kind::FocusRect, rc);
}

void CRecordingSurface::DrawFrameControl(const RECT& rc, UINT nType, UINT nState)
{
    CDrawOp& op = Add(CDrawOp::Kind::FrameControl, rc);
    op.nType = nType;
    op.nState = nState;
}

// Pen style and width are not recorded; rc holds the two end points as given, not a normalized
// rectangle, so right may be less than left.
void CRecordingSurface::DrawLine(POINT from, POINT to, int, int, COLORREF color)
{
    Add(CDrawOp::Kind::Line, RECT { from.x, from.y, to.x, to.y }).color = color;
}

void CRecordingSurface::DrawImage(HIMAGELIST, int nImage, const RECT& rc, UINT nStyle)
{
    CDrawOp& op = Add(CDrawOp::Kind::Image, rc);
    op.nType = static_cast<UINT>(nImage);
    op.nState = nStyle;
}

// Null clears the clip; otherwise the list is copied, so the caller's vector need not outlive this
// call.
void CRecordingSurface::SetClip(const std::vector<RECT>* pRects)
{
    m_clip = pRects ? *pRects : std::vector<RECT>();
}

SIZE CRecordingSurface::MeasureText(const LOGFONT&, const CString& text)
{
    return SIZE { m_nCharWidth * text.GetLength(), m_nLineHeight };
}

TEXTMETRIC CRecordingSurface::GetMetrics(const LOGFONT&)
{
    TEXTMETRIC tm;
    tm.tmHeight = m_nLineHeight;
    // Ascent is four fifths of the line height in integer arithmetic and descent takes the rest,
    // so the two add up to tmHeight: 13 gives ascent 10 and descent 3.
    tm.tmAscent = m_nLineHeight * 4 / 5;
    tm.tmDescent = m_nLineHeight - tm.tmAscent;
    tm.tmAveCharWidth = m_nCharWidth;
    tm.tmMaxCharWidth = m_nCharWidth;
    tm.tmWeight = FW_NORMAL;
    return tm;
}

LOGFONT CRecordingSurface::GetDefaultFont()
{
    LOGFONT lf;
    lf.lfHeight = -m_nLineHeight;
    return lf;
}

CRecordingDC::CRecordingDC(int nCharWidth, int nLineHeight, RECT rcBounds)
    : m_surface(nCharWidth, nLineHeight, rcBounds)
{
    // From here everything drawn through this DC lands in m_surface.m_ops, and the surface lives
    // exactly as long as the DC.
    SetSurface(&m_surface);
}

std::vector<CDrawOp> CRecordingDC::OpsOf(CDrawOp::Kind kind) const
{
    std::vector<CDrawOp> out;
    for (const CDrawOp& op : m_surface.m_ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// The pointer points into m_ops and is good only until the next drawing call or Clear.
const CDrawOp* CRecordingDC::FindText(const CString& text) const
{
    for (const CDrawOp& op : m_surface.m_ops)
        if (op.kind == CDrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

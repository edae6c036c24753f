/*
 * Implements a device context that keeps its drawing state (colours, background mode, selected
 * font, brush and pen, clip rectangles, pen position) in m_state and forwards finished drawing to
 * an optional CDCSurface. SaveDC pushes copies of that state onto m_saved. RestoreDC goes back to
 * a level and then sends the clip to the surface again, because the surface keeps its own copy.
 * DrawText strips prefixes, expands tabs, breaks lines and adds ellipses using the surface's
 * measurements, then passes each line to the private DrawLine as one CDCText piece. Public
 * operations check for a missing surface and then draw nothing.
 */
#include "platform/ui/DC.h"

#include "platform/ui/DCSurface.h"
#include "platform/ui/Rgn.h"

#include <algorithm>
#include <utility>

namespace {

const CString kEllipsis = u"...";

// "&&" becomes "&"; a single "&" (the mark of the following character) is dropped.
CString StripPrefix(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        // A doubled "&" gives one "&" and any other "&" is skipped, so "&&Save &As" becomes "&Save
        // As"; a trailing lone "&" is dropped too.
        if (c == u'&') {
            if (i + 1 < text.GetLength() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

// Tabs to spaces, up to the next multiple of eight characters.
CString ExpandTabs(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The do-while always adds at least one space, then pads the output length to the next
        // multiple of eight: after "ab" a tab adds six spaces, and after eight characters it adds
        // a full eight.
        if (text[i] == u'\t') {
            do
                out += u' ';
            while (out.GetLength() % 8 != 0);
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        // "\r", "\n" and the pair "\r\n" each end one line, because i skips the "\n" of the pair.
        // The last line is pushed after the loop, so "a\n" gives {"a", ""} and an empty text gives
        // one empty line.
        if (c == u'\r' || c == u'\n') {
            lines.push_back(line);
            line.Empty();
            if (c == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    return lines;
}

} // namespace

CDC::CDC() = default;

CDC::CDC(CDCSurface* pSurface)
{
    SetSurface(pSurface);
}

CDC::~CDC() = default;

void CDC::SetSurface(CDCSurface* pSurface)
{
    m_pSurface = pSurface;
    // The default font is created only when there is a surface to describe it; GetCurrentFont
    // falls back to it whenever no other font is selected.
    if (m_pSurface) {
        LOGFONT lf = m_pSurface->GetDefaultFont();
        m_defaultFont.CreateFontIndirect(&lf);
    }
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return std::exchange(m_state.crText, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_state.crBk, crColor);
}

int CDC::SetBkMode(int nBkMode)
{
    // Any other mode is refused with 0 and the current mode stays in place.
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(m_state.nBkMode, nBkMode);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = GetCurrentFont();
    // Selecting m_defaultFont is stored as null, the same as having nothing selected; a null pFont
    // leaves the selection unchanged and only reports the current font.
    if (pFont)
        m_state.pFont = pFont == &m_defaultFont ? nullptr : pFont;
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    // Unlike fonts, a null brush or pen is stored and clears the selection: PatBlt then fails and
    // LineTo uses its default solid pen.
    return std::exchange(m_state.pBrush, pBrush);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return std::exchange(m_state.pPen, pPen);
}

CFont* CDC::GetCurrentFont() const
{
    return m_state.pFont ? m_state.pFont : const_cast<CFont*>(&m_defaultFont);
}

LOGFONT CDC::CurrentFontDescription() const
{
    LOGFONT lf;
    GetCurrentFont()->GetLogFont(&lf);
    return lf;
}

int CDC::SaveDC()
{
    if (!m_pSurface)
        return 0;
    // The returned level is the stack depth after the push.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // A negative argument counts back from the top: with three saved states, -1 gives level 3 and
    // -3 gives level 1. Zero or a level outside 1..size fails and leaves the state untouched.
    int level = nSavedDC < 0 ? static_cast<int>(m_saved.size()) + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > static_cast<int>(m_saved.size()))
        return FALSE;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    // The restored level is removed along with every later one, so the stack keeps n - 1 entries
    // and RestoreDC(1) empties it.
    m_saved.resize(static_cast<size_t>(level - 1));
    ApplyClip();
    return TRUE;
}

void CDC::ApplyClip()
{
    if (m_pSurface)
        m_pSurface->SetClip(m_state.clip ? &*m_state.clip : nullptr);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    CRect bounds = m_pSurface ? m_pSurface->GetBounds() : CRect();
    // Without a clip the box is the surface bounds; with one, the clip is first cut to those
    // bounds. Without a surface the bounds are an empty rectangle.
    std::vector<RECT> area = m_state.clip ? CRgn::Intersect(*m_state.clip, bounds) : std::vector<RECT> { bounds };
    CRgn rgn;
    rgn.SetRects(area);
    return rgn.GetRgnBox(lpRect);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    CRect rc(x1, y1, x2, y2);
    // With no clip yet, the surface bounds serve as the current area, so after this call a clip is
    // always set.
    std::vector<RECT> base
        = m_state.clip ? *m_state.clip : std::vector<RECT> { CRect(m_pSurface ? m_pSurface->GetBounds() : CRect()) };
    m_state.clip = CRgn::Intersect(base, rc);
    ApplyClip();
    CRgn rgn;
    rgn.SetRects(*m_state.clip);
    return rgn.Kind();
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    CRect rc(x1, y1, x2, y2);
    std::vector<RECT> base
        = m_state.clip ? *m_state.clip : std::vector<RECT> { CRect(m_pSurface ? m_pSurface->GetBounds() : CRect()) };
    m_state.clip = CRgn::Subtract(base, rc);
    ApplyClip();
    CRgn rgn;
    rgn.SetRects(*m_state.clip);
    return rgn.Kind();
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    return SelectClipRgn(pRgn, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // Null with RGN_COPY removes the clip and reports SIMPLEREGION; null with any other mode is an
    // error and the clip stays as it is.
    if (!pRgn) {
        if (nMode != RGN_COPY)
            return RGN_ERROR;
        m_state.clip.reset();
        ApplyClip();
        return SIMPLEREGION;
    }
    CRgn current;
    current.SetRects(
        m_state.clip ? *m_state.clip : std::vector<RECT> { CRect(m_pSurface ? m_pSurface->GetBounds() : CRect()) });
    CRgn result;
    // RGN_COPY takes pRgn alone; other modes combine the current clip, or the surface bounds when
    // there is none, with pRgn. On RGN_ERROR the clip is left unchanged.
    int kind
        = nMode == RGN_COPY ? result.CombineRgn(pRgn, nullptr, RGN_COPY) : result.CombineRgn(&current, pRgn, nMode);
    if (kind == RGN_ERROR)
        return RGN_ERROR;
    m_state.clip = result.Rects();
    ApplyClip();
    return kind;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect)
        return;
    // The colour becomes the background colour even without a surface, but a null rectangle
    // returns before that happens.
    SetBkColor(clr);
    if (m_pSurface)
        m_pSurface->FillRect(*lpRect, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // cx and cy are width and height: (5, 5, 10, 4) fills (5, 5, 15, 9).
    CRect rc(x, y, x + cx, y + cy);
    FillSolidRect(&rc, clr);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect && pBrush && m_pSurface)
        m_pSurface->FillRect(*lpRect, pBrush->GetColor());
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (!lpRect || !pBrush || !m_pSurface)
        return;
    const RECT& r = *lpRect;
    COLORREF c = pBrush->GetColor();
    // The top and bottom rows span the full width and the side columns run between them, so no
    // corner is painted twice. For (0, 0, 10, 5) the strips are (0,0,10,1), (0,4,10,5), (0,1,1,4)
    // and (9,1,10,4).
    m_pSurface->FillRect(RECT { r.left, r.top, r.right, r.top + 1 }, c);
    m_pSurface->FillRect(RECT { r.left, r.bottom - 1, r.right, r.bottom }, c);
    m_pSurface->FillRect(RECT { r.left, r.top + 1, r.left + 1, r.bottom - 1 }, c);
    m_pSurface->FillRect(RECT { r.right - 1, r.top + 1, r.right, r.bottom - 1 }, c);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    if (dwRop != PATCOPY || !m_state.pBrush)
        return FALSE;
    CRect rc(x, y, x + nWidth, y + nHeight);
    // Normalizing lets a negative size extend left or up: x 10 with width -4 fills 6..10.
    rc.NormalizeRect();
    if (m_pSurface)
        m_pSurface->FillRect(rc, m_state.pBrush->GetColor());
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    if (lpRect && m_pSurface)
        m_pSurface->DrawFocusRect(*lpRect);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    if (!lpRect)
        return FALSE;
    if (m_pSurface)
        m_pSurface->DrawFrameControl(*lpRect, nType, nState);
    return TRUE;
}

BOOL CDC::DrawImage(HIMAGELIST hImageList, int nImage, POINT pt, SIZE size, UINT nStyle)
{
    CImageList* list = CImageList::FromHandle(hImageList);
    IMAGEINFO info;
    if (!list || !list->GetImageInfo(nImage, &info))
        return FALSE;
    int cx = info.rcImage.right - info.rcImage.left, cy = info.rcImage.bottom - info.rcImage.top;
    // A size of zero or less keeps the image's own dimension, and a larger size never enlarges it:
    // a 16x16 image with size (10, 0) is drawn 10x16.
    if (size.cx > 0)
        cx = std::min(cx, static_cast<int>(size.cx));
    if (size.cy > 0)
        cy = std::min(cy, static_cast<int>(size.cy));
    if (m_pSurface)
        m_pSurface->DrawImage(hImageList, nImage, RECT { pt.x, pt.y, pt.x + cx, pt.y + cy }, nStyle);
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y)
{
    CPoint old(m_state.pos);
    m_state.pos = POINT { x, y };
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    if (m_pSurface) {
        // With no pen selected, lines are solid, one pixel wide and colour 0. A PS_NULL pen draws
        // nothing, but the position still moves to (x, y).
        int style = m_state.pPen ? m_state.pPen->GetStyle() : PS_SOLID;
        int width = m_state.pPen ? m_state.pPen->GetWidth() : 1;
        COLORREF color = m_state.pPen ? m_state.pPen->GetColor() : 0;
        if (style != PS_NULL)
            m_pSurface->DrawLine(m_state.pos, POINT { x, y }, style, width, color);
    }
    m_state.pos = POINT { x, y };
    return TRUE;
}

void CDC::DrawLine(const CString& line, const RECT& rcLayout, int x, int y, UINT nFormat, const RECT* pClip)
{
    // Only DrawText calls this, after its own surface check, so m_pSurface is not tested here.
    // Empty lines draw nothing, but DrawText still advances y past them.
    if (line.IsEmpty())
        return;
    CDCText piece;
    piece.origin = POINT { x, y };
    piece.text = line;
    piece.font = CurrentFontDescription();
    piece.color = m_state.crText;
    piece.nFormat = nFormat;
    piece.rcLayout = rcLayout;
    if (pClip) {
        piece.bClip = true;
        piece.rcClip = *pClip;
    }
    // The opaque background covers only the measured text, cut to the clip; if nothing is left,
    // the piece has no background.
    if (m_state.nBkMode == OPAQUE) {
        SIZE size = m_pSurface->MeasureText(piece.font, line);
        CRect extent(x, y, x + size.cx, y + size.cy);
        if (pClip)
            extent.IntersectRect(extent, *pClip);
        if (!extent.IsRectEmpty()) {
            piece.bOpaque = true;
            piece.bkColor = m_state.crBk;
            piece.rcOpaque = extent;
        }
    }
    m_pSurface->DrawTextPiece(piece);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!lpszString)
        return 0;
    int length = 0;
    // A negative count means the string runs up to its terminating zero.
    if (nCount < 0)
        while (lpszString[length])
            ++length;
    else
        length = nCount;
    return DrawText(CString(lpszString, length), lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect)
        return 0;
    CRect rc(*lpRect);
    if (!m_pSurface) {
        // Without a surface nothing can be measured: DT_CALCRECT collapses the rectangle to its
        // top-left corner.
        if (nFormat & DT_CALCRECT) {
            lpRect->right = lpRect->left;
            lpRect->bottom = lpRect->top;
        }
        return 0;
    }
    LOGFONT font = CurrentFontDescription();
    TEXTMETRIC tm = m_pSurface->GetMetrics(font);
    int lineHeight = tm.tmHeight + ((nFormat & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    // Prefixes are stripped before tabs are expanded, so tab stops count only the characters left
    // after the "&" marks are removed.
    CString text = (nFormat & DT_NOPREFIX) ? str : StripPrefix(str);
    if (nFormat & DT_EXPANDTABS)
        text = ExpandTabs(text);
    auto width
        = [&](const CString& s) { return s.IsEmpty() ? 0 : static_cast<int>(m_pSurface->MeasureText(font, s).cx); };

    std::vector<CString> lines;
    // DT_SINGLELINE keeps the whole text as one line, line-break characters included.
    if (nFormat & DT_SINGLELINE) {
        lines.push_back(text);
    } else {
        for (const CString& paragraph : SplitLines(text)) {
            if (!(nFormat & DT_WORDBREAK)) {
                lines.push_back(paragraph);
                continue;
            }
            // Greedy: as many words as fit; a word wider than the rectangle keeps a line alone.
            CString current;
            int start = 0;
            // Using <= lets the last word be taken even when the paragraph ends in a space, in
            // which case that word is empty. Consecutive spaces give empty words, which keep their
            // spaces when joined. With room for five characters, "aa bb cc" gives "aa bb" and then
            // "cc".
            while (start <= paragraph.GetLength()) {
                int space = paragraph.Find(u' ', start);
                int end = space < 0 ? paragraph.GetLength() : space;
                CString word = paragraph.Mid(start, end - start);
                CString candidate = current.IsEmpty() ? word : current + u' ' + word;
                if (!current.IsEmpty() && width(candidate) > rc.Width()) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                if (space < 0)
                    break;
                start = space + 1;
            }
            lines.push_back(current);
        }
    }

    bool ellipsis = (nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
    int maxWidth = 0;
    for (CString& line : lines) {
        // The three ellipsis flags are treated alike and all cut at the end of the line.
        // DT_CALCRECT skips the cut, so it reports each line's full width.
        if (ellipsis && !(nFormat & DT_CALCRECT) && width(line) > rc.Width()) {
            // The longest beginning that fits with the dots; at worst the dots alone.
            int keep = line.GetLength();
            while (keep > 0 && width(line.Left(keep) + kEllipsis) > rc.Width())
                --keep;
            line = line.Left(keep) + kEllipsis;
        }
        maxWidth = std::max(maxWidth, width(line));
    }
    int height = lineHeight * static_cast<int>(lines.size());
    // The test is on str, not on the stripped text, so "&" alone still counts as one line of
    // height and draws nothing.
    if (str.IsEmpty())
        height = (nFormat & DT_CALCRECT) ? lineHeight : 0;

    if (nFormat & DT_CALCRECT) {
        lpRect->right = lpRect->left + maxWidth;
        lpRect->bottom = lpRect->top + height;
        return height;
    }
    if (str.IsEmpty())
        return 0;

    int y = rc.top;
    // Only single lines are placed vertically; multi-line text starts at the top. With a rectangle
    // 20 high, lineHeight 14 and DT_VCENTER, y = top + 3.
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            y = rc.top + (rc.Height() - lineHeight) / 2;
        else if (nFormat & DT_BOTTOM)
            y = rc.bottom - lineHeight;
    }
    const RECT* pClip = (nFormat & DT_NOCLIP) ? nullptr : &rc;
    int top = y;
    for (const CString& line : lines) {
        int w = width(line);
        int x = rc.left;
        // Each line is aligned on its own: in a 100-wide rectangle a 40-wide line starts at left +
        // 30 when centred and at right - 40 when right-aligned.
        if (nFormat & DT_CENTER)
            x = rc.left + (rc.Width() - w) / 2;
        else if (nFormat & DT_RIGHT)
            x = rc.right - w;
        DrawLine(line, rc, x, y, nFormat, pClip);
        y += lineHeight;
    }
    if (nFormat & (DT_VCENTER | DT_BOTTOM))
        return top - rc.top + height;
    return height;
}

BOOL CDC::ExtTextOut(
    int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, const int* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, CString(lpszString, static_cast<int>(nCount)), lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int*)
{
    if (!m_pSurface)
        return TRUE;
    // The ETO_OPAQUE fill comes before the empty check, so it happens even for an empty string.
    if ((nOptions & ETO_OPAQUE) && lpRect)
        m_pSurface->FillRect(*lpRect, m_state.crBk);
    if (str.IsEmpty())
        return TRUE;
    CDCText piece;
    piece.origin = POINT { x, y };
    piece.text = str;
    piece.font = CurrentFontDescription();
    piece.color = m_state.crText;
    piece.nOptions = nOptions;
    if (lpRect)
        piece.rcLayout = *lpRect;
    if ((nOptions & ETO_CLIPPED) && lpRect) {
        piece.bClip = true;
        piece.rcClip = *lpRect;
    }
    // A background behind the text is added only when ETO_OPAQUE has not already filled a
    // rectangle, and it is cut to the rectangle only under ETO_CLIPPED.
    if (m_state.nBkMode == OPAQUE && !((nOptions & ETO_OPAQUE) && lpRect)) {
        SIZE size = m_pSurface->MeasureText(piece.font, str);
        CRect extent(x, y, x + size.cx, y + size.cy);
        if (piece.bClip)
            extent.IntersectRect(extent, piece.rcClip);
        if (!extent.IsRectEmpty()) {
            piece.bOpaque = true;
            piece.bkColor = m_state.crBk;
            piece.rcOpaque = extent;
        }
    }
    m_pSurface->DrawTextPiece(piece);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return ExtTextOut(x, y, 0, nullptr, str);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    if (!m_pSurface)
        return CSize();
    LOGFONT font = CurrentFontDescription();
    // An empty text reports width 0 with the font's height; without a surface both are 0.
    if (str.IsEmpty())
        return CSize(0, m_pSurface->GetMetrics(font).tmHeight);
    return CSize(m_pSurface->MeasureText(font, str));
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    return GetTextExtent(CString(lpszString, nCount));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
    if (!lpMetrics || !m_pSurface)
        return FALSE;
    *lpMetrics = m_pSurface->GetMetrics(CurrentFontDescription());
    return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    if (!m_pSurface)
        return 0;
    CRect bounds = m_pSurface->GetBounds();
    switch (nIndex) {
    // PLANES is fixed at 1, HORZRES and VERTRES follow whatever GetBounds reports, and unknown
    // indexes give 0.
    case BITSPIXEL:
        return m_pSurface->GetBitsPerPixel();
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_pSurface->GetPixelsPerInch();
    case HORZRES:
        return bounds.Width();
    case VERTRES:
        return bounds.Height();
    default:
        return 0;
    }
}

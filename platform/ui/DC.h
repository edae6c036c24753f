// CDC: a device context — draws on a surface (CDCSurface) in client coordinates with a current
// text colour, background colour and mode, font, brush, pen and clipping region, which SaveDC /
// RestoreDC keep and give back. DrawText lays texts out itself (alignment, vertical centring of
// single lines, line breaks, "&" prefixes, end ellipsis, DT_CALCRECT), so what reaches the surface
// is the finished text at its place. A device context without a surface draws nothing and
// measures every text as empty. No toolkit here.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WinGdi.h"

#include <optional>
#include <vector>

class CDCSurface;
class CRgn;

class CDC {
public:
    CDC();
    // A device context over a surface that stays the caller's.
    explicit CDC(CDCSurface* pSurface);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return reinterpret_cast<HDC>(const_cast<CDC*>(this)); }
    // The device context of a handle (a handle is a device context's address).
    static CDC* FromHandle(HDC hDC) { return reinterpret_cast<CDC*>(hDC); }

    // Each setter returns the previous value.
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_state.crText; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_state.crBk; }
    // TRANSPARENT or OPAQUE (texts fill their background with the background colour).
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_state.nBkMode; }

    // Selection returns the object selected before (the device context's default font when none
    // was); the object stays the caller's and must outlive its selection.
    CFont* SelectObject(CFont* pFont);
    CBrush* SelectObject(CBrush* pBrush);
    CPen* SelectObject(CPen* pPen);
    CFont* GetCurrentFont() const;

    // Saves colours, mode, objects, clipping and position; returns the level (1, 2 ...), 0 when
    // there is no surface. RestoreDC(-1) gives back the last saved state, RestoreDC(n) level n
    // (and drops the later ones); FALSE for a level that does not exist.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Clipping (client coordinates). Each returns the kind of the new region.
    int GetClipBox(LPRECT lpRect) const;
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    // A copy of the region becomes the clip; null removes the clip.
    int SelectClipRgn(CRgn* pRgn);
    // The clip combined with the region (RGN_AND, RGN_OR, RGN_DIFF, RGN_COPY).
    int SelectClipRgn(CRgn* pRgn, int nMode);

    // Fills with the colour; like the original it leaves that colour as the background colour.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // A one-pixel frame inside the rectangle.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    // PATCOPY fills with the selected brush; FALSE for other operations or without a brush.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    // A dotted frame inside the rectangle in the inverse of what lies under it (drawn twice, gone).
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
    // Image nImage of the list at pt, no larger than size (an empty size: the image's own), in the
    // ILD_* style. FALSE when the list does not have the image.
    BOOL DrawImage(HIMAGELIST hImageList, int nImage, POINT pt, SIZE size, UINT nStyle);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);

    // Draws (or with DT_CALCRECT only measures, setting the rectangle's right and bottom) the
    // text in the rectangle; returns the height of the text, 0 for an empty text or no surface.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    // The text with its top-left at (x, y); ETO_OPAQUE fills the rectangle with the background
    // colour first, ETO_CLIPPED cuts the text to it.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths = nullptr);
    BOOL ExtTextOut(
        int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, const int* lpDxWidths);
    BOOL TextOut(int x, int y, const CString& str);
    CSize GetTextExtent(const CString& str) const;
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;
    // BITSPIXEL, PLANES, LOGPIXELSX / LOGPIXELSY, HORZRES / VERTRES (the surface's bounds).
    int GetDeviceCaps(int nIndex) const;

    // The surface drawn on (null: none); for the layer's own drawing code.
    CDCSurface* GetSurface() const { return m_pSurface; }
    // The font description texts are drawn in now.
    LOGFONT CurrentFontDescription() const;

protected:
    void SetSurface(CDCSurface* pSurface);

private:
    struct State {
        COLORREF crText = 0;
        COLORREF crBk = RGB(255, 255, 255);
        int nBkMode = OPAQUE;
        CFont* pFont = nullptr;
        CBrush* pBrush = nullptr;
        CPen* pPen = nullptr;
        std::optional<std::vector<RECT>> clip;
        POINT pos;
    };
    void ApplyClip();
    void DrawLine(const CString& line, const RECT& rcLayout, int x, int y, UINT nFormat, const RECT* pClip);

    CDCSurface* m_pSurface = nullptr;
    State m_state;
    std::vector<State> m_saved;
    CFont m_defaultFont;
};

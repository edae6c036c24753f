// CRgn: a region of the plane made of rectangles (the clipping regions of a device context). It is
// kept as a list of rectangles that do not overlap. No toolkit here.
#pragma once

#include "platform/ui/GdiObject.h"
#include "platform/ui/Rect.h"

#include <vector>

class CRgn : public CGdiObject {
public:
    CRgn() = default;
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    // This region becomes a combined with b (RGN_AND, RGN_OR, RGN_DIFF, RGN_XOR, RGN_COPY).
    // Returns the kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION), RGN_ERROR for an
    // unknown mode or a region that holds nothing.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    // The bounding box; returns the region's kind.
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(POINT pt) const;
    int Kind() const;

    const std::vector<RECT>& Rects() const { return m_rects; }
    void SetRects(std::vector<RECT> rects);

    // Rectangle lists: the parts of a inside rc, and the parts of a outside rc.
    static std::vector<RECT> Intersect(const std::vector<RECT>& a, const RECT& rc);
    static std::vector<RECT> Subtract(const std::vector<RECT>& a, const RECT& rc);

private:
    std::vector<RECT> m_rects;
};

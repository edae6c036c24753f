/*
 * Implements CRgn as a list of non-empty rectangles. Creation normalizes one rectangle. CombineRgn
 * builds its result from the static Intersect and Subtract helpers and stores it through SetRects,
 * which drops empty pieces and marks the region created. Kind, GetRgnBox and PtInRegion all read
 * that same list.
 */
#include "platform/ui/Rgn.h"

namespace {

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    SetRectRgn(x1, y1, x2, y2);
    m_bCreated = true;
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    return CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    CRect rc(x1, y1, x2, y2);
    // Corners may come in any order: (10, 10, 0, 0) becomes {0, 0, 10, 10}; an empty rectangle
    // leaves no rectangles at all, a null region.
    rc.NormalizeRect();
    m_rects.clear();
    if (!rc.IsRectEmpty())
        m_rects.push_back(rc);
}

// Only empty rectangles are dropped; the list is not checked for overlap, so keeping the pieces
// disjoint rests on what is passed in.
void CRgn::SetRects(std::vector<RECT> rects)
{
    m_rects.clear();
    for (const RECT& r : rects)
        if (!Empty(r))
            m_rects.push_back(r);
    m_bCreated = true;
}

std::vector<RECT> CRgn::Intersect(const std::vector<RECT>& a, const RECT& rc)
{
    std::vector<RECT> out;
    for (const RECT& r : a) {
        CRect x;
        if (x.IntersectRect(r, rc))
            out.push_back(x);
    }
    return out;
}

std::vector<RECT> CRgn::Subtract(const std::vector<RECT>& a, const RECT& rc)
{
    std::vector<RECT> out;
    for (const RECT& r : a) {
        CRect x;
        // A rectangle that misses rc survives whole.
        if (!x.IntersectRect(r, rc)) {
            out.push_back(r);
            continue;
        }
        // Up to four bands around the cut: above, below, and left and right of it.
        if (r.top < x.top)
            out.push_back(RECT { r.left, r.top, r.right, x.top });
        if (x.bottom < r.bottom)
            out.push_back(RECT { r.left, x.bottom, r.right, r.bottom });
        // The side pieces span only the cut's height, so they never overlap the full-width bands:
        // {0,0,10,10} minus {2,2,4,4} gives {0,0,10,2}, {0,4,10,10}, {0,2,2,4} and {4,2,10,4}.
        if (r.left < x.left)
            out.push_back(RECT { r.left, x.top, x.left, x.bottom });
        if (x.right < r.right)
            out.push_back(RECT { x.right, x.top, r.right, x.bottom });
    }
    return out;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (!pRgn1)
        return RGN_ERROR;
    // Copied so that pRgn1 may be this very region, whose list SetRects clears.
    std::vector<RECT> a = pRgn1->m_rects;
    // RGN_COPY ignores pRgn2, so a null second region is accepted only in this mode.
    if (nCombineMode == RGN_COPY) {
        SetRects(a);
        return Kind();
    }
    if (!pRgn2)
        return RGN_ERROR;
    const std::vector<RECT>& b = pRgn2->m_rects;
    std::vector<RECT> out;
    switch (nCombineMode) {
    case RGN_AND:
        // Each rectangle of b is clipped against all of a; the pieces come from disjoint lists, so
        // they stay disjoint.
        for (const RECT& r : b) {
            std::vector<RECT> part = Intersect(a, r);
            out.insert(out.end(), part.begin(), part.end());
        }
        break;
    case RGN_OR:
        out = a;
        // Cutting r out of what has been gathered before adding it keeps the union free of overlap
        // where b covers parts of a.
        for (const RECT& r : b) {
            out = Subtract(out, r);
            out.push_back(r);
        }
        break;
    case RGN_DIFF:
        out = a;
        for (const RECT& r : b)
            out = Subtract(out, r);
        break;
    case RGN_XOR: {
        // The parts of a outside b and the parts of b outside a cannot overlap each other, so
        // joining them needs no further cut.
        std::vector<RECT> onlyA = a, onlyB = b;
        for (const RECT& r : b)
            onlyA = Subtract(onlyA, r);
        for (const RECT& r : a)
            onlyB = Subtract(onlyB, r);
        out = onlyA;
        out.insert(out.end(), onlyB.begin(), onlyB.end());
        break;
    }
    default:
        return RGN_ERROR;
    }
    SetRects(out);
    return Kind();
}

int CRgn::Kind() const
{
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    CRect box;
    // The box starts empty, and UnionRect ignores an empty operand, so a null region yields
    // {0,0,0,0}.
    for (const RECT& r : m_rects)
        box.UnionRect(box, r);
    if (lpRect)
        *lpRect = box;
    return Kind();
}

BOOL CRgn::PtInRegion(POINT pt) const
{
    for (const RECT& r : m_rects)
        if (CRect(r).PtInRect(pt))
            return TRUE;
    return FALSE;
}

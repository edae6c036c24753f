// CBitmap: a bitmap of the program's resources (an embedded PNG of res/bitmaps), loaded by id.
// It holds the pixels; image lists and toolbars take their images from it.
#pragma once

#include "platform/ui/WinDef.h"

#include <memory>

class QImage;

// What GetBitmap reports: the size in pixels and the bits per pixel (32: the pixels are kept as
// 32-bit colour whatever the file held).
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
};

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads bitmap nIDResource, replacing what was loaded. FALSE when the program has no such
    // bitmap or its data cannot be read; the object is then empty.
    BOOL LoadBitmap(UINT nIDResource);
    // Frees the pixels; FALSE when nothing was loaded.
    BOOL DeleteObject();
    // Whether a bitmap is loaded.
    bool IsLoaded() const;
    // Fills *pBitMap; the number of bytes filled, 0 when nothing is loaded.
    int GetBitmap(BITMAP* pBitMap) const;

    // Toolkit layer: the pixels (a null image when nothing is loaded).
    QImage ToImage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// CImageList: a list of images of one size, each drawn with its own transparency. Images come
// from bitmaps: a bitmap holds as many images side by side as its width holds the image width;
// with ILC_MASK the pixels of the mask colour become transparent. An image list is referred to
// by its handle in messages (TB_SETIMAGELIST, LVM_SETIMAGELIST); the object owns its images and
// whoever holds the handle does not.
#pragma once

#include "platform/ui/WinDef.h"

#include <memory>

class CBitmap;
class CDC;
class QImage;
class QPainter;

struct HIMAGELIST__;
// The handle of a created image list (null when none).
using HIMAGELIST = HIMAGELIST__*;

// Creation flags: ILC_MASK keeps a transparency mask; the colour flags name the depth asked for
// (the images are kept as 32-bit colour whatever is asked).
constexpr UINT ILC_MASK = 0x00000001;
constexpr UINT ILC_COLOR = 0x00000000;
constexpr UINT ILC_COLORDDB = 0x000000FE;
constexpr UINT ILC_COLOR4 = 0x00000004;
constexpr UINT ILC_COLOR8 = 0x00000008;
constexpr UINT ILC_COLOR16 = 0x00000010;
constexpr UINT ILC_COLOR24 = 0x00000018;
constexpr UINT ILC_COLOR32 = 0x00000020;

// Drawing styles: ILD_NORMAL and ILD_TRANSPARENT draw the image over what is there (the list has
// no background colour of its own); ILD_BLEND25 / ILD_FOCUS and ILD_BLEND50 / ILD_SELECTED blend
// it with the selection colour; ILD_MASK draws the mask (black where the image shows).
constexpr UINT ILD_NORMAL = 0x00000000;
constexpr UINT ILD_TRANSPARENT = 0x00000001;
constexpr UINT ILD_BLEND25 = 0x00000002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x00000004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x00000010;
constexpr UINT ILD_OVERLAYMASK = 0x00000F00;

// What GetImageInfo reports: the image's rectangle (from 0, 0: every image has the list's size).
struct IMAGEINFO {
    RECT rcImage;
};

class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Makes an empty list of cx by cy images. nInitial and nGrow are the original's allocation
    // hints (kept, nothing depends on them). FALSE when the list exists already or a size is not
    // positive.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Drops the list and its images; FALSE when there was none.
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const;
    // The list of a handle that GetSafeHandle gave (null for null).
    static CImageList* FromHandle(HIMAGELIST hImageList);

    // Appends the images of the bitmap: its width divided by the image width, left to right; rows
    // below the bitmap's height are transparent, and with ILC_MASK so are the pixels of crMask
    // (CLR_NONE and CLR_DEFAULT: none). Returns the index of the first image added; -1 when the
    // list does not exist, the bitmap is not loaded or is narrower than one image.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int GetImageCount() const;
    // FALSE when nImage is not an image of the list.
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    // The size of every image; FALSE when the list does not exist.
    BOOL GetIconSize(int* cx, int* cy) const;

    // Draws image nImage with its top-left at pt on the device context in the style nStyle
    // (DrawEx: no larger than sz); FALSE when there is no such image.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const;

    // Toolkit layer: draws image nImage with its top-left at pt in the style nStyle; FALSE when
    // there is no such image.
    BOOL DrawTo(QPainter* pPainter, int nImage, POINT pt, UINT nStyle) const;
    // Toolkit layer: image nImage with its transparency (a null image when there is none).
    QImage ToImage(int nImage) const;
    // Toolkit layer: appends a picture as one image (cut to the list's size, transparent where it
    // is smaller); its index, -1 when the list does not exist.
    int AddImage(const QImage& image);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

/*
 * Keeps a list of equally sized 32-bit images with alpha behind a private Impl. Create fixes the
 * size, and then Add (from bitmaps) or AddImage (from toolkit images) fills the list, each image
 * stored as a new copy on a transparent fill. The handle is the object's own address, which
 * FromHandle turns back into the object; Draw and DrawEx hand that handle to the device context,
 * while DrawTo and ToImage serve the toolkit layer directly.
 */
#include "platform/ui/ImageList.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <vector>

// bCreated is true only between a successful Create and DeleteImageList, and the other members
// check it or the image count before using cx and cy.
struct CImageList::Impl {
    bool bCreated = false;
    int cx = 0;
    int cy = 0;
    UINT nFlags = 0;
    std::vector<QImage> images;
};

CImageList::CImageList()
    : m_pImpl(std::make_unique<Impl>())
{
}

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int)
{
    // A second Create without DeleteImageList fails instead of resetting the list.
    if (m_pImpl->bCreated || cx <= 0 || cy <= 0)
        return FALSE;
    m_pImpl->bCreated = true;
    m_pImpl->cx = cx;
    m_pImpl->cy = cy;
    m_pImpl->nFlags = nFlags;
    m_pImpl->images.clear();
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_pImpl->bCreated)
        return FALSE;
    *m_pImpl = Impl();
    return TRUE;
}

HIMAGELIST CImageList::GetSafeHandle() const
{
    // Null before Create; FromHandle casts the handle back with no check, so a handle is usable
    // only while this object lives.
    return m_pImpl->bCreated ? reinterpret_cast<HIMAGELIST>(const_cast<CImageList*>(this)) : nullptr;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    return reinterpret_cast<CImageList*>(hImageList);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_pImpl->bCreated || !pbmImage || !pbmImage->IsLoaded())
        return -1;
    const QImage source = pbmImage->ToImage().convertToFormat(QImage::Format_ARGB32);
    // Whole images only: with cx 16, a 40-pixel-wide bitmap gives 2 images and its last 8 columns
    // are dropped, while a bitmap narrower than 16 gives 0 and the call fails.
    const int count = source.width() / m_pImpl->cx;
    if (count <= 0)
        return -1;
    const bool masked = (m_pImpl->nFlags & ILC_MASK) && crMask != CLR_NONE && crMask != CLR_DEFAULT;
    const QRgb maskRgb = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    const int first = static_cast<int>(m_pImpl->images.size());
    for (int i = 0; i < count; ++i) {
        QImage image(m_pImpl->cx, m_pImpl->cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < m_pImpl->cy && y < source.height(); ++y) {
            for (int x = 0; x < m_pImpl->cx; ++x) {
                QRgb px = source.pixel(i * m_pImpl->cx + x, y);
                // The comparison ignores alpha, so a mask-coloured pixel is skipped whatever its
                // alpha and stays transparent from the fill.
                if (masked && (px & 0x00FFFFFF) == (maskRgb & 0x00FFFFFF))
                    continue;
                image.setPixel(x, y, px);
            }
        }
        m_pImpl->images.push_back(image);
    }
    return first;
}

int CImageList::GetImageCount() const
{
    return static_cast<int>(m_pImpl->images.size());
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    if (nImage < 0 || nImage >= GetImageCount() || !pImageInfo)
        return FALSE;
    pImageInfo->rcImage = RECT { 0, 0, m_pImpl->cx, m_pImpl->cy };
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    if (!m_pImpl->bCreated)
        return FALSE;
    if (cx)
        *cx = m_pImpl->cx;
    if (cy)
        *cy = m_pImpl->cy;
    return TRUE;
}

int CImageList::AddImage(const QImage& image)
{
    if (!m_pImpl->bCreated)
        return -1;
    QImage copy(m_pImpl->cx, m_pImpl->cy, QImage::Format_ARGB32);
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    // Source mode copies the picture's alpha as it is instead of blending it over the fill;
    // anything beyond cx by cy is cut off.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    m_pImpl->images.push_back(copy);
    return GetImageCount() - 1;
}

QImage CImageList::ToImage(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return QImage();
    return m_pImpl->images[static_cast<size_t>(nImage)];
}

BOOL CImageList::DrawTo(QPainter* pPainter, int nImage, POINT pt, UINT nStyle) const
{
    if (!pPainter || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // A copy, so the mask or blend below never alters the stored image.
    QImage image = m_pImpl->images[static_cast<size_t>(nImage)];
    // ILD_MASK wins over the blend styles when both bits are given.
    if (nStyle & ILD_MASK) {
        // The mask: black where the image shows, white where it is transparent.
        QImage mask(image.size(), QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        image = mask;
    } else if (nStyle & (ILD_BLEND25 | ILD_BLEND50)) {
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        QPainter blend(&image);
        // SourceAtop keeps the image's own alpha, so the highlight tints only pixels that show;
        // with both blend bits the 50% opacity applies.
        blend.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        blend.setOpacity((nStyle & ILD_BLEND50) ? 0.5 : 0.25);
        blend.fillRect(image.rect(), highlight);
    }
    pPainter->drawImage(QPoint(pt.x, pt.y), image);
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const
{
    // Draw passes an empty size and DrawEx the caller's; the device context does the drawing,
    // reaching the list through its handle.
    return pDC ? pDC->DrawImage(GetSafeHandle(), nImage, pt, SIZE { 0, 0 }, nStyle) : FALSE;
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF, COLORREF, UINT nStyle) const
{
    return pDC ? pDC->DrawImage(GetSafeHandle(), nImage, pt, sz, nStyle) : FALSE;
}

/*
 * Holds a resource bitmap as a QImage behind a private Impl. Loading decodes the embedded PNG and
 * converts it to 32-bit ARGB, so GetBitmap can always report 32 bits per pixel. ToImage hands the
 * pixels to the toolkit layer.
 */
#include "platform/ui/Bitmap.h"

#include "res/Images.h"

#include <QImage>

struct CBitmap::Impl {
    QImage image;
};

CBitmap::CBitmap()
    : m_pImpl(std::make_unique<Impl>())
{
}

CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // The image is cleared first, so a failed load leaves the object empty rather than holding the
    // previous image.
    m_pImpl->image = QImage();
    std::string_view data = GetBitmapResource(nIDResource);
    if (data.empty())
        return FALSE;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), "PNG"))
        return FALSE;
    m_pImpl->image = image.convertToFormat(QImage::Format_ARGB32);
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (m_pImpl->image.isNull())
        return FALSE;
    m_pImpl->image = QImage();
    return TRUE;
}

bool CBitmap::IsLoaded() const
{
    return !m_pImpl->image.isNull();
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    if (m_pImpl->image.isNull() || !pBitMap)
        return 0;
    *pBitMap = BITMAP();
    pBitMap->bmWidth = m_pImpl->image.width();
    pBitMap->bmHeight = m_pImpl->image.height();
    // For ARGB32 this is 4 bytes per pixel, e.g. 96 for a width of 24.
    pBitMap->bmWidthBytes = static_cast<LONG>(m_pImpl->image.bytesPerLine());
    pBitMap->bmPlanes = 1;
    pBitMap->bmBitsPixel = 32;
    return static_cast<int>(sizeof(BITMAP));
}

QImage CBitmap::ToImage() const
{
    return m_pImpl->image;
}

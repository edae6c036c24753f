/*
 * Checks the image list against bitmaps loaded from the resources by id. Create fixes the image
 * size and refuses a second call. Add appends a bitmap as images of that size, turning the mask
 * colour transparent only when the list was made with ILC_MASK. ToImage and DrawTo give an image
 * back as toolkit pixels. Add returns -1 before Create, so a list must be created before anything
 * is added to it.
 */
#include "platform/ui/ImageList.h"
#include "platform/ui/Bitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Toolbar bitmap ids run from this value to 237, as the loop in the first test walks them.
constexpr UINT kNewBitmap = 232; // 16 by 15, magenta background

TEST(ImageListTest, ToolbarBitmapsBecomeMaskedImages)
{
    // Each toolbar bitmap is 16 by 15, one row shorter than the 16 by 16 images the list below is
    // created with.
    for (UINT id = 232; id <= 237; ++id) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        BITMAP info;
        ASSERT_GT(bitmap.GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, 16) << id;
        EXPECT_EQ(info.bmHeight, 15) << id;
    }

    CImageList list;
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    ASSERT_TRUE(list.Create(16, 16, ILC_COLORDDB | ILC_MASK, 6, 1));
    // A second Create on a list that already has a handle fails, whatever its arguments.
    EXPECT_FALSE(list.Create(16, 16, ILC_MASK, 1, 1)) << "created twice";
    // FromHandle maps the handle back to this very object rather than to a new wrapper.
    EXPECT_EQ(CImageList::FromHandle(list.GetSafeHandle()), &list);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kNewBitmap));
    // Add returns the index of the image it appended, so the same bitmap added twice gives 0 and
    // then 1.
    EXPECT_EQ(list.Add(&bitmap, kMagenta), 0);
    EXPECT_EQ(list.Add(&bitmap, kMagenta), 1);
    EXPECT_EQ(list.GetImageCount(), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    EXPECT_EQ(info.rcImage, (RECT { 0, 0, 16, 16 }));
    // Index 2 is one past the count of 2, so the query fails.
    EXPECT_FALSE(list.GetImageInfo(2, &info));

    const QImage source = bitmap.ToImage();
    const QImage image = list.ToImage(0);
    ASSERT_EQ(image.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (y == 15) {
                // Row 15 lies below the 15-row bitmap, so the image leaves it fully transparent.
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "the row below the bitmap";
                continue;
            }
            const QRgb px = source.pixel(x, y);
            // The mask colour is compared on RGB alone. Such pixels must come out with alpha 0,
            // and every other pixel keeps its exact colour.
            if ((px & 0xFFFFFF) == 0xFF00FF)
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
            else
                EXPECT_EQ(image.pixel(x, y), px) << x << "," << y;
        }
    }
}

TEST(ImageListTest, WithoutAMaskTheMaskColourStays)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24, 1, 1));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kNewBitmap));
    ASSERT_EQ(list.Add(&bitmap, kMagenta), 0);
    // Without ILC_MASK the mask colour is kept, so the magenta at 0,0 stays opaque magenta.
    EXPECT_EQ(list.ToImage(0).pixel(0, 0), qRgb(255, 0, 255));
}

TEST(ImageListTest, RefusesWhatCannotBeAdded)
{
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(9999));
    BITMAP info;
    EXPECT_EQ(missing.GetBitmap(&info), 0);

    CImageList list;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kNewBitmap));
    EXPECT_EQ(list.Add(&bitmap, kMagenta), -1) << "no list yet";
    ASSERT_TRUE(list.Create(32, 16, ILC_MASK, 1, 1));
    EXPECT_EQ(list.Add(&missing, kMagenta), -1);
    // A 16-wide bitmap cannot fill one 32-wide image, so nothing is added and the count stays 0.
    EXPECT_EQ(list.Add(&bitmap, kMagenta), -1) << "narrower than one image";
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.Create(0, 16, ILC_MASK, 1, 1));
    // The first delete succeeds and a second one on the emptied list fails, leaving the handle
    // null.
    EXPECT_TRUE(list.DeleteImageList());
    EXPECT_FALSE(list.DeleteImageList());
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
}

TEST(ImageListTest, DrawsTheImageOverTheBackground)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kNewBitmap));
    ASSERT_EQ(list.Add(&bitmap, kMagenta), 0);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(qRgb(0, 200, 0));
    {
        QPainter painter(&canvas);
        EXPECT_TRUE(list.DrawTo(&painter, 0, POINT { 2, 3 }, ILD_TRANSPARENT));
        // Only image 0 exists, so drawing index 1 fails.
        EXPECT_FALSE(list.DrawTo(&painter, 1, POINT { 0, 0 }, ILD_NORMAL));
    }
    const QImage image = list.ToImage(0);
    // Each canvas pixel, offset by 2,3, must equal the image pixel where that is opaque, and
    // otherwise the green fill.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.pixel(x + 2, y + 3), qAlpha(image.pixel(x, y)) ? image.pixel(x, y) : qRgb(0, 200, 0));
    // A pixel outside the drawn 16 by 16 area keeps the background.
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 200, 0));
}

} // namespace

// A record overview as a user works it: its scroll bar's thumb dragged through 100,000 rows,
// letters typed to find a row, and the desktop switched to dark colours.
#include "tests/controls/OverviewFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

using namespace testoverview;

namespace {

class OverviewUseTest : public OverviewTest { };

CString RowName(int i)
{
    CString name;
    name.Format(u"row %d", i);
    return name;
}

TEST_F(OverviewUseTest, TheThumbReachesEveryRowOfAHundredThousand)
{
    std::vector<Record> records(100000);
    for (int i = 0; i < 100000; ++i)
        records[static_cast<size_t>(i)] = { RowName(i), CString(), i };
    CSortOverview* view = Open(std::move(records));
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = static_cast<QAbstractScrollArea*>(view->GetSafeWidget())->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->maximum(), 100000 - view->GetCountPerPage());

    testui::DragThumb(bar, 0.9);
    AfxPumpMessages();
    const int top = view->GetTopIndex();
    EXPECT_NEAR(top, 90000, 1000);
    EXPECT_EQ(view->GetItemText(top, 0), RowName(top));
    // To the very end, far past the 32,767 rows a 16-bit position reaches.
    testui::DragThumb(bar, 1.0);
    AfxPumpMessages();
    EXPECT_EQ(view->GetTopIndex(), 100000 - view->GetCountPerPage());
    EXPECT_EQ(view->GetItemText(99999, 0), RowName(99999));
}

TEST_F(OverviewUseTest, TypingALetterMovesToTheFirstRowStartingWithIt)
{
    CSortOverview* view = Open({ { u"Amsterdam", u"1", 1 }, { u"Berlin", u"2", 2 }, { u"rome", u"3", 3 },
        { u"Riga", u"4", 4 }, { u"Copenhagen", u"5", 5 } });
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    AfxPumpMessages();
    QTest::keyClick(view->GetSafeWidget(), Qt::Key_R, Qt::NoModifier);
    EXPECT_EQ(view->GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(view->GetNextItem(-1, LVNI_SELECTED), 2);
    QTest::keyClicks(view->GetSafeWidget(), "i");
    EXPECT_EQ(view->GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(view->GetSelectedCount(), 1u);
}

TEST_F(OverviewUseTest, ADarkPaletteReachesTheBackgroundAndTheTexts)
{
    CSortOverview* view = Open({ { u"Amsterdam", u"1", 1 }, { u"Berlin", u"2", 2 } });
    ASSERT_NE(view, nullptr);
    testui::PaletteScope dark(RGB(30, 30, 40), RGB(230, 230, 230));
    const QImage picture = Viewport(view)->grab().toImage();
    // Below the rows: the window colour.
    EXPECT_EQ(picture.pixel(picture.width() - 4, picture.height() - 4) & 0xFFFFFF, qRgb(30, 30, 40) & 0xFFFFFF);
    // In the first row's name: light text on the dark window.
    int light = 0;
    for (int y = 0; y < testui::kRowHeight; ++y)
        for (int x = 0; x < 78; ++x) {
            const QRgb px = picture.pixel(x, y);
            light += qRed(px) > 150 && qGreen(px) > 150 && qBlue(px) > 150;
        }
    EXPECT_GT(light, 10);
    EXPECT_EQ(picture.pixel(78, testui::kRowHeight - 1) & 0xFFFFFF, qRgb(30, 30, 40) & 0xFFFFFF);
}

} // namespace

// A record overview as a user works it: its scroll bar's thumb dragged through 100,000 rows and
// letters typed to find a row.
#include "tests/controls/OverviewFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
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

} // namespace

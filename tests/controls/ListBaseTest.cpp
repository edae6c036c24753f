// CListBase through CListCtrlEx: routing and extended styles.
#include "tests/controls/ListBaseFixture.h"

#include <gtest/gtest.h>

using namespace testlist;

namespace {

TEST(ListBaseTest, ExtendedStyleStoresStyleAndMaskAndHoldsTipsBack)
{
    ListFixture<CListCtrlEx> f;
    const DWORD style = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP | LVS_EX_GRIDLINES;
    f.list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP, style);
    EXPECT_EQ(f.list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP);
    // The control itself never sees the tip bits.
    EXPECT_EQ(static_cast<DWORD>(f.list.DefWindowProc(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)), LVS_EX_FULLROWSELECT);
}

} // namespace

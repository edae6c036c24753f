// CListBase through CListCtrlEx: extended styles (stored = style AND mask, tip and hot-tracking
// bits held back from the control), the column state read from the configuration, HitTestEx
// and the divider double click with the label moved.
#include "tests/controls/ListBaseFixture.h"

#include "platform/sys/ConfigStore.h"
#include "platform/ui/HeaderCtrl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

using namespace testlist;

namespace {

TEST(ListBaseTest, ExtendedStyleStoresStyleAndMaskAndHoldsBitsBack)
{
    constexpr DWORD kHot = LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;
    struct Row {
        const char* what;
        DWORD listStyle;
        DWORD mask;
        DWORD style;
        DWORD stored;
        DWORD control;
    };
    const Row rows[] = {
        { "bits outside the mask are cleared", LVS_REPORT, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP,
            LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_GRIDLINES, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP,
            LVS_EX_FULLROWSELECT },
        { "a zero mask covers every bit", LVS_REPORT, 0, LVS_EX_GRIDLINES | LVS_EX_INFOTIP,
            LVS_EX_GRIDLINES | LVS_EX_INFOTIP, LVS_EX_GRIDLINES },
        { "hot tracking stays the owner-drawn list's own", LVS_REPORT | LVS_OWNERDRAWFIXED, 0,
            kHot | LVS_EX_FULLROWSELECT, kHot | LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT },
        { "a plain list's control tracks itself", LVS_REPORT, 0, kHot, kHot, kHot },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ListFixture<CListCtrlEx> f(r.listStyle);
        // Each case first sets checkboxes alone with a zero mask, so the value the masked set
        // returns as the previous style is known in advance.
        f.list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
        EXPECT_EQ(f.list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, r.mask, r.style), LVS_EX_CHECKBOXES);
        EXPECT_EQ(f.list.GetExtendedStyle(), r.stored);
        // The control's own style is read with DefWindowProc rather than through the list, so the
        // bits held back show as missing here, while GetExtendedStyle still reports them.
        EXPECT_EQ(static_cast<DWORD>(f.list.DefWindowProc(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)), r.control);
    }
    ListFixture<CListCtrlEx> f;
    EXPECT_FALSE(f.list.IsEditable());
}

TEST(ListBaseTest, ColumnStateFromTheConfiguration)
{
    // The configuration file lives in a fresh temporary directory, so no other file can answer for
    // these keys.
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/Merivane.ini";
    // Two columns, unsorted, B first and A 90 wide.
    testsupport::WriteFileBytes(path,
        "[Lists]\nGood=020000000000000001" "5A000000" "01000000" "01" "3C000000" "00000000\n"
        "Broken=0200000000000000XY\n");
    // The search paths are set through a static call, so they are cleared again at the end, before
    // another test reads the configuration.
    CConfigStore::SetSearchPaths({ path });
    ListFixture<CListCtrlEx> f;
    f.list.InsertColumn(0, CString(u"A"), 50, true);
    f.list.InsertColumn(1, CString(u"B"), 50, true);
    EXPECT_TRUE(f.list.ReadColumnState(u"Lists", u"Good"));
    EXPECT_EQ(f.list.GetColumnWidth(0), 90);
    // Column A reads 90 wide, as the comment above says, and B reads 60; order[0] being 1 confirms
    // that B is shown first.
    EXPECT_EQ(f.list.GetColumnWidth(1), 60);
    int order[2] = {};
    f.list.GetColumnOrderArray(order, 2);
    EXPECT_EQ(order[0], 1);
    // "Broken" holds characters that are not hexadecimal digits and "Missing" has no entry, so
    // both reads are refused.
    EXPECT_FALSE(f.list.ReadColumnState(u"Lists", u"Broken"));
    EXPECT_FALSE(f.list.ReadColumnState(u"Lists", u"Missing"));
    // The configuration is read-only: the write side reports failure.
    EXPECT_FALSE(f.list.WriteColumnState(u"Lists", u"Good"));
    CConfigStore::SetSearchPaths({});
}

TEST(ListBaseTest, HitTestExAnswersLogicalColumns)
{
    ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    for (int i = 0; i < 3; ++i)
        f.list.InsertColumn(i, CString(i == 0 ? u"A" : i == 1 ? u"B" : u"C"), 60, true);
    f.Items(3);
    // With B hidden, A lies at 0..60 and C at 60..120 on screen; x 80 falls in C, and HitTestEx
    // reports its logical index 2, not its real index 1.
    f.list.ShowColumn(1, false);
    int nColumn = -1;
    // Row 1, in the second shown column (C, 60..120).
    EXPECT_EQ(f.list.HitTestEx(POINT { 80, kHeaderHeight + kRowHeight + 5 }, &nColumn), 1);
    EXPECT_EQ(nColumn, 2);
    // x 250 lies right of the last shown column, which ends at 120, so there is no hit; the next
    // point lies in row 10 of a three-item list.
    EXPECT_EQ(f.list.HitTestEx(POINT { 250, kHeaderHeight + 5 }, &nColumn), -1);
    EXPECT_EQ(f.list.HitTestEx(POINT { 10, kHeaderHeight + 10 * kRowHeight }, &nColumn), -1);
}

TEST(ListBaseTest, DividerDoubleClickFitsTheMovedLabel)
{
    ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.list.InsertColumn(0, CString(u"A"), 60, true);
    f.list.InsertColumn(1, CString(u"B"), 80, true);
    f.Items(3); // "item 0" ... : 36 wide
    int order[] = { 1, 0 };
    // B placed first takes 0..80, which pushes A to 80..140.
    ASSERT_TRUE(f.list.SetColumnOrderArray(2, order));
    // The widget is shown and made active so that the simulated mouse events reach the header.
    testui::ShowActive(f.parent.GetSafeWidget());
    // Column A now lies at 80..140; its divider is at 140.
    QWidget* header = static_cast<QHeaderView*>(f.list.GetHeaderCtrl()->GetSafeWidget())->viewport();
    // In logical order 140 would be B's right edge, so column 0 only changes width if the divider
    // is matched through the moved order.
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(140, 10));
    EXPECT_EQ(f.list.GetColumnWidth(0), 36 + 12);
}

} // namespace

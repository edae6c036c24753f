// The header above the list: its items and order, and what the user does with the mouse —
// clicks, divider drags and double clicks, reordering — told as HDN_* notifications to the list,
// whose own handling turns some into list notifications.
#include "platform/ui/HeaderCtrl.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

using testui::ListFixture;

namespace {

// A list that records its header's notifications (as a derived list sees them first) and can
// refuse some.
class CHeaderWatchingList : public CListCtrl {
public:
    std::vector<UINT> m_codes;
    std::vector<NMHEADER> m_headers;
    // A copy of the item each of them carried (mask 0: none); theirs lives only during the call.
    std::vector<HDITEM> m_items;
    UINT m_nRefuse = 0;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMHEADER*>(lParam);
        if (nm->hdr.hwndFrom == GetHeaderCtrl()->GetSafeHwnd()) {
            m_codes.push_back(nm->hdr.code);
            // Only the HDN_* notifications carry an NMHEADER.
            if (nm->hdr.code <= HDN_FIRST && nm->hdr.code > HDN_FIRST - 100) {
                m_headers.push_back(*nm);
                m_items.push_back(nm->pitem ? *nm->pitem : HDITEM {});
            }
            if (nm->hdr.code == m_nRefuse) {
                *pResult = TRUE;
                return TRUE;
            }
        }
        return CListCtrl::OnNotify(wParam, lParam, pResult);
    }
    std::vector<int> Order()
    {
        int order[8] = {};
        int count = GetHeaderCtrl()->GetItemCount();
        GetColumnOrderArray(order, count);
        return std::vector<int>(order, order + count);
    }
};

struct HeaderFixture : ListFixture<CHeaderWatchingList> {
    explicit HeaderFixture(DWORD style = LVS_REPORT, DWORD exStyle = LVS_EX_HEADERDRAGDROP)
        : ListFixture<CHeaderWatchingList>(style, exStyle)
    {
        Columns({ 60, 50, 40 });
        Items(3);
        testui::ShowActive(parent.GetSafeWidget());
        list.m_codes.clear();
        parent.m_notes.clear();
    }
    // The header's items are shown (and clicked) on its viewport.
    QWidget* Header() { return static_cast<QHeaderView*>(list.GetHeaderCtrl()->GetSafeWidget())->viewport(); }
    bool Has(UINT code) { return std::find(list.m_codes.begin(), list.m_codes.end(), code) != list.m_codes.end(); }
};

} // namespace

TEST(HeaderCtrlTest, ItemsOrderAndGeometry)
{
    HeaderFixture f;
    CHeaderCtrl* header = f.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 3);
    RECT rc {};
    ASSERT_TRUE(header->GetItemRect(1, &rc));
    EXPECT_EQ(rc, (RECT { 60, 0, 110, testui::kHeaderHeight }));

    // An item inserted at a display position takes it; the others move on.
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_ORDER | HDI_FORMAT;
    item.pszText = const_cast<LPWSTR>(u"D");
    item.cxy = 30;
    item.iOrder = 0;
    item.fmt = HDF_RIGHT | HDF_STRING | HDF_SORTUP;
    EXPECT_EQ(header->InsertItem(9, &item), 3);
    int order[4] = {};
    ASSERT_TRUE(header->GetOrderArray(order, 4));
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int> { 3, 0, 1, 2 }));
    EXPECT_EQ(header->OrderToIndex(0), 3);
    EXPECT_EQ(header->OrderToIndex(9), -1);
    ASSERT_TRUE(header->GetItemRect(0, &rc));
    EXPECT_EQ(rc.left, 30);

    HDITEM read;
    WCHAR text[8];
    read.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER | HDI_WIDTH;
    read.pszText = text;
    read.cchTextMax = 8;
    ASSERT_TRUE(header->GetItem(3, &read));
    EXPECT_EQ(CString(text), CString(u"D"));
    EXPECT_EQ(read.fmt, HDF_RIGHT | HDF_STRING | HDF_SORTUP);
    EXPECT_EQ(read.iOrder, 0);
    EXPECT_EQ(read.cxy, 30);

    // A wrong order array changes nothing.
    int twice[4] = { 0, 0, 1, 2 };
    EXPECT_FALSE(header->SetOrderArray(4, twice));
    EXPECT_FALSE(header->SetOrderArray(3, order));
    ASSERT_TRUE(header->GetOrderArray(order, 4));
    EXPECT_EQ(order[0], 3);

    struct Hit {
        POINT pt;
        int item;
        UINT flags;
    };
    // Display order D(30), A(60), B(50), C(40): dividers at 30, 90, 140, 180.
    const Hit hits[] = {
        { { 10, 5 }, 3, HHT_ONHEADER },
        { { 50, 5 }, 0, HHT_ONHEADER },
        { { 90, 5 }, 0, HHT_ONDIVIDER },
        { { 150, 5 }, 2, HHT_ONHEADER },
        { { 250, 5 }, -1, HHT_NOWHERE },
        { { -4, 5 }, -1, HHT_TOLEFT },
        { { 10, 40 }, -1, HHT_BELOW },
    };
    for (const Hit& h : hits) {
        HDHITTESTINFO info;
        info.pt = h.pt;
        EXPECT_EQ(header->HitTest(&info), h.item) << h.pt.x;
        EXPECT_EQ(info.flags, h.flags) << h.pt.x;
    }
}

TEST(HeaderCtrlTest, AClickBecomesAColumnClick)
{
    HeaderFixture f;
    QTest::mouseClick(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
    EXPECT_TRUE(f.Has(HDN_ITEMCLICK));
    auto clicks = f.parent.NotesOf(LVN_COLUMNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].subItem, 1);
    EXPECT_EQ(clicks[0].item, -1);

    HeaderFixture still(LVS_REPORT | LVS_NOSORTHEADER);
    QTest::mouseClick(still.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
    EXPECT_TRUE(still.parent.NotesOf(LVN_COLUMNCLICK).empty());
}

TEST(HeaderCtrlTest, DividersTrackAndFit)
{
    HeaderFixture f;
    // Drag the divider between A and B (x 60) to 90.
    QTest::mousePress(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTest::mouseMove(f.Header(), QPoint(75, 10));
    QTest::mouseMove(f.Header(), QPoint(90, 10));
    QTest::mouseRelease(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    EXPECT_EQ(f.list.GetColumnWidth(0), 90);
    ASSERT_FALSE(f.list.m_codes.empty());
    EXPECT_EQ(f.list.m_codes.front(), HDN_BEGINTRACK);
    EXPECT_TRUE(f.Has(HDN_TRACK));
    EXPECT_TRUE(f.Has(HDN_ITEMCHANGED));
    EXPECT_EQ(f.list.m_codes.back(), HDN_ENDTRACK);
    ASSERT_TRUE(f.list.m_items.back().mask & HDI_WIDTH);
    EXPECT_EQ(f.list.m_items.back().cxy, 90);
    RECT bounds {};
    f.list.GetItemRect(0, &bounds, LVIR_BOUNDS);
    EXPECT_EQ(bounds.right, 90 + 50 + 40);
    EXPECT_TRUE(f.parent.NotesOf(LVN_COLUMNCLICK).empty());

    // A refused start does not track.
    f.list.m_nRefuse = HDN_BEGINTRACK;
    QTest::mousePress(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    QTest::mouseMove(f.Header(), QPoint(120, 10));
    QTest::mouseRelease(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
    EXPECT_EQ(f.list.GetColumnWidth(0), 90);
    f.list.m_nRefuse = 0;

    // A double click on a divider fits the column left of it: "item N" (36) + 4 + 2 + 2.
    f.list.m_codes.clear();
    QTest::mouseDClick(f.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    EXPECT_TRUE(f.Has(HDN_DIVIDERDBLCLICK));
    EXPECT_EQ(f.list.GetColumnWidth(0), 44);
}

TEST(HeaderCtrlTest, DraggingReordersUnlessRefused)
{
    HeaderFixture f;
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(f.Header(), Qt::LeftButton, Qt::NoModifier, from);
        for (int x = from.x() + 5; x <= to.x(); x += 5)
            QTest::mouseMove(f.Header(), QPoint(x, to.y()));
        QTest::mouseRelease(f.Header(), Qt::LeftButton, Qt::NoModifier, to);
    };
    f.list.m_nRefuse = HDN_ENDDRAG;
    drag(QPoint(30, 10), QPoint(140, 10));
    EXPECT_TRUE(f.Has(HDN_BEGINDRAG));
    EXPECT_TRUE(f.Has(HDN_ENDDRAG));
    EXPECT_EQ(f.list.Order(), (std::vector<int> { 0, 1, 2 }));

    f.list.m_nRefuse = 0;
    f.list.m_codes.clear();
    f.list.m_headers.clear();
    f.list.m_items.clear();
    drag(QPoint(30, 10), QPoint(140, 10));
    ASSERT_TRUE(f.Has(HDN_ENDDRAG));
    const NMHEADER& end = f.list.m_headers.back();
    EXPECT_EQ(end.iItem, 0);
    EXPECT_EQ(f.list.m_items.back().iOrder, 2);
    EXPECT_EQ(f.list.Order(), (std::vector<int> { 1, 2, 0 }));
    // No column click for a drag.
    EXPECT_TRUE(f.parent.NotesOf(LVN_COLUMNCLICK).empty());

    // Without LVS_EX_HEADERDRAGDROP nothing moves.
    HeaderFixture fixed(LVS_REPORT, 0);
    QTest::mousePress(fixed.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    for (int x = 35; x <= 140; x += 5)
        QTest::mouseMove(fixed.Header(), QPoint(x, 10));
    QTest::mouseRelease(fixed.Header(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 10));
    EXPECT_EQ(fixed.list.Order(), (std::vector<int> { 0, 1, 2 }));
}

TEST(HeaderCtrlTest, ARightClickOnTheHeaderReachesTheListsParentAsAContextMenu)
{
    HeaderFixture f;
    QTest::mouseClick(f.Header(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(f.Has(NM_RCLICK));
    ASSERT_EQ(f.parent.m_contextFrom.size(), 1u);
    EXPECT_EQ(f.parent.m_contextFrom[0], f.list.GetHeaderCtrl());
}

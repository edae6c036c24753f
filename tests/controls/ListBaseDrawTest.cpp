// Drawing decisions of CListBase checked through the recording device context: the sort
// column's tint, plain-text cell drawing with its alignment, and the shortening of a text.
#include "platform/ui/RecordingDC.h"
#include "tests/controls/ListBaseFixture.h"

#include <gtest/gtest.h>

using namespace testlist;

namespace {

class CDrawList : public CListCtrlEx {
public:
    using CListBase::ComputeSortColumnTint;
};

TEST(ListBaseDrawTest, SortColumnTintFromTheBackground)
{
    struct Case {
        COLORREF bk;
        COLORREF tint;
    };
    const Case cases[] = {
        { RGB(255, 255, 255), RGB(247, 247, 247) },
        { RGB(200, 100, 50), RGB(220, 110, 55) },
        { RGB(240, 250, 250), RGB(255, 255, 255) },
        { RGB(241, 241, 241), RGB(233, 233, 233) },
        { RGB(231, 0, 232), RGB(254, 0, 255) },
        { RGB(0, 0, 0), RGB(0, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDrawList::ComputeSortColumnTint(c.bk), c.tint) << std::hex << c.bk;
}

TEST(ListBaseDrawTest, CellTextsAreDrawnAsPlainTextWithTheColumnsAlignment)
{
    ListFixture<CListCtrlEx> f;
    struct Case {
        int fmt;
        UINT align;
    };
    const Case cases[] = { { LVCFMT_LEFT, DT_LEFT }, { LVCFMT_RIGHT, DT_RIGHT }, { LVCFMT_CENTER, DT_CENTER } };
    for (const Case& c : cases) {
        CRecordingDC dc;
        char16_t text[] = u"<b>x</b> & y";
        LVITEM item;
        item.pszText = text;
        LVCOLUMN column;
        column.fmt = c.fmt;
        RECT rc { 10, 0, 200, 16 };
        f.list.DrawSubItemText(&dc, &item, &column, &rc);
        const CDrawOp* op = dc.FindText(u"<b>x</b> & y");
        ASSERT_NE(op, nullptr) << c.fmt;
        EXPECT_EQ(op->nFormat & (DT_LEFT | DT_CENTER | DT_RIGHT), c.align);
        EXPECT_EQ(op->nFormat & (DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER),
            DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
    CRecordingDC dc;
    char16_t empty[] = u"";
    char16_t some[] = u"some";
    LVITEM item;
    LVCOLUMN column;
    RECT rc { 10, 0, 200, 16 }, none { 10, 0, 10, 16 };
    item.pszText = empty;
    f.list.DrawSubItemText(&dc, &item, &column, &rc);
    item.pszText = some;
    f.list.DrawSubItemText(&dc, &item, &column, &none);
    EXPECT_TRUE(dc.OpsOf(CDrawOp::Kind::Text).empty());
}

TEST(ListBaseDrawTest, ShortenTextKeepsTheLongestBeginningThatFitsWithDots)
{
    ListFixture<CListCtrlEx> f;
    CRecordingDC dc(6, 13);
    struct Case {
        const char16_t* text;
        int width;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"abcdef", 36, u"abcdef" }, // fits exactly
        { u"abcdefgh", 36, u"abc..." }, // 3 characters and the dots
        { u"abcdefgh", 10, u"a..." }, // at least one character stays
    };
    for (const Case& c : cases) {
        CString text = c.text;
        RECT rc { 0, 0, c.width, 16 };
        f.list.ShortenText(text, &dc, &rc);
        EXPECT_EQ(text, CString(c.expected)) << CString(c.text) << " in " << c.width;
    }
}

} // namespace

// The device context's own decisions, read from the recording device context: where texts go,
// how they are cut, which colours and clipping they get, and what SaveDC / RestoreDC give back.
// Every character is 6 pixels wide and every line 13 high.
#include "platform/ui/RecordingDC.h"
#include "platform/ui/Rgn.h"

#include <gtest/gtest.h>

namespace {

// One DrawText case: the texts expected in the recording, each with the top-left corner it is
// drawn at, and the value DrawText returns.
struct TextCase {
    const char16_t* text;
    UINT format;
    std::vector<std::pair<POINT, const char16_t*>> drawn;
    int result;
};

} // namespace

// With 6-pixel characters "abc" is 18 wide: centred it starts at 10 + (60 - 18) / 2 = 31, at the
// right at 70 - 18 = 52; centred vertically it drops (26 - 13) / 2 = 6 to 26, at the bottom to 46
// - 13 = 33, and the result is the bottom of the text less the top of the rectangle, 19 and 26.
TEST(DCTest, DrawTextPlacesAndCutsTexts)
{
    // The layout rectangle is 60 x 26 at (10, 20).
    const TextCase cases[] = {
        { u"abc", DT_LEFT | DT_SINGLELINE, { { { 10, 20 }, u"abc" } }, 13 },
        { u"abc", DT_CENTER | DT_SINGLELINE, { { { 31, 20 }, u"abc" } }, 13 },
        { u"abc", DT_RIGHT | DT_SINGLELINE, { { { 52, 20 }, u"abc" } }, 13 },
        { u"abc", DT_VCENTER | DT_SINGLELINE, { { { 10, 26 }, u"abc" } }, 19 },
        { u"abc", DT_BOTTOM | DT_SINGLELINE, { { { 10, 33 }, u"abc" } }, 26 },
        { u"abcdefghijklmn", DT_END_ELLIPSIS | DT_SINGLELINE, { { { 10, 20 }, u"abcdefg..." } }, 13 },
        { u"abcdefghij", DT_END_ELLIPSIS | DT_SINGLELINE, { { { 10, 20 }, u"abcdefghij" } }, 13 },
        { u"a&bc", DT_SINGLELINE, { { { 10, 20 }, u"abc" } }, 13 },
        { u"a&bc", DT_SINGLELINE | DT_NOPREFIX, { { { 10, 20 }, u"a&bc" } }, 13 },
        { u"a&&b", DT_SINGLELINE, { { { 10, 20 }, u"a&b" } }, 13 },
        { u"ab\ncd", DT_LEFT, { { { 10, 20 }, u"ab" }, { { 10, 33 }, u"cd" } }, 26 },
        { u"aa bb cc", DT_WORDBREAK, { { { 10, 20 }, u"aa bb cc" } }, 13 },
        { u"aaa bbb ccc", DT_WORDBREAK, { { { 10, 20 }, u"aaa bbb" }, { { 10, 33 }, u"ccc" } }, 26 },
        { u"", DT_SINGLELINE, {}, 0 },
    };
    // Fourteen characters need 84 of the 60 pixels, so only 10 fit: seven letters and the three
    // dots, while ten letters take exactly 60 and stay whole; "aaa bbb ccc" needs 66, so it breaks
    // after "aaa bbb", 42 wide, and "ccc" goes 13 lower.
    for (const TextCase& c : cases) {
        CRecordingDC dc;
        CRect rc(10, 20, 70, 46);
        EXPECT_EQ(dc.DrawText(CString(c.text), &rc, c.format), c.result) << CString(c.text);
        auto texts = dc.OpsOf(CDrawOp::Kind::Text);
        ASSERT_EQ(texts.size(), c.drawn.size()) << CString(c.text);
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, CString(c.drawn[i].second));
            EXPECT_EQ(texts[i].rc.left, c.drawn[i].first.x) << CString(c.text);
            EXPECT_EQ(texts[i].rc.top, c.drawn[i].first.y) << CString(c.text);
            EXPECT_EQ(texts[i].nFormat, c.format);
            // Cut to the layout rectangle unless DT_NOCLIP.
            EXPECT_TRUE(texts[i].bTextClip);
        }
    }
}

TEST(DCTest, CalcRectMeasuresWithoutDrawing)
{
    struct Case {
        const char16_t* text;
        UINT format;
        RECT expected;
    };
    const Case cases[] = {
        { u"abcd", DT_SINGLELINE | DT_CALCRECT, { 5, 5, 29, 18 } },
        // The whole width, so that a caller can see that the text does not fit.
        { u"abcdefghijklmn", DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, { 5, 5, 89, 18 } },
        { u"ab\nlonger", DT_CALCRECT, { 5, 5, 41, 31 } },
        { u"", DT_SINGLELINE | DT_CALCRECT, { 5, 5, 5, 18 } },
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        // rc starts 20 by 20 and is rewritten to fit the text: "abcd" takes 24 by 13, so right 29
        // and bottom 18; "longer" sets the width of the two-line text, 36, with 26 of height; an
        // empty text keeps one line's height and no width.
        CRect rc(5, 5, 25, 25);
        dc.DrawText(CString(c.text), &rc, c.format);
        EXPECT_EQ(static_cast<RECT>(rc), c.expected) << CString(c.text);
        EXPECT_TRUE(dc.Ops().empty());
    }
}

TEST(DCTest, TextBackgroundFollowsTheModeAndTheOptions)
{
    CRecordingDC dc;
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetTextColor(RGB(4, 5, 6));
    // The first text uses the default opaque mode, so its background box is just the text, 2 × 6
    // by 13; after TRANSPARENT the second has none, and SetBkMode returns the mode it replaced.
    dc.TextOut(0, 0, u"ab");
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    dc.TextOut(0, 20, u"cd");
    CRect rc(0, 40, 10, 60);
    dc.ExtTextOut(2, 42, ETO_OPAQUE | ETO_CLIPPED, &rc, CString(u"ef"));

    const auto& ops = dc.Ops();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_TRUE(ops[0].bOpaque);
    EXPECT_EQ(ops[0].bkColor, RGB(1, 2, 3));
    EXPECT_EQ(ops[0].color, RGB(4, 5, 6));
    EXPECT_EQ(ops[0].rcOpaque, (RECT { 0, 0, 12, 13 }));
    EXPECT_FALSE(ops[1].bOpaque);
    // ETO_OPAQUE fills the rectangle first, then the text is drawn cut to it.
    EXPECT_EQ(ops[2].kind, CDrawOp::Kind::Fill);
    EXPECT_EQ(ops[2].rc, static_cast<RECT>(rc));
    EXPECT_EQ(ops[2].color, RGB(1, 2, 3));
    EXPECT_TRUE(ops[3].bTextClip);
    EXPECT_EQ(ops[3].rcTextClip, static_cast<RECT>(rc));

    // A solid fill leaves its colour as the background colour.
    dc.FillSolidRect(0, 0, 5, 5, RGB(9, 9, 9));
    EXPECT_EQ(dc.GetBkColor(), RGB(9, 9, 9));
}

TEST(DCTest, SaveAndRestoreGiveBackColoursFontsAndClipping)
{
    CRecordingDC dc;
    CFont* defaultFont = dc.GetCurrentFont();
    LOGFONT lf;
    ASSERT_TRUE(defaultFont->GetLogFont(&lf));
    lf.lfUnderline = TRUE;
    CFont underlined;
    underlined.CreateFontIndirect(&lf);

    // SaveDC returns the new depth, 1 and then 2; RestoreDC(-1) goes back one level, and RestoreDC
    // with a depth goes back to the state before that save.
    int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SetTextColor(RGB(200, 0, 0));
    EXPECT_EQ(dc.SelectObject(&underlined), defaultFont);
    dc.IntersectClipRect(0, 0, 50, 50);
    dc.TextOut(1, 1, u"u");
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.ExcludeClipRect(0, 0, 50, 10);
    CRect box;
    // Cutting the top 10 rows off the 50 by 50 clip still leaves one rectangle, so the region is
    // simple.
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 10, 50, 50));

    EXPECT_TRUE(dc.RestoreDC(-1));
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 50, 50));
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentFont(), defaultFont);
    dc.TextOut(1, 1, u"n");
    // Restoring to level 1 emptied the stack, so neither a depth nor -1 has a state left to
    // restore.
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_FALSE(dc.RestoreDC(-1));

    // "u" was drawn underlined under the one clip rectangle; "n", after the full restore, with the
    // default font and an empty clip list.
    const CDrawOp* u = dc.FindText(u"u");
    const CDrawOp* n = dc.FindText(u"n");
    ASSERT_TRUE(u && n);
    EXPECT_TRUE(u->font.lfUnderline);
    EXPECT_EQ(u->clip, (std::vector<RECT> { { 0, 0, 50, 50 } }));
    EXPECT_FALSE(n->font.lfUnderline);
    EXPECT_TRUE(n->clip.empty());
}

TEST(DCTest, ClipRegionsCombine)
{
    struct Case {
        int mode;
        int kind;
        RECT box;
    };
    // a = (0, 0, 20, 20), b = (10, 0, 30, 20).
    const Case cases[] = {
        { RGN_AND, SIMPLEREGION, { 10, 0, 20, 20 } },
        { RGN_OR, COMPLEXREGION, { 0, 0, 30, 20 } },
        { RGN_DIFF, SIMPLEREGION, { 0, 0, 10, 20 } },
        { RGN_XOR, COMPLEXREGION, { 0, 0, 30, 20 } },
        { RGN_COPY, SIMPLEREGION, { 0, 0, 20, 20 } },
    };
    // a and b overlap for x from 10 to 20: AND keeps that strip, DIFF keeps the part of a left of
    // b, XOR keeps the two outer strips whose box spans 0 to 30, and COPY gives a.
    for (const Case& c : cases) {
        CRgn a, b, out;
        a.CreateRectRgn(0, 0, 20, 20);
        b.CreateRectRgn(10, 0, 30, 20);
        EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
        CRect box;
        out.GetRgnBox(&box);
        EXPECT_EQ(static_cast<RECT>(box), c.box) << c.mode;
    }
    CRgn a, b, out;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(0, 0, 10, 10);
    // Equal rectangles leave nothing to a difference, NULLREGION, and a mode that is none of the
    // five gives RGN_ERROR.
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_DIFF), NULLREGION);
    EXPECT_EQ(out.CombineRgn(&a, &b, 99), RGN_ERROR);

    // A region selected as the clip, then combined.
    CRecordingDC dc(6, 13, RECT { 0, 0, 100, 100 });
    // Selecting a, then taking b away with RGN_DIFF, empties the clip; selecting nullptr drops the
    // clip, and the clip box becomes the whole 100 by 100 surface.
    EXPECT_EQ(dc.SelectClipRgn(&a), SIMPLEREGION);
    EXPECT_EQ(dc.SelectClipRgn(&b, RGN_DIFF), NULLREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 100, 100));
}

TEST(DCTest, CapabilitiesBrushesAndControls)
{
    CRecordingDC dc(6, 13, RECT { 0, 0, 640, 480 });
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
    dc.SetBitsPerPixel(8);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 8);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 640);
    EXPECT_EQ(dc.GetTextExtent(u"abcd"), CSize(24, 13));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 13);

    CBrush brush(RGB(7, 8, 9));
    // Without a selected brush PatBlt fails and records nothing; only the second call shows up, as
    // the first of the three operations.
    EXPECT_FALSE(dc.PatBlt(0, 0, 5, 5, PATCOPY));
    dc.SelectObject(&brush);
    EXPECT_TRUE(dc.PatBlt(0, 0, 5, 5, PATCOPY));
    CRect check(1, 2, 17, 18);
    dc.DrawFrameControl(&check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
    dc.DrawFocusRect(&check);

    const auto& ops = dc.Ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, CDrawOp::Kind::Fill);
    EXPECT_EQ(ops[0].color, RGB(7, 8, 9));
    EXPECT_EQ(ops[1].kind, CDrawOp::Kind::FrameControl);
    EXPECT_EQ(ops[1].nType, DFC_BUTTON);
    EXPECT_EQ(ops[1].nState, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
    EXPECT_EQ(ops[2].kind, CDrawOp::Kind::FocusRect);
    EXPECT_EQ(ops[2].rc, static_cast<RECT>(check));

    // A device context without a surface draws and measures nothing.
    CDC none;
    CRect rc(0, 0, 10, 10);
    EXPECT_EQ(none.DrawText(u"x", &rc, DT_SINGLELINE), 0);
    EXPECT_EQ(none.GetTextExtent(u"x"), CSize(0, 0));
    EXPECT_EQ(none.SaveDC(), 0);
}

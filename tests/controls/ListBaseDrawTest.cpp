// Drawing decisions of CListBase checked through the recording device context: the sort
// column's tint, plain-text cell drawing with its alignment, and the shortening of a text.
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RecordingDC.h"
#include "tests/controls/ListBaseFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <set>

using namespace testlist;

namespace {

// Makes the protected tint computation public so it can be tested against a table.
class CDrawList : public CListCtrlEx {
public:
    using CListBase::ComputeSortColumnTint;
};

// Expected tints: most colours go up by a tenth per channel, truncated and capped at 255, as
// (200,100,50) to (220,110,55) and (231,0,232) to (254,0,255); (240,250,250) reaches white through
// the cap, while white and (241,241,241) go down by 8 per channel, and black stays black.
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

// Each column format maps to the matching DrawText alignment flag, and prefix handling is off, so
// markup and "&" appear as they are.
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
        // The markup and the ampersand show that neither markup nor mnemonic prefixes are
        // interpreted.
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
        // Besides the alignment, the no-prefix, end-ellipsis, single-line and vertical-centring
        // flags are set for every format.
        EXPECT_EQ(op->nFormat & (DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER),
            DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
    CRecordingDC dc;
    char16_t empty[] = u"";
    char16_t some[] = u"some";
    LVITEM item;
    LVCOLUMN column;
    // The rectangle none has zero width, since its left equals its right.
    RECT rc { 10, 0, 200, 16 }, none { 10, 0, 10, 16 };
    item.pszText = empty;
    f.list.DrawSubItemText(&dc, &item, &column, &rc);
    item.pszText = some;
    f.list.DrawSubItemText(&dc, &item, &column, &none);
    // Neither an empty text nor a zero-width rectangle draws any text.
    EXPECT_TRUE(dc.OpsOf(CDrawOp::Kind::Text).empty());
}

TEST(ListBaseDrawTest, ShortenTextKeepsTheLongestBeginningThatFitsWithDots)
{
    ListFixture<CListCtrlEx> f;
    // Every character measures 6 pixels, so 36 pixels hold exactly six characters, and "abc..."
    // uses all six.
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
        // ShortenText rewrites the string in place to fit the rectangle's width.
        f.list.ShortenText(text, &dc, &rc);
        EXPECT_EQ(text, CString(c.expected)) << CString(c.text) << " in " << c.width;
    }
}

} // namespace

namespace {

// One highlight expectation: the list's style, whether it has the focus, the label's alignment and
// where the single highlight fill should lie.
struct HighlightCase {
    const char* what;
    bool fullRow;
    bool focus;
    DWORD extraStyle;
    int format0;
    // Expected highlight: 0 none; else its colour and where it lies ('L' left in the label, 'R'
    // right in the label, 'F' the row from the label on).
    int colour;
    char where;
};

// The fills of one colour, in drawing order.
std::vector<RECT> FillsOf(const CRecordingDC& dc, COLORREF colour)
{
    // Keeps only the recorded fills of exactly this colour, in the order they were drawn.
    std::vector<RECT> out;
    for (const CDrawOp& op : dc.OpsOf(CDrawOp::Kind::Fill))
        if (op.color == colour)
            out.push_back(op.rc);
    return out;
}

// Draws one selected, focused row through DrawItem and checks the highlight fill, the text colours
// and the focus frame against each style.
TEST(ListBaseDrawTest, SelectedRowsAreHighlightedAsTheStyleSays)
{
    const HighlightCase cases[] = {
        { "full row, focused list", true, true, 0, LVCFMT_LEFT, COLOR_HIGHLIGHT, 'F' },
        { "label only, focused list", false, true, 0, LVCFMT_LEFT, COLOR_HIGHLIGHT, 'L' },
        { "label only, right-aligned label", false, true, 0, LVCFMT_RIGHT, COLOR_HIGHLIGHT, 'R' },
        { "no focus, selection always shown", false, false, LVS_SHOWSELALWAYS, LVCFMT_LEFT, COLOR_BTNFACE, 'L' },
        { "no focus, selection hidden", false, false, 0, LVCFMT_LEFT, 0, 0 },
    };
    for (const HighlightCase& c : cases) {
        testlist::ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED | c.extraStyle);
        f.list.InsertColumn(0, u"A", c.format0, 80);
        f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 60);
        f.list.InsertItem(LVIF_TEXT, 0, u"abc", 0, 0, 0, 0);
        // The markup in the sub-item checks that it is drawn as plain text.
        f.list.SetItemText(0, 1, u"<i>b</i>");
        if (c.fullRow)
            f.list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        f.list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The window is shown active so that the focus alone decides between the highlight and the
        // unfocused colour.
        testui::ShowActive(f.parent.GetSafeWidget());
        if (c.focus)
            f.list.SetFocus();
        else
            f.parent.SetFocus();

        CRecordingDC dc(testlist::kCharWidth, 13);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = 0;
        dis.hDC = dc.GetSafeHdc();
        // The whole row's bounds are drawn; the label and the bounds are read again below to build
        // the expected rectangles.
        f.list.GetItemRect(0, &dis.rcItem, LVIR_BOUNDS);
        f.list.DrawItem(&dis);

        CRect label, bounds;
        f.list.GetItemRect(0, &label, LVIR_LABEL);
        f.list.GetItemRect(0, &bounds, LVIR_BOUNDS);
        // Worked example: three characters of "abc" plus 2 pixels on each side, the width that a
        // label-only highlight covers.
        const int textWidth = 3 * testlist::kCharWidth + 2 + 2;
        const CDrawOp* abc = dc.FindText(u"abc");
        const CDrawOp* sub = dc.FindText(u"<i>b</i>"); // markup drawn as it is
        ASSERT_NE(abc, nullptr) << c.what;
        ASSERT_NE(sub, nullptr) << c.what;
        // Without the focus and without LVS_SHOWSELALWAYS, neither a highlight fill nor a
        // button-face fill is drawn, and the text keeps the list's background.
        if (!c.colour) {
            EXPECT_TRUE(FillsOf(dc, GetSysColor(COLOR_HIGHLIGHT)).empty()) << c.what;
            EXPECT_TRUE(FillsOf(dc, GetSysColor(COLOR_BTNFACE)).empty()) << c.what;
            EXPECT_EQ(abc->bkColor, f.list.GetBkColor()) << c.what;
            continue;
        }
        // Exactly one fill in the expected colour, so the highlight is not drawn twice.
        const std::vector<RECT> fills = FillsOf(dc, GetSysColor(c.colour));
        ASSERT_EQ(fills.size(), 1u) << c.what;
        // 'L' keeps the label's left and ends after the text, 'R' keeps the label's right and
        // starts before the text, and 'F' runs from the label to the row's right end.
        RECT expected = label;
        if (c.where == 'L')
            expected.right = label.left + textWidth;
        else if (c.where == 'R')
            expected.left = label.right - textWidth;
        else
            expected.right = bounds.right;
        EXPECT_EQ(CRect(fills[0]), CRect(expected)) << c.what;
        EXPECT_EQ(abc->bkColor, GetSysColor(c.colour)) << c.what;
        // The text turns to the highlight-text colour only with the focus; the unfocused
        // button-face highlight keeps the window-text colour.
        EXPECT_EQ(abc->color, GetSysColor(c.focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)) << c.what;
        // The sub-item shares the highlight only across the full row.
        EXPECT_EQ(sub->bkColor == GetSysColor(c.colour), c.fullRow) << c.what;
        const std::vector<CDrawOp> frames = dc.OpsOf(CDrawOp::Kind::FocusRect);
        // The focus frame is drawn only while the list has the focus, over the same rectangle as
        // the fill.
        ASSERT_EQ(frames.size(), c.focus ? 1u : 0u) << c.what;
        if (c.focus) {
            EXPECT_EQ(CRect(frames[0].rc), CRect(expected)) << c.what;
        }
    }
}

} // namespace

namespace {

// Exposes the protected tint and colouring flag for reading.
class CTintList : public CListCtrlEx {
public:
    COLORREF Tint() const { return m_crSortColumn; }
    bool Colouring() const { return m_bColorSortColumn; }
};

// The tint follows every SetBkColor call, including one made while a background image hides the
// colour.
TEST(ListBaseDrawTest, BackgroundColourAndImageKeepTheTintInStep)
{
    testlist::ListFixture<CTintList> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    EXPECT_TRUE(f.list.Colouring());
    EXPECT_TRUE(f.list.SetBkColor(RGB(255, 255, 255)));
    EXPECT_EQ(f.list.Tint(), RGB(247, 247, 247));
    EXPECT_TRUE(f.list.SetBkColor(RGB(200, 100, 50)));
    EXPECT_EQ(f.list.Tint(), RGB(220, 110, 55));

    // An image hides the colour; one given meanwhile is applied when the image goes.
    static char bitmap;
    LVBKIMAGE image;
    image.ulFlags = LVBKIF_SOURCE_HBITMAP;
    image.hbm = reinterpret_cast<HBITMAP>(&bitmap);
    EXPECT_TRUE(f.list.SetBkImage(&image));
    // DefWindowProc bypasses the class's GetBkColor and reads what the control itself holds, the
    // all-ones value while the image is set.
    EXPECT_EQ(static_cast<COLORREF>(f.list.DefWindowProc(LVM_GETBKCOLOR, 0, 0)), 0xFFFFFFFFu);
    EXPECT_TRUE(f.list.SetBkColor(RGB(240, 250, 250)));
    EXPECT_EQ(static_cast<COLORREF>(f.list.DefWindowProc(LVM_GETBKCOLOR, 0, 0)), 0xFFFFFFFFu);
    LVBKIMAGE none;
    none.ulFlags = LVBKIF_SOURCE_NONE;
    EXPECT_FALSE(f.list.SetBkImage(&none));
    EXPECT_EQ(f.list.GetBkColor(), RGB(240, 250, 250));
    // (240,250,250) gives white, as in the tint table.
    EXPECT_EQ(f.list.Tint(), RGB(255, 255, 255));

    // Sorted with colouring on: the control selects the sort column, none when unsorted.
    f.list.SetSortColumn(1);
    EXPECT_EQ(f.list.GetSelectedColumn(), 0);
    f.list.SetSortColumn(0);
    EXPECT_EQ(f.list.GetSelectedColumn(), -1);
    f.list.SetSortColumn(-1);
    // Turning the colouring off is expected to return TRUE and leave no column selected.
    EXPECT_EQ(f.list.ColorSortColumn(false, 0), TRUE);
    EXPECT_EQ(f.list.GetSelectedColumn(), -1);
}

// A list that was never given a colour follows the application palette and recomputes its tint; a
// list that was given one keeps that colour and its tint.
TEST(ListBaseDrawTest, ASystemColourChangeReachesAListWhoseColourWasNeverSet)
{
    testlist::ListFixture<CTintList> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    testlist::ListFixture<CTintList> set(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    set.list.SetBkColor(RGB(10, 20, 30));
    // Taken before the palette changes, to check that the colour comes back when the scope ends.
    const COLORREF light = f.list.GetBkColor();
    {
        // The desktop's colours change: the application's palette with them.
        testui::PaletteScope dark(RGB(30, 30, 40), RGB(230, 230, 230));
        // Makes sure the check below can actually see a change.
        ASSERT_NE(light, RGB(30, 30, 40));
        EXPECT_EQ(f.list.GetBkColor(), RGB(30, 30, 40));
        EXPECT_TRUE(f.list.Colouring());
        // Worked example: (30,30,40) with each channel up a tenth gives (33,33,44).
        EXPECT_EQ(f.list.Tint(), RGB(33, 33, 44));
        // A colour the list was given stays.
        EXPECT_EQ(set.list.GetBkColor(), RGB(10, 20, 30));
        // Worked example: (10,20,30) gives (11,22,33) by the same rule.
        EXPECT_EQ(set.list.Tint(), RGB(11, 22, 33));
    }
    // Leaving the scope restores the palette, and the list follows it back.
    EXPECT_EQ(f.list.GetBkColor(), light);
}

// An owner-drawn list draws the state image that matches each row's check, placed in its state
// icon rectangle.
TEST(ListBaseDrawTest, AnOwnerDrawnListWithCheckBoxesDrawsThem)
{
    testlist::ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED, LVS_EX_CHECKBOXES);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    f.Items(2);
    f.list.SetCheck(1, TRUE);
    // The control made its state images: a clear and a ticked box.
    CImageList* states = f.list.GetImageList(LVSIL_STATE);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetImageCount(), 2);
    EXPECT_NE(states->ToImage(0), states->ToImage(1));
    for (int i = 0; i < 2; ++i) {
        CRecordingDC dc(testlist::kCharWidth, 13);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = static_cast<UINT>(i);
        dis.hDC = dc.GetSafeHdc();
        f.list.GetItemRect(i, &dis.rcItem, LVIR_BOUNDS);
        f.list.DrawItem(&dis);
        const std::vector<CDrawOp> images = dc.OpsOf(CDrawOp::Kind::Image);
        ASSERT_EQ(images.size(), 1u) << i;
        // Row 0 is unticked and draws image 0; row 1 is ticked and draws image 1.
        EXPECT_EQ(images[0].nType, static_cast<UINT>(i)) << i;
        RECT state;
        ASSERT_TRUE(f.list.GetStateIconRect(i, state));
        // Only the image's left edge is compared with the state icon rectangle.
        EXPECT_EQ(images[0].rc.left, state.left) << i;
    }
    // Without the style the images go.
    f.list.SetExtendedStyle(0);
    EXPECT_EQ(f.list.GetImageList(LVSIL_STATE), nullptr);
}

} // namespace

namespace {

// In a block of three selected rows, only the focused middle row gets the dotted focus frame.
TEST(ListBaseDrawTest, TheFocusFrameShowsOnARowAmongSelectedOnes)
{
    testlist::ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED, LVS_EX_FULLROWSELECT);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 80);
    f.Items(4);
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    for (int i = 0; i < 3; ++i)
        f.list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    f.list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    // The real painting is grabbed here, not a recording.
    const QImage picture = f.Viewport()->grab().toImage();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const QRgb inverse = qRgb(255 - GetRValue(highlight), 255 - GetGValue(highlight), 255 - GetBValue(highlight));
    // Dots in the inverse of the selection along the top edge of the focused row, none elsewhere.
    auto dotsOnTopEdge = [&](int row) {
        int dots = 0;
        for (int x = 40; x < 140; ++x)
            dots += (picture.pixel(x, row * testlist::kRowHeight) & 0xFFFFFF) == (inverse & 0xFFFFFF);
        return dots;
    };
    // Worked example: the scan covers 100 pixels, x 40 to 139, and every other one is a dot, which
    // gives 50.
    EXPECT_EQ(dotsOnTopEdge(1), 50);
    EXPECT_EQ(dotsOnTopEdge(0), 0);
    EXPECT_EQ(dotsOnTopEdge(2), 0);
}

// Sends NM_CUSTOMDRAW stage by stage and checks the returned flags and the text background written
// into the structure.
TEST(ListBaseDrawTest, CustomDrawOfAListThatIsNotOwnerDrawnTintsTheSortColumn)
{
    testlist::ListFixture<CTintList> f(LVS_REPORT);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 80);
    f.Items(2);
    f.list.SetBkColor(RGB(255, 255, 255));
    // 2 selects column B, one above its index 1.
    f.list.SetSortColumn(2); // column B ascending
    auto stage = [&](DWORD dwStage, int nSubItem, COLORREF* pBk) {
        NMLVCUSTOMDRAW nm;
        nm.nmcd.hdr.hwndFrom = f.list.GetSafeHwnd();
        nm.nmcd.hdr.idFrom = 100;
        nm.nmcd.hdr.code = NM_CUSTOMDRAW;
        nm.nmcd.dwDrawStage = dwStage;
        nm.nmcd.dwItemSpec = 0;
        nm.iSubItem = nSubItem;
        // A marker colour shows which stages leave the background untouched.
        nm.clrTextBk = RGB(1, 2, 3);
        // Sent to the parent the way the control's own notification would be; the result and the
        // structure's background are read back.
        LRESULT result = f.parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&nm));
        if (pBk)
            *pBk = nm.clrTextBk;
        return result;
    };
    struct Case {
        DWORD stage;
        int subItem;
        LRESULT result;
        COLORREF bk;
    };
    // Only the sub-item stage sets a background, the list's white for column A and the tint 247
    // for the sorted column B; CDRF_NEWFONT comes only with column B.
    const Case cases[] = {
        { CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW, RGB(1, 2, 3) },
        { CDDS_ITEMPREPAINT, 0, CDRF_NOTIFYSUBITEMDRAW, RGB(1, 2, 3) },
        { CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0, CDRF_NOTIFYPOSTPAINT, RGB(255, 255, 255) },
        { CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1, CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT, RGB(247, 247, 247) },
    };
    for (const Case& c : cases) {
        COLORREF bk = 0;
        EXPECT_EQ(stage(c.stage, c.subItem, &bk), c.result) << std::hex << c.stage << " " << c.subItem;
        EXPECT_EQ(bk, c.bk) << std::hex << c.stage << " " << c.subItem;
    }
}

// The sorted column of an overview is one colour across each cell in every palette: the list's
// tint behind a cell's text and the control's shade of its selected column around it agree.
TEST(ListBaseDrawTest, TheSortedColumnIsOneColourAcrossItsCellsInEveryPalette)
{
    struct Case {
        const char* name;
        COLORREF window;
        COLORREF text;
    };
    const Case cases[] = {
        { "white", RGB(255, 255, 255), RGB(0, 0, 0) },
        { "dark", RGB(40, 40, 40), RGB(230, 230, 230) },
        { "dark blue", RGB(30, 30, 46), RGB(230, 230, 230) },
        { "grey", RGB(160, 160, 160), RGB(0, 0, 0) },
    };
    // Each palette gets its own list, built inside the palette's scope.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testui::PaletteScope palette(c.window, c.text);
        testlist::ListFixture<CTintList> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
        f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
        f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 80);
        f.Items(2);
        // Row 0 has no text in the sorted column: nothing but background in its cell.
        f.list.SetItemText(0, 1, u"");
        f.list.SetItemText(1, 1, u"x");
        f.list.SetSortColumn(2);
        testui::ShowActive(f.parent.GetSafeWidget());
        const QImage picture = f.Viewport()->grab().toImage();
        std::set<QRgb> colours;
        // Scans the whole first row across column B, x 80 to 159, which is that column's span.
        for (int y = 0; y < testlist::kRowHeight; ++y)
            for (int x = 80; x < 160; ++x)
                colours.insert(picture.pixel(x, y) & 0xFFFFFF);
        // A single colour means the tint and the control's shade of the selected column differ
        // nowhere.
        ASSERT_EQ(colours.size(), 1u);
        const QRgb tint = qRgb(GetRValue(f.list.Tint()), GetGValue(f.list.Tint()), GetBValue(f.list.Tint()));
        EXPECT_EQ(*colours.begin(), tint & 0xFFFFFF);
        // The cell with a text: its edges and its blank end are that colour too.
        const int y = testlist::kRowHeight + testlist::kRowHeight / 2;
        // Two pixels at the cell's left edge and two near its right end, past the short text.
        for (int x : { 80, 81, 150, 159 })
            EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, tint & 0xFFFFFF) << x;
        // The column beside it keeps the window's colour.
        EXPECT_EQ(picture.pixel(60, 2) & 0xFFFFFF,
            qRgb(GetRValue(c.window), GetGValue(c.window), GetBValue(c.window)) & 0xFFFFFF);
    }
}

// After the columns are reordered, the label edit box must start at the left edge where the label
// is drawn.
TEST(ListBaseDrawTest, TheLabelEditBoxSitsWhereTheLabelIsDrawn)
{
    testlist::ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS);
    f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
    f.list.InsertColumn(1, u"B", LVCFMT_LEFT, 70);
    f.Items(2);
    // This order puts column B, 70 pixels wide, first on screen.
    int order[] = { 1, 0 };
    ASSERT_TRUE(f.list.SetColumnOrderArray(2, order));
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    CEdit* edit = f.list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    CRect label;
    ASSERT_TRUE(f.list.GetItemRect(0, &label, LVIR_LABEL)); // in column B, displayed first
    // The label lies within the first 70 pixels, the width of the column displayed first.
    EXPECT_LT(label.left, 70);
    RECT rc;
    edit->GetWindowRect(&rc);
    f.list.ScreenToClient(&rc);
    EXPECT_EQ(rc.left, label.left);
    // Cancelling closes the edit box before the fixture is destroyed.
    f.list.CancelEditLabel();
}

} // namespace

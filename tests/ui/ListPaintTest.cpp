// What the list-view control draws, read from the recording device context: the custom-draw
// stages and the answers it honours, selection and focus, owner-drawn rows, the background and
// the selected column, grid lines, check boxes, and that only the rows shown are painted.
#include "platform/ui/RecordingDC.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

using testui::CListParent;
using testui::ListFixture;

namespace {

// One custom-draw notification as the parent saw it; the defaulted equality lets a whole vector of
// them be compared with the expected order in one check.
struct Stage {
    DWORD stage;
    int item;
    int sub;
    friend bool operator==(const Stage&, const Stage&) = default;
};

// Records the custom-draw stages and answers them through m_draw.
class CDrawParent : public CListParent {
public:
    // Appended in arrival order and never cleared here, so each fixture's paint yields a fresh
    // list.
    std::vector<Stage> m_stages;
    // When empty, every stage is answered CDRF_DODEFAULT.
    std::function<LRESULT(NMLVCUSTOMDRAW*)> m_draw;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The header is the structure's first member, so reading the code through it is valid for
        // any notification before the kind is known.
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (cd->nmcd.hdr.code == NM_CUSTOMDRAW) {
            m_stages.push_back({ cd->nmcd.dwDrawStage, static_cast<int>(cd->nmcd.dwItemSpec), cd->iSubItem });
            *pResult = m_draw ? m_draw(cd) : CDRF_DODEFAULT;
            return TRUE;
        }
        // NM_CUSTOMDRAW stops above and never reaches the base parent's own recording; every other
        // notification does.
        return CListParent::OnNotify(wParam, lParam, pResult);
    }
};

// The window sizes, the control ID 100 and the fixed metrics keep every rectangle the tests expect
// predictable: column A spans x 0 to 60 and column B, right-aligned, spans 60 to 110.
struct PaintFixture {
    CDrawParent parent;
    CListCtrl list;
    explicit PaintFixture(DWORD style = LVS_REPORT, DWORD exStyle = 0)
    {
        parent.Create(u"parent", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | style, RECT { 0, 0, 300, 200 }, &parent, 100);
        list.SetMetrics(
            std::make_shared<CFixedListMetrics>(testui::kCharWidth, testui::kRowHeight, testui::kHeaderHeight));
        // A zero extended style is left as the control's default.
        if (exStyle)
            list.SetExtendedStyle(exStyle);
        list.InsertColumn(0, u"A", LVCFMT_LEFT, 60);
        list.InsertColumn(1, u"B", LVCFMT_RIGHT, 50);
    }
    // Paints the whole client area into a recording device context of the same size.
    void Paint(CRecordingDC& dc)
    {
        // Erase goes first on the same device context, so background fills precede the rows'
        // drawing among the recorded operations.
        list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
        list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    }
};

CRecordingDC ClientDC()
{
    // The recording device context matches the list's 300 by 200 client rectangle.
    return CRecordingDC(testui::kCharWidth, 13, RECT { 0, 0, 300, 200 });
}

} // namespace

TEST(ListPaintTest, CustomDrawStagesAndAnswers)
{
    PaintFixture f;
    for (int i = 0; i < 3; ++i)
        f.list.InsertItem(i, (u"item " + testui::U16(i)).c_str());
    // Pre-paint asks for item and post-paint notices; row 2 is skipped at the item stage, so it
    // gets no sub-item stages; only cell (1, 1) asks for a post-paint of its own.
    f.parent.m_draw = [](NMLVCUSTOMDRAW* cd) -> LRESULT {
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            return cd->nmcd.dwItemSpec == 2 ? CDRF_SKIPDEFAULT : CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (cd->nmcd.dwItemSpec == 1 && cd->iSubItem == 1) {
                cd->clrText = RGB(200, 0, 0);
                cd->clrTextBk = RGB(0, 0, 200);
                return CDRF_NOTIFYPOSTPAINT;
            }
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    CRecordingDC dc = ClientDC();
    f.Paint(dc);
    // No CDDS_ITEMPOSTPAINT appears for whole rows because no item stage asked for it.
    const DWORD item = CDDS_ITEMPREPAINT, sub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    std::vector<Stage> expected = {
        { CDDS_PREPAINT, 0, 0 },
        { item, 0, 0 },
        { sub, 0, 0 },
        { sub, 0, 1 },
        { item, 1, 0 },
        { sub, 1, 0 },
        { sub, 1, 1 },
        { CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, 1, 1 },
        { item, 2, 0 },
        { CDDS_POSTPAINT, 0, 0 },
    };
    EXPECT_EQ(f.parent.m_stages, expected);
    // The skipped row drew nothing; the coloured cell has its colours, right-aligned.
    EXPECT_EQ(dc.FindText(u"item 2"), nullptr);
    const CDrawOp* label = dc.FindText(u"item 0");
    ASSERT_NE(label, nullptr);
    // The label cell starts at x 4 and its text is inset 2 more.
    EXPECT_EQ(label->rc.left, 4 + 2);
    EXPECT_EQ(label->nFormat, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    const CDrawOp* cell = dc.FindText(u"r1c1");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->color, RGB(200, 0, 0));
    EXPECT_EQ(cell->nFormat & DT_RIGHT, DT_RIGHT);
    // Column B ends at 60 + 50 = 110 and right-aligned text stops 6 short of it.
    EXPECT_EQ(cell->rc.right, 110 - 6);
    bool filled = false;
    for (const CDrawOp& op : dc.OpsOf(CDrawOp::Kind::Fill))
        filled = filled || (op.color == RGB(0, 0, 200) && op.rc == RECT { 60, 36, 110, 52 });
    EXPECT_TRUE(filled);
}

TEST(ListPaintTest, SelectionFocusAndTheSelectedColumn)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        bool focus;
        // The highlight fill expected (empty: none) and whether a focus rectangle is drawn.
        RECT highlight;
        // A system colour index, or -1 when no highlight fill must appear.
        int colour;
        bool focusRect;
    };
    const Case cases[] = {
        // Only the label's text ("item 1": 36 + 2 + 2) without full-row select.
        { LVS_REPORT, 0, true, { 4, 36, 44, 52 }, COLOR_HIGHLIGHT, true },
        { LVS_REPORT, LVS_EX_FULLROWSELECT, true, { 0, 36, 110, 52 }, COLOR_HIGHLIGHT, true },
        { LVS_REPORT | LVS_SHOWSELALWAYS, 0, false, { 4, 36, 44, 52 }, COLOR_BTNFACE, false },
        { LVS_REPORT, 0, false, { 0, 0, 0, 0 }, -1, false },
    };
    for (const Case& c : cases) {
        PaintFixture f(c.style, c.exStyle);
        for (int i = 0; i < 3; ++i)
            f.list.InsertItem(i, (u"item " + testui::U16(i)).c_str());
        // Focus exists only once the window is active and the list holds it; the other cases paint
        // an unfocused list.
        if (c.focus) {
            testui::ShowActive(f.parent.GetSafeWidget());
            f.list.SetFocus();
        }
        // Every case selects and focuses row 1, so only the styles and the focus differ.
        f.list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        CRecordingDC dc = ClientDC();
        f.Paint(dc);
        bool found = false;
        for (const CDrawOp& op : dc.OpsOf(CDrawOp::Kind::Fill))
            if (c.colour >= 0 && op.rc == c.highlight && op.color == GetSysColor(c.colour))
                found = true;
        EXPECT_EQ(found, c.colour >= 0) << c.style << " " << c.exStyle;
        EXPECT_EQ(!dc.OpsOf(CDrawOp::Kind::FocusRect).empty(), c.focusRect) << c.style << " " << c.exStyle;
        const CDrawOp* text = dc.FindText(u"item 1");
        ASSERT_NE(text, nullptr);
        // Unfocused, even the shown-always selection keeps the normal window text colour.
        EXPECT_EQ(text->color, GetSysColor(c.focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }

    // The background, and the selected column's band below the header in a shade of it.
    PaintFixture f;
    f.list.SetBkColor(RGB(255, 255, 255));
    f.list.SetSelectedColumn(1);
    EXPECT_EQ(f.list.GetSelectedColumn(), 1);
    CRecordingDC dc = ClientDC();
    // Only the erase is sent, so just the background fills are recorded.
    f.list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    auto fills = dc.OpsOf(CDrawOp::Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, RGB(255, 255, 255));
    // The band starts below the 20-high header and runs to the client bottom at 200, across column
    // B's 60 to 110.
    EXPECT_EQ(fills[1].rc, (RECT { 60, 20, 110, 200 }));
    EXPECT_EQ(fills[1].color, RGB(247, 247, 247));
}

TEST(ListPaintTest, GridLinesCheckBoxesAndOnlyTheRowsShown)
{
    PaintFixture f(LVS_REPORT, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    for (int i = 0; i < 1000; ++i)
        f.list.InsertItem(i, LPSTR_TEXTCALLBACK);
    f.list.SetCheck(1, TRUE);
    f.parent.m_requests.clear();
    CRecordingDC dc = ClientDC();
    f.Paint(dc);
    // 11 whole rows and a part of the 12th, two columns each.
    EXPECT_EQ(f.parent.m_requests.size(), 24u);
    auto checks = dc.OpsOf(CDrawOp::Kind::FrameControl);
    // One check box per painted row; only the second is checked, as set on row 1.
    ASSERT_EQ(checks.size(), 12u);
    EXPECT_EQ(checks[0].nState & DFCS_CHECKED, 0u);
    EXPECT_EQ(checks[1].nState & DFCS_CHECKED, static_cast<UINT>(DFCS_CHECKED));
    // Row 1's box covers x 4 to 20, the same area the input test clicks to toggle it.
    EXPECT_EQ(checks[1].rc, (RECT { 4, 36, 20, 52 }));
    EXPECT_FALSE(dc.OpsOf(CDrawOp::Kind::Line).empty());
}

namespace {

// An owner-drawn list: records what it is asked to draw, rows 24 high.
class COwnerDrawnList : public CListCtrl {
public:
    // Each request is copied by value, so the structures stay readable after painting ends.
    std::vector<DRAWITEMSTRUCT> m_drawn;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_drawn.push_back(*lpDrawItemStruct);
        // The device context is the paint's: drawing shows there.
        CDC::FromHandle(lpDrawItemStruct->hDC)
            ->TextOut(lpDrawItemStruct->rcItem.left, lpDrawItemStruct->rcItem.top, u"own");
    }
    // Every row gets the same height of 24, in place of the metrics' row height.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { lpMeasureItemStruct->itemHeight = 24; }
};

} // namespace

TEST(ListPaintTest, OwnerDrawnRowsGoToTheListThroughItsParent)
{
    ListFixture<COwnerDrawnList> f(LVS_REPORT | LVS_OWNERDRAWFIXED);
    f.Columns({ 60, 50 });
    f.Items(3);
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    RECT rc {};
    f.list.GetItemRect(1, &rc, LVIR_BOUNDS);
    // Row 1 begins at 20 + 24 = 44 and ends at 68; the width is the two columns' 110.
    EXPECT_EQ(rc, (RECT { 0, 44, 110, 68 }));
    f.parent.m_notes.clear();
    CRecordingDC dc = ClientDC();
    // No erase is sent, so the recorded operations hold only what the rows draw.
    f.list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    ASSERT_EQ(f.list.m_drawn.size(), 3u);
    const DRAWITEMSTRUCT& second = f.list.m_drawn[1];
    EXPECT_EQ(second.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(second.CtlID, 100u);
    EXPECT_EQ(second.itemID, 1u);
    EXPECT_EQ(second.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(second.itemState, ODS_SELECTED);
    EXPECT_EQ(second.rcItem, rc);
    EXPECT_EQ(second.itemData, 101u);
    EXPECT_EQ(second.hwndItem, f.list.GetSafeHwnd());
    // The three texts are this class's "own" strings; the control draws no labels of its own.
    EXPECT_EQ(dc.OpsOf(CDrawOp::Kind::Text).size(), 3u);
    // No custom draw for owner-drawn rows.
    EXPECT_TRUE(f.parent.NotesOf(NM_CUSTOMDRAW).empty());
}

TEST(ListPaintTest, OwnerDataListsHearWhichRowsArePainted)
{
    ListFixture<> f(LVS_REPORT | LVS_OWNERDATA);
    f.Columns({ 60 });
    f.list.SetItemCount(100);
    // Scrolls without partial display so row 50 lies in the shown range.
    f.list.EnsureVisible(50, FALSE);
    f.parent.m_notes.clear();
    CRecordingDC dc = ClientDC();
    f.list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    auto codes = f.parent.Codes();
    ASSERT_FALSE(codes.empty());
    // The cache hint comes before any painting of rows.
    EXPECT_EQ(codes[0], LVN_ODCACHEHINT);
    EXPECT_NE(dc.FindText(u"r50c0"), nullptr);
    // Row 30 lies far above the scrolled-to range, so it is neither drawn nor fetched for text.
    EXPECT_EQ(dc.FindText(u"r30c0"), nullptr);
}

// The tip window: shows a tool's text as plain text when the pointer rests on the tool, hides when
// it leaves, never takes the focus, places itself through WM_WINDOWPOSCHANGING, and follows its
// window class's drop shadow.
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/WndClass.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

// Builds a mouse-move message for wnd, with x in the low word and y in the high word of lParam;
// only hwnd, message and lParam are set.
MSG MouseMove(CWnd& wnd, int x, int y)
{
    MSG msg;
    msg.hwnd = wnd.GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(x, y);
    return msg;
}

// A tip that moves itself to a fixed place, as a derived tip does.
class CPlacedTip : public CToolTipCtrl {
public:
    std::vector<UINT> m_flags;

protected:
    // The base runs first. The position written into WINDOWPOS after it returns is what the tip
    // ends up with, as the first test reads left 40 and top 50.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = CToolTipCtrl::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            // The flags of each WM_WINDOWPOSCHANGING are kept, so a test can check that placing
            // the tip asks for no activation.
            m_flags.push_back(wp->flags);
            wp->x = 40;
            wp->y = 50;
        }
        return result;
    }
};

struct TipFixture {
    CWnd owner;
    CPlacedTip tip;
    TipFixture()
    {
        // The owner is shown and made active before the tip exists, so the tests can check that
        // showing the tip leaves the owner active.
        EXPECT_TRUE(owner.Create(u"owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 200 }, nullptr, 0));
        testui::ShowActive(owner.GetSafeWidget());
        EXPECT_TRUE(tip.Create(&owner, TTS_NOPREFIX));
        // A zero initial delay lets the tip appear on the first relayed move inside the tool,
        // without waiting.
        tip.SetDelayTime(TTDT_INITIAL, 0);
        RECT tool { 10, 10, 110, 30 };
        // Tool 7 covers 10,10 to 110,30 of the owner; its text holds markup and an ampersand, to
        // check that neither is interpreted.
        EXPECT_TRUE(tip.AddTool(&owner, u"<b>x</b> & more", &tool, 7));
    }
    void Move(int x, int y)
    {
        MSG msg = MouseMove(owner, x, y);
        // Moves are relayed by hand instead of coming from the real pointer, so the tests do not
        // depend on where the mouse is.
        tip.RelayEvent(&msg);
    }
};

TEST(ToolTipCtrlTest, ShowsOverItsToolAndHidesOutside)
{
    TipFixture f;
    QWidget* w = f.tip.GetSafeWidget();
    EXPECT_FALSE(w->isVisible());
    f.Move(20, 20);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(f.tip.GetShownText(), CString(u"<b>x</b> & more")); // shown as it stands
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QApplication::activeWindow(), f.owner.GetSafeWidget()); // the owner stays active
    RECT rc;
    f.tip.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 40); // where WM_WINDOWPOSCHANGING put it
    EXPECT_EQ(rc.top, 50);
    ASSERT_FALSE(f.tip.m_flags.empty());
    EXPECT_TRUE(f.tip.m_flags.back() & SWP_NOACTIVATE);

    f.Move(200, 100); // outside every tool
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.tip.GetShownText().IsEmpty());
}

TEST(ToolTipCtrlTest, InactiveButtonPressedOrEmptyShowsNothing)
{
    TipFixture f;
    QWidget* w = f.tip.GetSafeWidget();
    f.tip.Activate(FALSE);
    f.Move(20, 20);
    EXPECT_FALSE(w->isVisible());
    f.tip.Activate(TRUE);
    f.Move(21, 20);
    EXPECT_TRUE(w->isVisible());
    MSG press = MouseMove(f.owner, 21, 20);
    press.message = WM_LBUTTONDOWN;
    f.tip.RelayEvent(&press);
    EXPECT_FALSE(w->isVisible());
    f.Move(22, 20); // the same tool after a press: stays hidden
    EXPECT_FALSE(w->isVisible());
    f.tip.UpdateTipText(u"", &f.owner, 7);
    // Leaving the tool first ends the hiding that follows the press, so the tip staying hidden at
    // 20,20 is due only to the empty text.
    f.Move(200, 100);
    f.Move(20, 20);
    EXPECT_FALSE(w->isVisible()); // no text, no tip
}

TEST(ToolTipCtrlTest, TextChangesMarginsAndTheWholeWindowTool)
{
    TipFixture f;
    f.Move(20, 20);
    RECT before;
    f.tip.GetWindowRect(&before);
    RECT margin { 3, 0, 3, 0 };
    f.tip.SetMargin(&margin);
    RECT after;
    f.tip.GetWindowRect(&after);
    // A left and a right margin of 3 each widen the shown tip by 6.
    EXPECT_EQ(after.right - after.left, before.right - before.left + 6);
    RECT read;
    f.tip.GetMargin(&read);
    EXPECT_EQ(read.left, 3);
    f.tip.UpdateTipText(u"another", &f.owner, 7);
    EXPECT_EQ(f.tip.GetShownText(), CString(u"another"));

    // A tool added without a rectangle covers the whole owner: 250,150 lies outside tool 7 but
    // inside the 300 by 200 owner.
    CToolTipCtrl whole;
    ASSERT_TRUE(whole.Create(&f.owner));
    whole.SetDelayTime(TTDT_INITIAL, 0);
    EXPECT_TRUE(whole.AddTool(&f.owner, u"all over"));
    EXPECT_EQ(whole.GetToolCount(), 1);
    MSG msg = MouseMove(f.owner, 250, 150);
    whole.RelayEvent(&msg);
    EXPECT_EQ(whole.GetShownText(), CString(u"all over"));
    whole.DelTool(&f.owner);
    EXPECT_EQ(whole.GetToolCount(), 0);
    // Deleting the tool under the pointer also hides the tip.
    EXPECT_FALSE(whole.GetSafeWidget()->isVisible());
}

TEST(ToolTipCtrlTest, WindowClassDecidesTheShadowAndTransparencyLetsTheMouseThrough)
{
    CWnd owner;
    ASSERT_TRUE(owner.Create(u"owner", WS_OVERLAPPED, RECT { 0, 0, 100, 100 }, nullptr, 0));
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, u"tooltips_class32", &wc));
    EXPECT_TRUE(wc.style & CS_DROPSHADOW);
    // This is a copy of the tip class without the drop shadow, under a new name; registering it a
    // second time fails with ERROR_CLASS_ALREADY_EXISTS.
    wc.style &= ~CS_DROPSHADOW;
    wc.lpszClassName = u"tips_test_plain";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    CToolTipCtrl shadowed, plain;
    ASSERT_TRUE(shadowed.Create(&owner));
    // WS_EX_TRANSPARENT lets mouse events pass through the tip's widget, and the class without
    // CS_DROPSHADOW gives a widget with no shadow.
    ASSERT_TRUE(plain.CreateEx(&owner, 0, WS_EX_TRANSPARENT, u"tips_test_plain"));
    EXPECT_FALSE(shadowed.GetSafeWidget()->windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(plain.GetSafeWidget()->windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(plain.GetSafeWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(shadowed.GetSafeWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    TOOLINFO ti;
    ti.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    ti.hwnd = owner.GetSafeHwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(owner.GetSafeHwnd());
    // Adding a tool with TTF_TRANSPARENT makes even the shadowed tip let the mouse through.
    shadowed.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_TRUE(shadowed.GetSafeWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    CToolTipCtrl unknown;
    // CreateEx fails for a class name that was never registered.
    EXPECT_FALSE(unknown.CreateEx(&owner, 0, 0, u"no_such_class"));
    plain.DestroyWindow();
    EXPECT_TRUE(UnregisterClass(u"tips_test_plain", nullptr));
    // The built-in tip class cannot be unregistered, while the copy can.
    EXPECT_FALSE(UnregisterClass(u"tooltips_class32", nullptr));
}

} // namespace

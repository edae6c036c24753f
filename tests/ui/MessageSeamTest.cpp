// The seams of the window core: notifications reflected to their sender before the parent sees
// them, commands keyed by id and notification code, and the toolkit's input arriving as typed
// messages whose default is the control's own handling.
#include "platform/ui/Button.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Wnd.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Shared by every handler in this file. Each test clears it before acting, and the order of its
// entries is what the tests assert.
std::vector<std::string> g_log;

// How the child answers a notification reflected to it.
enum class Reflect { None, Consume, PassOn, TakeEx };

// Registers a reflected NM_CLICK handler chosen by Reflect; with Reflect::None it registers
// nothing, so the click goes straight to the parent.
class CNotifyChild : public CWnd {
public:
    explicit CNotifyChild(Reflect how)
    {
        if (how == Reflect::Consume)
            MapNotifyReflect(NM_CLICK, [](NMHDR*, LRESULT* r) {
                g_log.push_back("child");
                *r = 5;
            });
        if (how == Reflect::PassOn || how == Reflect::TakeEx)
            MapNotifyReflectEx(NM_CLICK, [how](NMHDR*, LRESULT* r) {
                g_log.push_back("child");
                *r = 6;
                return how == Reflect::TakeEx ? TRUE : FALSE;
            });
    }
    // Builds the header on the stack and sends it synchronously, so the pointer in lParam is only
    // valid during SendMessage. idFrom is the control id (7 in the test), which the parent's
    // MapNotify is keyed on.
    LRESULT Notify(UINT code)
    {
        NMHDR hdr;
        hdr.hwndFrom = GetSafeHwnd();
        hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        hdr.code = code;
        return GetParent()->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    }
};

// Handles NM_CLICK only from control id 7, and records every WM_NOTIFY code that falls through to
// the default handling.
class CNotifyParent : public CWnd {
public:
    CNotifyParent()
    {
        MapNotify(NM_CLICK, 7, [](NMHDR* p, LRESULT* r) {
            g_log.push_back("parent " + std::to_string(p->idFrom));
            *r = 9;
        });
    }
    std::vector<UINT> m_unhandled;

protected:
    // Only notifications that no map took reach here; their codes collect in m_unhandled, and the
    // base default still runs.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
            m_unhandled.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(MessageSeamTest, NotificationsAreOfferedToTheSenderFirst)
{
    // Worked trace for PassOn: the child logs "child", sets 6 and returns FALSE; the parent then
    // logs "parent 7" and sets 9, so 9 is returned.
    struct Case {
        Reflect how;
        std::vector<std::string> log;
        LRESULT result;
    };
    const Case cases[] = {
        { Reflect::None, { "parent 7" }, 9 },
        { Reflect::Consume, { "child" }, 5 },
        { Reflect::PassOn, { "child", "parent 7" }, 9 },
        { Reflect::TakeEx, { "child" }, 6 },
    };
    for (const Case& c : cases) {
        // Fresh windows each pass keep maps and m_unhandled separate; the child is declared after
        // the parent, so it is destroyed first.
        CNotifyParent parent;
        ASSERT_TRUE(parent.Create(u"p", WS_OVERLAPPED, RECT { 0, 0, 100, 100 }, nullptr, 0));
        CNotifyChild child(c.how);
        ASSERT_TRUE(child.Create(u"c", WS_CHILD, RECT { 0, 0, 10, 10 }, &parent, 7));
        g_log.clear();
        EXPECT_EQ(child.Notify(NM_CLICK), c.result) << static_cast<int>(c.how);
        EXPECT_EQ(g_log, c.log) << static_cast<int>(c.how);
        // A code nobody maps goes to the parent's own handling.
        child.Notify(NM_DBLCLK);
        EXPECT_EQ(parent.m_unhandled, std::vector<UINT> { NM_DBLCLK });
    }
}

namespace {

// A form with an edit 1001 and a button 1002 whose handlers are keyed by code.
class CFormWnd : public CWnd {
public:
    // MapControl handlers fire for one notification code from one control id. The MapCommand
    // handlers fire for menu and accelerator commands and for the button's click, so codes 0 and 1
    // for 1001 reach the click handler and not the EN_CHANGE one.
    CFormWnd()
    {
        MapControl(EN_CHANGE, 1001, [] { g_log.push_back("change 1001"); });
        MapCommand(1001, [] { g_log.push_back("click 1001"); });
        MapCommand(1002, [] { g_log.push_back("click 1002"); });
        MapControl(EN_SETFOCUS, 1001, [] { g_log.push_back("setfocus 1001"); });
    }
};

// An edit that takes its own EN_CHANGE when told to.
class CSelfishEdit : public CEdit {
public:
    bool m_bTake = false;
    CSelfishEdit()
    {
        // The lambda reads m_bTake when the notification arrives, so flipping the field between
        // calls changes the outcome. TRUE keeps EN_CHANGE from the form; FALSE passes it on.
        MapControlReflectEx(EN_CHANGE, [this] {
            g_log.push_back("edit saw change");
            return m_bTake ? TRUE : FALSE;
        });
    }
};

} // namespace

TEST(MessageSeamTest, NotificationCodesAreKeptApart)
{
    CFormWnd form;
    ASSERT_TRUE(form.Create(u"form", WS_OVERLAPPED, RECT { 0, 0, 200, 100 }, nullptr, 0));
    CSelfishEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT { 0, 0, 100, 20 }, &form, 1001));
    CButton button;
    ASSERT_TRUE(button.Create(u"Go", WS_CHILD | WS_VISIBLE, RECT { 0, 30, 60, 50 }, &form, 1002));

    g_log.clear();
    // Setting the text raises EN_CHANGE; the edit's reflected handler is expected to run before
    // the form's.
    edit.SetWindowText(u"a");
    EXPECT_EQ(g_log, (std::vector<std::string> { "edit saw change", "change 1001" }));

    g_log.clear();
    edit.m_bTake = true;
    edit.SetWindowText(u"b");
    EXPECT_EQ(g_log, (std::vector<std::string> { "edit saw change" }));

    g_log.clear();
    // A real click on the button is expected to reach only the form's MapCommand(1002) handler.
    QTest::mouseClick(static_cast<QPushButton*>(button.GetSafeWidget()), Qt::LeftButton);
    EXPECT_EQ(g_log, (std::vector<std::string> { "click 1002" }));

    // A menu command (no control) with id 1001 is code 0: the click handler, not the change one.
    g_log.clear();
    // MAKEWPARAM puts the id in the low word and the notification code in the high word.
    form.SendMessage(WM_COMMAND, MAKEWPARAM(1001, 0), 0);
    EXPECT_EQ(g_log, (std::vector<std::string> { "click 1001" }));
    // An accelerator's code 1 counts as a command too.
    g_log.clear();
    form.SendMessage(WM_COMMAND, MAKEWPARAM(1001, 1), 0);
    EXPECT_EQ(g_log, (std::vector<std::string> { "click 1001" }));
}

namespace {

// One delivered message. shift and ctrl are sampled with GetKeyState while the handler runs, not
// taken from the toolkit event.
struct InputRecord {
    UINT message;
    UINT code;
    UINT flags;
    CPoint point;
    bool shift;
    bool ctrl;
};

// Records the typed messages it gets; optionally swallows one character.
class CInputWnd : public CEdit {
public:
    std::vector<InputRecord> m_records;
    // 0 by default; OnChar drops a character only when it equals this value.
    UINT m_nSwallow = 0;
    // Read right after the base OnChar returns; it is left unchanged for a swallowed character.
    CString m_strAfterDefault;
    // The other window named by the most recent focus message.
    CWnd* m_pOther = nullptr;

protected:
    void Note(UINT message, UINT code, UINT flags, CPoint pt = CPoint())
    {
        // GetKeyState is negative while the key is held, because its high bit is set.
        m_records.push_back({ message, code, flags, pt, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0 });
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        Note(WM_KEYDOWN, nChar, nFlags);
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        Note(WM_KEYUP, nChar, nFlags);
        CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
    }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        Note(WM_CHAR, nChar, nFlags);
        // Returning before the base OnChar keeps the character out of the control.
        if (nChar == m_nSwallow)
            return;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        // The default has run by now.
        m_strAfterDefault = GetWindowText();
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        Note(WM_LBUTTONDOWN, 0, nFlags, point);
        CEdit::OnLButtonDown(nFlags, point);
    }
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        Note(WM_LBUTTONUP, 0, nFlags, point);
        CEdit::OnLButtonUp(nFlags, point);
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point) override
    {
        Note(WM_LBUTTONDBLCLK, 0, nFlags, point);
        CEdit::OnLButtonDblClk(nFlags, point);
    }
    // Neither the right press nor the context menu reaches CEdit here; they are only recorded.
    void OnRButtonDown(UINT nFlags, CPoint point) override { Note(WM_RBUTTONDOWN, 0, nFlags, point); }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        // Casting through UINT keeps the bits, so the test can cast back to short and read -120.
        Note(WM_MOUSEWHEEL, static_cast<UINT>(zDelta), nFlags, pt);
        return TRUE;
    }
    void OnSetFocus(CWnd* pOldWnd) override
    {
        Note(WM_SETFOCUS, 0, 0);
        m_pOther = pOldWnd;
        CEdit::OnSetFocus(pOldWnd);
    }
    void OnKillFocus(CWnd* pNewWnd) override
    {
        Note(WM_KILLFOCUS, 0, 0);
        m_pOther = pNewWnd;
        CEdit::OnKillFocus(pNewWnd);
    }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override { Note(WM_CONTEXTMENU, 0, 0, pos); }
};

// A visible top-level window with two recording edits, ids 1 and 2. The top window is shown and
// activated before edit gets the focus. Edit's records are cleared afterwards, so the setup's
// WM_SETFOCUS is not counted; other's records are left for each test to clear.
struct InputFixture {
    CWnd top;
    CInputWnd edit;
    CInputWnd other;
    InputFixture()
    {
        EXPECT_TRUE(top.Create(u"top", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 100 }, nullptr, 0));
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT { 10, 10, 200, 30 }, &top, 1));
        EXPECT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, RECT { 10, 40, 200, 60 }, &top, 2));
        testui::ShowActive(top.GetSafeWidget());
        edit.SetFocus();
        edit.m_records.clear();
    }
    QWidget* Widget() { return edit.GetSafeWidget(); }
};

} // namespace

TEST(MessageSeamTest, KeysArriveAsKeyDownCharAndKeyUpWithTheirState)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        UINT vk;
        // Keys with 0 here are expected to produce no WM_CHAR.
        UINT ch; // 0: no WM_CHAR
        bool shift;
        bool ctrl;
    };
    const Case cases[] = {
        { Qt::Key_A, Qt::NoModifier, 'A', 'a', false, false },
        { Qt::Key_Space, Qt::ShiftModifier, VK_SPACE, ' ', true, false },
        { Qt::Key_V, Qt::ControlModifier, 'V', 0x16, false, true },
        { Qt::Key_Down, Qt::NoModifier, VK_DOWN, 0, false, false },
        { Qt::Key_Home, Qt::ShiftModifier, VK_HOME, 0, true, false },
        { Qt::Key_Return, Qt::NoModifier, VK_RETURN, 0x0D, false, false },
        { Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, 0x1B, false, false },
        { Qt::Key_Delete, Qt::NoModifier, VK_DELETE, 0, false, false },
        { Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, VK_ADD, 0, false, true },
        { Qt::Key_F2, Qt::NoModifier, VK_F1 + 1, 0, false, false },
    };
    InputFixture f;
    for (const Case& c : cases) {
        f.edit.m_records.clear();
        QTest::keyClick(f.Widget(), c.key, c.modifiers);
        // The modifier keys come as keys of their own around the key; keep the key's messages.
        std::vector<InputRecord> own;
        // Pressing a modifier adds its own key-down and key-up, whose code differs from vk.
        // Keeping only WM_CHAR and messages with the key's code leaves 3 records when a character
        // is expected and 2 otherwise.
        for (const InputRecord& r : f.edit.m_records)
            if (r.message == WM_CHAR || r.code == c.vk)
                own.push_back(r);
        // Example: Shift+Space gives WM_KEYDOWN VK_SPACE with shift true, WM_CHAR ' ', then
        // WM_KEYUP with KF_UP set.
        size_t expected = c.ch ? 3u : 2u;
        ASSERT_EQ(own.size(), expected) << c.vk;
        EXPECT_EQ(own[0].message, WM_KEYDOWN) << c.vk;
        EXPECT_EQ(own[0].shift, c.shift) << c.vk;
        EXPECT_EQ(own[0].ctrl, c.ctrl) << c.vk;
        if (c.ch) {
            EXPECT_EQ(own[1].message, WM_CHAR);
            EXPECT_EQ(own[1].code, c.ch) << c.vk;
        }
        EXPECT_EQ(own.back().message, WM_KEYUP);
        EXPECT_TRUE(own.back().flags & KF_UP);
    }
}

TEST(MessageSeamTest, AHandlerThatSkipsTheDefaultStopsTheControl)
{
    InputFixture f;
    f.edit.m_nSwallow = 'x';
    // 'x' is swallowed, so the text ends as "ab". m_strAfterDefault was last set after 'b',
    // showing that the base OnChar had already applied that character.
    QTest::keyClicks(f.Widget(), "axb");
    EXPECT_EQ(f.edit.GetWindowText(), CString(u"ab"));
    // The default of WM_CHAR runs inside the handler: the text is there right after it.
    EXPECT_EQ(f.edit.m_strAfterDefault, CString(u"ab"));
    // Keys go to the focus window only.
    EXPECT_TRUE(f.other.m_records.empty());
}

TEST(MessageSeamTest, MouseButtonsWheelAndFlags)
{
    InputFixture f;
    // Button points are in client coordinates. The up message drops MK_LBUTTON because the button
    // is no longer down, but it keeps MK_SHIFT.
    QTest::mouseClick(f.Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    ASSERT_EQ(f.edit.m_records.size(), 2u);
    EXPECT_EQ(f.edit.m_records[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(f.edit.m_records[0].flags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(f.edit.m_records[0].point, CPoint(5, 6));
    EXPECT_EQ(f.edit.m_records[1].message, WM_LBUTTONUP);
    EXPECT_EQ(f.edit.m_records[1].flags, static_cast<UINT>(MK_SHIFT));

    f.edit.m_records.clear();
    // A double click delivers several messages; only the last is checked, and it must be
    // WM_LBUTTONDBLCLK with the button and Ctrl flags.
    QTest::mouseDClick(f.Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(7, 8));
    std::vector<UINT> seen;
    for (const auto& r : f.edit.m_records)
        seen.push_back(r.message);
    // The second press of a double click arrives as the double click.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), WM_LBUTTONDBLCLK) << ::testing::PrintToString(seen);
    EXPECT_EQ(f.edit.m_records.back().flags, MK_LBUTTON | MK_CONTROL);

    f.edit.m_records.clear();
    QPoint global = f.Widget()->mapToGlobal(QPoint(3, 4));
    // A delta of -120 on the vertical axis. Unlike the button messages, the wheel point is
    // expected in screen coordinates.
    QWheelEvent wheel(QPointF(3, 4), QPointF(global), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Widget(), &wheel);
    ASSERT_EQ(f.edit.m_records.size(), 1u);
    EXPECT_EQ(static_cast<short>(f.edit.m_records[0].code), -120);
    EXPECT_EQ(f.edit.m_records[0].point, CPoint(global.x(), global.y()));
}

TEST(MessageSeamTest, FocusMessagesNameTheOtherWindow)
{
    InputFixture f;
    f.other.m_records.clear();
    // SetFocus returns the window that had the focus; each focus message names the other window of
    // the change.
    CWnd* before = f.other.SetFocus();
    EXPECT_EQ(before, &f.edit);
    EXPECT_EQ(CWnd::GetFocus(), &f.other);
    ASSERT_FALSE(f.edit.m_records.empty());
    EXPECT_EQ(f.edit.m_records.back().message, WM_KILLFOCUS);
    EXPECT_EQ(f.edit.m_pOther, &f.other);
    ASSERT_FALSE(f.other.m_records.empty());
    EXPECT_EQ(f.other.m_records.back().message, WM_SETFOCUS);
    EXPECT_EQ(f.other.m_pOther, &f.edit);
}

TEST(MessageSeamTest, ContextMenuFromKeyboardAndMouse)
{
    InputFixture f;
    // A keyboard-invoked context menu is expected to report (-1, -1); a mouse-invoked one reports
    // the screen position.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(1, 1), f.Widget()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(f.Widget(), &keyboard);
    QPoint global = f.Widget()->mapToGlobal(QPoint(4, 5));
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(4, 5), global);
    QApplication::sendEvent(f.Widget(), &mouse);
    ASSERT_EQ(f.edit.m_records.size(), 2u);
    EXPECT_EQ(f.edit.m_records[0].point, CPoint(-1, -1));
    EXPECT_EQ(f.edit.m_records[1].point, CPoint(global.x(), global.y()));
}

namespace {

// Records the window each WM_CONTEXTMENU it receives names as its source.
class CContextParent : public CWnd {
public:
    std::vector<CWnd*> m_from;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint) override { m_from.push_back(pWnd); }
};

class CLeaveWnd : public CWnd {
public:
    int m_nLeaves = 0;

protected:
    void OnMouseLeave() override { ++m_nLeaves; }
};

} // namespace

TEST(MessageSeamTest, AnUnhandledContextMenuGoesToTheParentAndLeaveComesOnceWhenTracked)
{
    CContextParent parent;
    ASSERT_TRUE(parent.Create(u"p", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 100, 100 }, nullptr, 0));
    CLeaveWnd child;
    ASSERT_TRUE(child.Create(u"c", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 50, 50 }, &parent, 3));
    // CLeaveWnd has no context-menu handler, so the message is expected to pass to the parent,
    // still naming the child as its source.
    child.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child.GetSafeHwnd()), MAKEPOINTLPARAM(5, 5));
    EXPECT_EQ(parent.m_from, std::vector<CWnd*> { &child });

    // A leave before TrackMouseEvent is not reported. After one TME_LEAVE request, two leaves give
    // a single OnMouseLeave, so each request covers one leave.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(child.GetSafeWidget(), &leave);
    EXPECT_EQ(child.m_nLeaves, 0);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = child.GetSafeHwnd();
    EXPECT_TRUE(TrackMouseEvent(&track));
    QApplication::sendEvent(child.GetSafeWidget(), &leave);
    QApplication::sendEvent(child.GetSafeWidget(), &leave);
    EXPECT_EQ(child.m_nLeaves, 1);
}

namespace {

// Paints its client area through WM_PAINT and a paint device context.
class CPaintedWnd : public CWnd {
public:
    int m_nPaints = 0;
    int m_nErases = 0;
    UINT m_nStyleChanges = 0;

protected:
    // Reports the background as erased whenever it is given a device context.
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        ++m_nErases;
        return pDC != nullptr;
    }
    // Fills the whole client area through a CPaintDC; the test samples the pixel (20, 15), which
    // lies inside the 40 by 30 window.
    void OnPaint() override
    {
        ++m_nPaints;
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(10, 200, 30));
    }
    void OnStyleChanged(int nStyleType, STYLESTRUCT* ss) override
    {
        // XOR of the new and old styles leaves only the changed bits: adding WS_BORDER gives
        // exactly WS_BORDER.
        if (nStyleType == GWL_STYLE)
            m_nStyleChanges = ss->styleNew ^ ss->styleOld;
    }
};

} // namespace

TEST(MessageSeamTest, PaintingGoesThroughWmPaintAndStyleChangesAreAnnounced)
{
    CPaintedWnd wnd;
    ASSERT_TRUE(wnd.Create(u"paint", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 40, 30 }, nullptr, 0));
    QImage image = wnd.GetSafeWidget()->grab().toImage();
    EXPECT_GE(wnd.m_nPaints, 1);
    EXPECT_GE(wnd.m_nErases, 1);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(10, 200, 30));

    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_EQ(wnd.m_nStyleChanges, WS_BORDER);
    // The bit is already set, so the second call changes nothing and returns FALSE.
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
}

TEST(MessageSeamTest, WaitCursorNestsAndStandardCursorsLoad)
{
    CWnd wnd;
    // A null instance with a standard id loads a system cursor; an unknown id such as 1 gives
    // null.
    EXPECT_NE(LoadCursor(nullptr, IDC_HAND), nullptr);
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    HCURSOR before = SetCursor(hand);
    EXPECT_EQ(GetCursor(), hand);
    SetCursor(before);

    // The wait cursor is counted: two begins need two ends before the override cursor goes away,
    // and an extra end is ignored.
    wnd.BeginWaitCursor();
    wnd.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    wnd.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    wnd.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // More ends than begins change nothing.
    wnd.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

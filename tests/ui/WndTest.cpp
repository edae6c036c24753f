/*
 * Checks the window layer: lookup of children by id, texts, geometry, show and enable state,
 * timers, posted messages and calls, and the order of the destruction callbacks. CProbeWnd logs
 * what reaches it into a vector the test owns. It can also delete itself, either in PostNcDestroy
 * or inside a timer tick. Timer ticks, posted work and the deferred end of destruction run when a
 * test pumps the loop with AfxPumpMessages or AfxPumpMessagesUntil. The latter pumps until its
 * predicate holds or its time limit passes, and returns whether the predicate held.
 */
#include "platform/ui/Wnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Static.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// A window that records what reaches it.
class CProbeWnd : public CWnd {
public:
    // Log does nothing while this is null.
    std::vector<std::string>* m_pLog = nullptr;
    std::vector<UINT_PTR> m_ticks;
    // Returned from OnCreate; -1 makes Create fail.
    int m_nCreateResult = 0;
    // Timer id whose n-th tick destroys the window (0: none).
    UINT_PTR m_nDestroyOnTick = 0;
    // Meant for windows made with new, since PostNcDestroy then deletes them.
    bool m_bDeleteSelf = false;
    bool m_bDeleteOnTick = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Handled here without reaching CWnd: it logs the wParam and returns 42, which SendMessage
        // hands back to the caller.
        if (message == WM_USER + 7) {
            Log("user " + std::to_string(wParam));
            return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    int OnCreate() override
    {
        Log("create");
        return m_nCreateResult;
    }
    void OnTimer(UINT_PTR id) override
    {
        m_ticks.push_back(id);
        if (m_bDeleteOnTick) {
            Log("deleted in tick");
            // Nothing of the object is touched after the delete; the handler returns at once.
            delete this;
            return;
        }
        if (id == m_nDestroyOnTick) {
            KillTimer(id);
            DestroyWindow();
            // Still safe: the object is deleted only once this handler has returned.
            Log("after destroy");
        }
    }
    void OnDestroy() override { Log("destroy"); }
    void PostNcDestroy() override
    {
        Log("post nc destroy");
        if (m_bDeleteSelf)
            delete this;
    }

private:
    void Log(const std::string& s)
    {
        if (m_pLog)
            m_pLog->push_back(s);
    }
};

} // namespace

TEST(WndTest, ParentChildrenIdsAndTexts)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.Create(u"top", WS_OVERLAPPED, RECT { 0, 0, 200, 100 }, nullptr, 0));
    CStatic a, b;
    ASSERT_TRUE(a.Create(u"&First", WS_CHILD | WS_VISIBLE, RECT { 1, 2, 51, 12 }, &parent, 10));
    ASSERT_TRUE(b.Create(u"Second", WS_CHILD, RECT { 1, 20, 51, 30 }, &parent, 11));
    EXPECT_EQ(parent.GetDlgItem(10), &a);
    EXPECT_EQ(parent.GetDlgItem(11), &b);
    EXPECT_EQ(parent.GetDlgItem(12), nullptr);
    EXPECT_EQ(a.GetParent(), &parent);
    EXPECT_EQ(a.GetDlgCtrlID(), 10);
    EXPECT_EQ(parent.GetWindowText(), CString(u"top"));
    EXPECT_EQ(parent.GetSafeWidget()->windowTitle(), QString("top"));

    CString text;
    // The length counts the ampersand: '&First' has 6 characters, though the label shows only
    // 'First'.
    EXPECT_EQ(parent.GetDlgItemText(10, text), 6);
    EXPECT_EQ(text, CString(u"&First"));
    // The mnemonic mark is not shown.
    EXPECT_EQ(static_cast<QLabel*>(a.GetSafeWidget())->text(), QString("First"));
    parent.SetDlgItemText(11, u"Changed");
    EXPECT_EQ(b.GetWindowText(), CString(u"Changed"));
    // An unknown id gives 0 and empties the text.
    EXPECT_EQ(parent.GetDlgItemText(99, text), 0);
    EXPECT_TRUE(text.IsEmpty());

    RECT rc;
    b.GetClientRect(&rc);
    // The client rectangle starts at 0,0 and keeps the size: 51-1 = 50 wide and 30-20 = 10 high.
    EXPECT_EQ(rc, (RECT { 0, 0, 50, 10 }));
    b.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    // The screen rectangle, converted back into the parent's client space, gives the creation
    // rectangle, so creation takes parent client coordinates.
    EXPECT_EQ(rc, (RECT { 1, 20, 51, 30 }));

    // Destroying a child takes it out of its parent.
    b.DestroyWindow();
    EXPECT_EQ(parent.GetDlgItem(11), nullptr);
    EXPECT_EQ(b.GetSafeHwnd(), nullptr);
    // Lets the deferred part of destroying b run before the windows go out of scope.
    AfxPumpMessages();
}

TEST(WndTest, ShowAndEnable)
{
    CProbeWnd w;
    ASSERT_TRUE(w.Create(u"w", WS_OVERLAPPED | WS_DISABLED, RECT { 0, 0, 100, 100 }, nullptr, 0));
    EXPECT_FALSE(w.IsWindowVisible());
    EXPECT_FALSE(w.IsWindowEnabled());
    // ShowWindow returns whether the window was visible before the call: FALSE here, and TRUE at
    // the maximize, which follows a shown window.
    EXPECT_FALSE(w.ShowWindow(SW_SHOW));
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_TRUE(w.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(w.EnableWindow(TRUE)); // was disabled
    EXPECT_TRUE(w.IsWindowEnabled());
    // EnableWindow returns TRUE only when the window was disabled before the call, so disabling an
    // enabled window gives FALSE.
    EXPECT_FALSE(w.EnableWindow(FALSE));
    EXPECT_FALSE(w.IsWindowEnabled());
    EXPECT_TRUE(w.ShowWindow(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(w.IsZoomed());
    EXPECT_TRUE(w.ShowWindow(SW_HIDE));
    EXPECT_FALSE(w.IsWindowVisible());
}

TEST(WndTest, FailedCreationLeavesNothing)
{
    std::vector<std::string> log;
    CProbeWnd parent;
    ASSERT_TRUE(parent.Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    CProbeWnd w;
    w.m_pLog = &log;
    w.m_nCreateResult = -1;
    // OnCreate runs, and its -1 aborts the creation before the window is tied to its parent.
    EXPECT_FALSE(w.Create(u"", WS_CHILD | WS_VISIBLE, RECT(), &parent, 5));
    EXPECT_EQ(w.GetSafeHwnd(), nullptr);
    EXPECT_EQ(w.GetSafeWidget(), nullptr);
    EXPECT_EQ(parent.GetDlgItem(5), nullptr);
    AfxPumpMessages();
    // The object stays with its owner: no PostNcDestroy.
    EXPECT_EQ(log, (std::vector<std::string> { "create" }));
}

TEST(WndTest, TimersFireThroughTheLoopUntilKilled)
{
    CProbeWnd w;
    ASSERT_TRUE(w.Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    // Id 0 is refused and gives 0; other ids come back as given.
    EXPECT_EQ(w.SetTimer(0, 10), 0u);
    EXPECT_EQ(w.SetTimer(101, 5), 101u);
    EXPECT_EQ(w.SetTimer(7, 5), 7u);
    // Waits until timer 101 has ticked three times, which gives timer 7 time to tick at least
    // once.
    ASSERT_TRUE(
        AfxPumpMessagesUntil([&] { return std::count(w.m_ticks.begin(), w.m_ticks.end(), UINT_PTR(101)) >= 3; }, 5000));
    EXPECT_TRUE(std::count(w.m_ticks.begin(), w.m_ticks.end(), UINT_PTR(7)) >= 1);
    EXPECT_TRUE(w.KillTimer(101));
    EXPECT_FALSE(w.KillTimer(101));
    EXPECT_TRUE(w.KillTimer(7));
    w.m_ticks.clear();
    // A predicate that never holds just pumps for the whole limit, long enough for any stray tick
    // to show.
    AfxPumpMessagesUntil([] { return false; }, 30);
    EXPECT_TRUE(w.m_ticks.empty());

    CProbeWnd uncreated;
    // A window that was never created cannot hold a timer.
    EXPECT_EQ(uncreated.SetTimer(1, 10), 0u);
}

TEST(WndTest, DestroyFromOwnTimerDeletesAfterTheHandler)
{
    std::vector<std::string> log;
    auto* w = new CProbeWnd;
    w->m_pLog = &log;
    // PostNcDestroy deletes the window, so the test never deletes w itself.
    w->m_bDeleteSelf = true;
    w->m_nDestroyOnTick = 101;
    ASSERT_TRUE(w->Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    w->SetTimer(101, 1);
    ASSERT_TRUE(AfxPumpMessagesUntil([&] { return log.size() >= 4; }, 5000));
    // 'after destroy' sits between 'destroy' and 'post nc destroy'. DestroyWindow inside the tick
    // runs OnDestroy at once but defers PostNcDestroy, and with it the delete, until the handler
    // has returned.
    EXPECT_EQ(log, (std::vector<std::string> { "create", "destroy", "after destroy", "post nc destroy" }));
}

TEST(WndTest, PostedCallsAndMessagesRunInOrderAndNotAfterDeletion)
{
    std::vector<std::string> log;
    auto* w = new CProbeWnd;
    w->m_pLog = &log;
    ASSERT_TRUE(w->Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    // SendMessage runs the handler at once and passes back its 42.
    EXPECT_EQ(w->SendMessage(WM_USER + 7, 1), 42);
    w->PostMessage(WM_USER + 7, 2);
    w->PostCall([&] { log.push_back("call"); });
    AfxPostCall([&] { log.push_back("app call"); });
    EXPECT_EQ(log.size(), 2u); // nothing posted has run yet
    AfxPumpMessages();
    // Posted work runs in posting order, whether it is a message, a call bound to the window, or
    // an application call.
    EXPECT_EQ(log, (std::vector<std::string> { "create", "user 1", "user 2", "call", "app call" }));

    log.clear();
    w->PostMessage(WM_USER + 7, 3);
    w->PostCall([&] { log.push_back("late call"); });
    w->m_pLog = nullptr;
    // Deleting the window drops its pending message and call. The late call writes to log
    // directly, so an empty log shows that it never ran.
    delete w;
    AfxPumpMessages();
    EXPECT_TRUE(log.empty());
}

TEST(WndTest, DestroyWindowDestroysChildrenAndIsDeferred)
{
    std::vector<std::string> log;
    CProbeWnd parent;
    ASSERT_TRUE(parent.Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    CProbeWnd child;
    child.m_pLog = &log;
    ASSERT_TRUE(child.Create(u"", WS_CHILD, RECT(), &parent, 3));
    child.SetTimer(1, 1);
    // The first DestroyWindow also destroys the child, whose OnDestroy runs at once; a second call
    // on the destroyed parent returns false.
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_FALSE(parent.DestroyWindow());
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "create", "destroy" }));
    AfxPumpMessagesUntil([] { return false; }, 20);
    // The child's PostNcDestroy comes only from the loop, and its timer never ticks once the
    // window is gone.
    EXPECT_EQ(log, (std::vector<std::string> { "create", "destroy", "post nc destroy" }));
    EXPECT_TRUE(child.m_ticks.empty());
    EXPECT_EQ(child.GetSafeWidget(), nullptr);
}

TEST(WndTest, DeletedFromItsOwnTimer)
{
    std::vector<std::string> log;
    auto* w = new CProbeWnd;
    w->m_pLog = &log;
    w->m_bDeleteOnTick = true;
    ASSERT_TRUE(w->Create(u"", WS_OVERLAPPED, RECT(), nullptr, 0));
    // Two timers with the same period: whichever ticks first deletes the window, and the other
    // must not tick after that.
    w->SetTimer(5, 1);
    w->SetTimer(6, 1);
    // Two entries means 'create' and 'deleted in tick'.
    ASSERT_TRUE(AfxPumpMessagesUntil([&] { return log.size() >= 2; }, 5000));
    // Only one tick: the other timer died with the window.
    AfxPumpMessagesUntil([] { return false; }, 20);
    EXPECT_EQ(log, (std::vector<std::string> { "create", "deleted in tick" }));
}

#include "app/DelayedMessage.h"
#include "app/MerivaneApp.h"
#include "net/NQSocket.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"

#include <gtest/gtest.h>

namespace {

// The real queue on a clock the test sets; the link is whatever the test puts in m_pSocket.
class ClockApp : public CMerivaneApp {
public:
    bool HasLinkObject() const override { return true; }
    ULONGLONG GetNowTick() const override { return m_now; }
    ULONGLONG m_now = 1'000'000;

    std::vector<DWORD> QueuedIDs() const
    {
        std::vector<DWORD> ids;
        for (const CDelayedMessage* p : m_arrDelayedMessages)
            ids.push_back(p->m_nRecordID);
        return ids;
    }
};

class DelayedMessageTest : public ::testing::Test {
protected:
    void TearDown() override { CGeneralSetting::m_Map.RemoveAll(); }
    ClockApp m_app;
};

TEST_F(DelayedMessageTest, ANotificationIsQueuedBehindEveryOneDueNoLater)
{
    SetSettingLong(GS_MESSAGE_DELAY, 60, false);
    m_app.NotifyDIDChanged(1);
    m_app.NotifyDIDChanged(2);
    SetSettingLong(GS_MESSAGE_DELAY, 1, false);
    m_app.NotifyDIDChanged(3);
    m_app.m_now += 400; // the same second
    m_app.NotifyDIDChanged(4);
    EXPECT_EQ(m_app.QueuedIDs(), (std::vector<DWORD>{3, 4, 1, 2}));
    EXPECT_EQ(m_app.m_arrDelayedMessages[0]->m_nDueTick, 1'001'000u);
}

TEST_F(DelayedMessageTest, OneDueNotificationATickAndNoneBeforeItIsDue)
{
    SetSettingLong(GS_MESSAGE_DELAY, 2, false);
    m_app.NotifyDIDChanged(1);
    m_app.NotifyDIDChanged(2);
    m_app.m_now += 1400; // due in 600 ms: not yet
    m_app.OnDelayedMessageTimer();
    EXPECT_EQ(m_app.m_arrDelayedMessages.size(), 2u);
    m_app.m_now += 100; // within half a second of the due time
    m_app.OnDelayedMessageTimer();
    EXPECT_EQ(m_app.QueuedIDs(), (std::vector<DWORD>{2}));
    m_app.OnDelayedMessageTimer();
    EXPECT_TRUE(m_app.m_arrDelayedMessages.empty());
}

TEST_F(DelayedMessageTest, NotificationsWaitUntilTheServerAcceptedTheLink)
{
    SetSettingLong(GS_MESSAGE_DELAY, 0, false);
    m_app.m_pSocket = new CNQSocket; // not connected, not accepted
    m_app.NotifyLocChanged(9);
    m_app.m_now += 5000;
    m_app.OnDelayedMessageTimer();
    EXPECT_EQ(m_app.QueuedIDs(), (std::vector<DWORD>{9}));
    // Without a link a due notification is dropped in its turn.
    delete m_app.m_pSocket;
    m_app.m_pSocket = nullptr;
    m_app.OnDelayedMessageTimer();
    EXPECT_TRUE(m_app.m_arrDelayedMessages.empty());
}

TEST_F(DelayedMessageTest, ALostLinkClearsAPendingCloseRequest)
{
    m_app.m_bServerMode = true;
    m_app.m_bCloseRequested = true;
    m_app.m_pSocket = nullptr;
    m_app.ReconnectOrTerminate();
    EXPECT_FALSE(m_app.m_bCloseRequested);
    EXPECT_FALSE(m_app.m_bCloseReady);
}

} // namespace

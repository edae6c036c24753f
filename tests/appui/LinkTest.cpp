// The application with a server link, against a test server that speaks the protocol on its own:
// reload notifications, the close question and the reconnect after a lost connection.
#include "app/MerivaneApp.h"
#include "net/NQConnectionDlg.h"
#include "net/NQSocket.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "store/DIDObject.h"
#include "store/MailboxObject.h"
#include "tests/appui/AppConfig.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/net/NQTestServer.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// SetUp hands this one phrase both to the test server and, as PassPhrase under [NQSocket], to the
// application's configuration, so both ends of the link hold the same phrase.
const std::string kPassPhrase = "Zs4!pQ8#nV2$rT6%wY1&uK5*eH9(gM3)";

// The application as it runs, its real connection dialogs counted.
class LinkApp : public CMerivaneApp {
public:
    // The hook sees every modal dialog the program runs but counts only those built from
    // IDD_NQCONNECTION. After the first start the count is 1, and after a reconnect it is 2. The
    // destructor sets the hook back to null.
    LinkApp()
    {
        CDialog::SetModalHook([this](CDialog& dlg) {
            if (dlg.GetTemplateID() == IDD_NQCONNECTION)
                ++m_nDialogs;
        });
    }
    ~LinkApp() override { CDialog::SetModalHook(nullptr); }

    // Read by the reconnect tests; it is raised only from the hook installed in the constructor.
    int m_nDialogs = 0;
};

class LinkTest : public testsupport::DatabaseTest {
protected:
    // The order matters: the server must be listening before the configuration is written, because
    // its port is known only then, and InitInstance reads that configuration.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // While the server waits for a line, it pumps the application's messages, so the program's
        // windows and timers keep running although the test thread is blocked.
        m_server.SetPump([] { AfxPumpMessages(); });
        // The port setting is bounded to 32768.
        ASSERT_TRUE(m_server.StartBelow(kPassPhrase, true, true, 32768));
        // MessageDelay=0 is written along with the server's address and actual port.
        appui::WriteAppConfig(m_dir, ConnectString(),
            "IsQuorvex=1\n[NQSocket]\nPassPhrase=" + kPassPhrase
                + "\nRemoteHost=127.0.0.1\nRemotePort=" + std::to_string(m_server.Port()) + "\nMessageDelay=0\n");
        ASSERT_TRUE(m_app.InitInstance());
        ASSERT_NE(m_app.m_pSocket, nullptr);
        // Each test starts only after the server has seen GSTART from the program.
        ASSERT_TRUE(m_server.WaitForLine("GSTART"));
    }
    void TearDown() override
    {
        // Some tests have already closed the main window, so it is destroyed only if it is still
        // there; the wait afterwards is limited to 2000 ms.
        if (AfxGetMainWnd())
            AfxGetMainWnd()->DestroyWindow();
        AfxPumpMessagesUntil([] { return AfxGetMainWnd() == nullptr; }, 2000);
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        m_server.Stop();
        CConfigStore::SetSearchPaths({});
        DatabaseTest::TearDown();
    }

    // The reload lines the server received, in order.
    std::vector<std::string> Reloads() const
    {
        std::vector<std::string> reloads;
        // rfind with position 0 is a prefix test, so "RELDID 42" is kept and "GSTART" is dropped.
        for (const std::string& line : m_server.Lines())
            if (line.rfind("REL", 0) == 0)
                reloads.push_back(line);
        return reloads;
    }

    testsupport::TempDir m_dir;
    testsupport::NQTestServer m_server;
    testsupport::RecordingMessageSink m_messages;
    LinkApp m_app;
};

// The save itself sends nothing: the notification waits in m_arrDelayedMessages until one call of
// the timer handler sends it and empties the queue.
TEST_P(LinkTest, ASavedDidIsAnnouncedOnTheNextTick)
{
    CDIDObject did;
    did.m_nID = 42;
    did.m_strDID = u"4242";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    EXPECT_EQ(did.m_nID, 42);
    m_app.OnDelayedMessageTimer();
    ASSERT_TRUE(m_server.WaitForLine("RELDID 42"));
    EXPECT_TRUE(m_app.m_arrDelayedMessages.empty());
}

// A mailbox save also queues an entry, so there are six in all, and each tick removes one. Only
// five REL lines reach the server, in save order, so the mailbox's entry sends no reload line.
TEST_P(LinkTest, FiveSavesGoOutOnFiveTicksInTheirOrderAndAMailboxSendsNothing)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        CDIDObject did;
        did.m_strDID.Format(u"%d", 100 + i);
        ASSERT_TRUE(m_app.ApplyDIDObject(did));
        // m_nID is read after ApplyDIDObject, because the id is assigned by the save.
        expected.push_back("RELDID " + std::to_string(did.m_nID));
        if (i == 2) {
            CMailboxObject box;
            box.m_strName = u"Sales";
            ASSERT_TRUE(m_app.ApplyMailboxObject(box));
        }
    }
    ASSERT_EQ(m_app.m_arrDelayedMessages.size(), 6u);
    for (size_t tick = 1; tick <= 6; ++tick) {
        m_app.OnDelayedMessageTimer();
        EXPECT_EQ(m_app.m_arrDelayedMessages.size(), 6u - tick);
    }
    ASSERT_TRUE(m_server.WaitFor([&] { return Reloads().size() == 5; }));
    EXPECT_EQ(Reloads(), expected);
}

// Three close requests lead to a single GENDSE question. The reply "GENDSE 1" clears
// m_bCloseRequested and leaves the window open. The reply "GENDSE 0" sets m_bCloseReady, and the
// next tick closes the window. After that, GeneralSettings holds ten rows with IDs 12 to 21.
TEST_P(LinkTest, TheServerDecidesWhetherTheProgramMayClose)
{
    m_server.SetGendseReply("GENDSE 1");
    m_app.RequestClose();
    m_app.RequestClose();
    m_app.RequestClose();
    ASSERT_TRUE(m_server.WaitFor([&] { return !m_app.m_bCloseRequested; }));
    m_app.OnDelayedMessageTimer();
    EXPECT_NE(AfxGetMainWnd(), nullptr) << "an answer 1 keeps the program running";
    size_t asked = 0;
    for (const std::string& line : m_server.Lines())
        asked += line == "GENDSE";
    EXPECT_EQ(asked, 1u);

    m_server.SetGendseReply("GENDSE 0");
    m_app.RequestClose();
    ASSERT_TRUE(m_server.WaitFor([&] { return m_app.m_bCloseReady; }));
    m_app.OnDelayedMessageTimer();
    ASSERT_TRUE(AfxPumpMessagesUntil([] { return AfxGetMainWnd() == nullptr; }, 2000));
    m_app.m_pMainWnd = nullptr;

    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    CDBStatement statement(db);
    statement.SetColumnKinds({ CDBValue::Long });
    statement.Execute(db.QuoteNames(u"SELECT COUNT(*) FROM [GeneralSettings] WHERE [ID] BETWEEN 12 AND 21"));
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.GetValue(0).AsLong(), 10);
}

TEST_P(LinkTest, ALostConnectionBringsTheDialogBackAndAFreshHandshake)
{
    ASSERT_EQ(m_server.Connections(), 1);
    // The server drops the connection; the program is expected to show its connection dialog again
    // and complete a second handshake.
    m_server.DropConnection();
    // The lost link cannot be accepted again: an accepted link on the second connection is new.
    ASSERT_TRUE(m_server.WaitForHandshake(2, 10000));
    ASSERT_TRUE(m_server.WaitFor([&] { return m_app.m_pSocket && m_app.m_pSocket->IsAuthorised(); }));
    EXPECT_EQ(m_server.Connections(), 2);
    EXPECT_EQ(m_app.m_nDialogs, 2);
    EXPECT_NE(AfxGetMainWnd(), nullptr);
}

TEST_P(LinkTest, AStreamThatCannotBeDecodedEndsTheLinkAndAFreshHandshakeFollows)
{
    // A block the program cannot decode ends the link just as a dropped connection does, so the
    // dialog count again reaches 2.
    ASSERT_TRUE(m_server.SendCorruptBlock());
    ASSERT_TRUE(m_server.WaitForHandshake(2, 10000));
    ASSERT_TRUE(m_server.WaitFor([&] { return m_app.m_pSocket && m_app.m_pSocket->IsAuthorised(); }));
    EXPECT_EQ(m_app.m_nDialogs, 2);
    // The new link is heard: the server's answer to a close request comes back.
    m_app.RequestClose();
    ASSERT_TRUE(m_server.WaitFor([&] { return m_app.m_bCloseReady; }));
}

// Only the SQLite engine is instantiated; EngineName gives the instance its name.
INSTANTIATE_TEST_SUITE_P(SQLite, LinkTest, ::testing::Values(testsupport::TestEngine::SQLite), testsupport::EngineName);

} // namespace

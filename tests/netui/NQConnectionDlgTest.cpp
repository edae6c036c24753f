// The connection dialog, real widgets and a real link, against the protocol test server on
// loopback: acceptance, refusal, Cancel, a server that is not there yet, the settings button and
// a link that deletes itself while the dialog runs.
#include "net/NQConnectionDlg.h"
#include "net/NQConnectionHost.h"
#include "net/NQSocket.h"
#include "net/NQSocketOwner.h"
#include "net/PassPhrase.h"
#include "platform/sys/ConfigStore.h"
#include "res/StringTable.h"
#include "store/GeneralSettings.h"
#include "tests/net/LinkConfig.h"
#include "tests/support/net/NQTestServer.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace {

// The application as the dialog sees it: it holds the current link and replaces it when a link
// deletes itself.
class TestHost : public INQConnectionHost, public INQSocketOwner {
public:
    // Installs itself as the socket owner and keeps the previous owner so the destructor can
    // restore it.
    TestHost()
        : m_pPrevious(SetNQSocketOwner(this))
    {
    }
    ~TestHost() override
    {
        SetNQSocketOwner(m_pPrevious);
        // Null once the link has deleted itself or server mode was switched off.
        delete m_pLink;
    }
    CNQSocket* NewLink()
    {
        // Overwrites m_pLink without deleting it; tests that replace a link delete the old one
        // first.
        m_pLink = new CNQSocket;
        EXPECT_TRUE(m_pLink->CreateSocket(0, SOCK_STREAM, 63, nullptr));
        return m_pLink;
    }
    CNQSocket* GetCurrentLink() override { return m_pLink; }
    void RunSettingsDialog() override
    {
        // settings stands in for the user's edits inside the settings dialog.
        ++settingsRuns;
        if (settings)
            settings();
    }
    void OnServerModeOff() override
    {
        ++serverModeOffs;
        // After this, GetCurrentLink returns null, which the settings test checks.
        delete m_pLink;
        m_pLink = nullptr;
    }
    void SetCloseReady(bool ready) override { }
    // The link has deleted itself.
    void ReconnectOrTerminate() override
    {
        ++reconnects;
        // The pointer is only forgotten: the link has already freed itself, and a test step builds
        // the next one.
        m_pLink = nullptr;
    }

    std::function<void()> settings;
    int settingsRuns = 0;
    int serverModeOffs = 0;
    int reconnects = 0;

private:
    INQSocketOwner* m_pPrevious;
    CNQSocket* m_pLink = nullptr;
};

// Runs step every 20 ms inside the dialog's modal loop; ends the dialog with -2 after 20 s so that
// a fault cannot hang the test.
void WhileModal(std::function<void(CDialog&)> step)
{
    // Shared, so every copy of the lambdas measures from the same start.
    auto started = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    // The hook fires for each dialog that goes modal while it is set.
    CDialog::SetModalHook([step, started](CDialog& d) {
        // Parented to the dialog's widget, so the timer is destroyed along with it.
        auto* timer = new QTimer(d.GetSafeWidget());
        QObject::connect(timer, &QTimer::timeout, [step, started, &d] {
            // -2 matches neither IDOK nor IDCANCEL, so a timed-out dialog fails the DoModal
            // checks.
            if (std::chrono::steady_clock::now() - *started > std::chrono::seconds(20))
                d.EndDialog(-2);
            else
                step(d);
        });
        timer->start(20);
    });
}

CString StatusOf(CDialog& d)
{
    CString text;
    d.GetDlgItemText(IDC_CONNECTION_STATUS, text);
    return text;
}

void Click(CDialog& d, int id)
{
    // A real mouse click on the button widget, so the dialog's handlers run as they would for a
    // user.
    QTest::mouseClick(static_cast<QPushButton*>(d.GetDlgItem(id)->GetSafeWidget()), Qt::LeftButton);
}

CString Waiting(unsigned port)
{
    CString text;
    text.Format(u"Waiting for a response from Quorvex (127.0.0.1:%ld)", static_cast<LONG>(port));
    return text;
}

class ConnectionDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Server mode on, loopback host and the test server's port are stored as the settings the
        // link reads.
        SetSettingBool(GS_IS_QUORVEX, true, false);
        SetSettingString(GS_REMOTE_HOST, u"127.0.0.1", false);
        ASSERT_TRUE(server.StartBelow(kTestPassPhrase, true, true, 32768));
        SetSettingLong(GS_REMOTE_PORT, static_cast<LONG>(server.Port()), false);
        // Confirms the stored port is the one GetRemotePort hands the link.
        ASSERT_EQ(GetRemotePort(), static_cast<LONG>(server.Port()));
    }
    void TearDown() override
    {
        // Clears the hook so later dialogs are not stepped, and restores server mode after tests
        // that switch it.
        CDialog::SetModalHook(nullptr);
        SetSettingBool(GS_IS_QUORVEX, true, false);
    }

    LinkConfig config = LinkConfig::WithPassPhrase();
    testsupport::RecordingMessageSink sink;
    testsupport::NQTestServer server;
    // Declared last, so destroyed first: its link is deleted while the server and configuration
    // still exist.
    TestHost host;
};

} // namespace

TEST_F(ConnectionDlg, EndsWithOkOnceTheServerAccepts)
{
    host.NewLink();
    CString first;
    // No timer: this records the status text shown the moment the dialog goes modal.
    CDialog::SetModalHook([&](CDialog& d) { first = StatusOf(d); });
    CNQConnectionDlg dlg(&host, nullptr);
    // No click is involved: the server's acceptance alone ends the dialog with IDOK.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(first, Waiting(server.Port()));
    ASSERT_NE(host.GetCurrentLink(), nullptr);
    EXPECT_TRUE(host.GetCurrentLink()->IsAuthorised());
    EXPECT_TRUE(host.GetCurrentLink()->IsCompressing());
    EXPECT_TRUE(server.HasLine("GSTART"));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ConnectionDlg, ARefusalShowsTheLinksMessageAndCancels)
{
    struct Case {
        const char* reply;
        const char16_t* message;
    } cases[] = {
        { "GSTART 5", u"Connection refused" },
        { "GSTART 0 0", u"Unexpected reply to 'GSTART'" },
    };
    // The same server serves both cases, and each case gets a fresh link.
    for (const Case& c : cases) {
        server.SetGstartReply(c.reply);
        sink.Clear();
        // Null on the first pass, where delete does nothing.
        delete host.GetCurrentLink();
        host.NewLink();
        CNQConnectionDlg dlg(&host, nullptr);
        // A refusal cancels the dialog and shows exactly one MB_OK box holding the link's error
        // text.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.reply;
        ASSERT_EQ(sink.Messages().size(), 1u) << c.reply;
        EXPECT_EQ(sink.Messages()[0].text, CString(c.message));
        EXPECT_EQ(sink.Messages()[0].flags, MB_OK);
        EXPECT_FALSE(host.GetCurrentLink()->IsAuthorised());
    }
}

TEST_F(ConnectionDlg, CancelEndsTheWait)
{
    server.SetGstartReply("");
    host.NewLink();
    WhileModal([&](CDialog& d) {
        // Cancel is clicked only once the server has seen GSTART, so the dialog is ended while the
        // link waits for a reply that never comes.
        if (server.HasLine("GSTART"))
            Click(d, IDCANCEL);
    });
    CNQConnectionDlg dlg(&host, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_FALSE(host.GetCurrentLink()->IsAuthorised());
}

TEST_F(ConnectionDlg, NoServerShowsTheErrorAndRetries)
{
    const unsigned port = server.Port();
    // The port is kept and the server stopped, so the first attempt to connect is refused.
    server.Stop();
    host.NewLink();
    CString refused;
    // The number, and what it means in the system's words.
    refused.Format(
        u"No response from Quorvex (127.0.0.1:%ld) Error %ld (Connection refused)", static_cast<LONG>(port), 10061);
    bool sawRefusal = false;
    WhileModal([&](CDialog& d) {
        // sawRefusal makes sure the server is started once only.
        if (!sawRefusal && StatusOf(d) == refused) {
            sawRefusal = true;
            // The server comes up: the next attempt, four seconds after the first, reaches it.
            ASSERT_TRUE(server.StartOnPort(kTestPassPhrase, true, false, port));
        }
    });
    CNQConnectionDlg dlg(&host, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(sawRefusal);
    // After success the status line shows the waiting text again, not the refusal.
    EXPECT_EQ(dlg.GetStatusText(), Waiting(port));
    // Only the retry reached the server.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ConnectionDlg, SettingsEndTheWaitOnlyWhenServerModeIsOff)
{
    server.SetGstartReply("");
    // Switched off, the dialog ends itself with IDOK and the host deletes the link. Left on, the
    // dialog stays open and the step cancels it.
    for (bool switchOff : { true, false }) {
        delete host.GetCurrentLink();
        host.NewLink();
        host.settings = [switchOff] { SetSettingBool(GS_IS_QUORVEX, !switchOff, false); };
        host.settingsRuns = 0;
        host.serverModeOffs = 0;
        bool stillOpen = false;
        WhileModal([&](CDialog& d) {
            if (!server.HasLine("GSTART"))
                return;
            Click(d, IDC_CONNECTION_SETTINGS);
            // Visibility right after the click tells whether the settings run ended the dialog.
            stillOpen = d.GetSafeWidget()->isVisible();
            if (stillOpen)
                Click(d, IDCANCEL);
        });
        CNQConnectionDlg dlg(&host, nullptr);
        EXPECT_EQ(dlg.DoModal(), switchOff ? IDOK : IDCANCEL) << switchOff;
        EXPECT_EQ(host.settingsRuns, 1);
        EXPECT_EQ(host.serverModeOffs, switchOff ? 1 : 0);
        // Switched off, the link that never got accepted is gone.
        EXPECT_EQ(host.GetCurrentLink() == nullptr, switchOff);
        EXPECT_EQ(stillOpen, !switchOff);
        // Reset inside the loop because TearDown runs only once, after both passes.
        CDialog::SetModalHook(nullptr);
        SetSettingBool(GS_IS_QUORVEX, true, false);
    }
}

TEST_F(ConnectionDlg, FollowsTheApplicationsNewLinkAfterTheOldOneDeletedItself)
{
    server.SetGstartReply("");
    host.NewLink();
    WhileModal([&](CDialog& d) {
        if (server.Connections() == 1 && server.HasLine("GSTART") && host.reconnects == 0 && server.IsConnected()) {
            // The reply is set before the drop, so the next connection is accepted.
            server.SetGstartReply("GSTART 0");
            server.DropConnection();
        } else if (host.reconnects == 1 && !host.GetCurrentLink()) {
            // The application's reconnect: a new link that connects on its own.
            host.NewLink()->ConnectToHost();
        }
    });
    CNQConnectionDlg dlg(&host, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(host.reconnects, 1);
    EXPECT_EQ(server.Connections(), 2);
    ASSERT_NE(host.GetCurrentLink(), nullptr);
    EXPECT_TRUE(host.GetCurrentLink()->IsAuthorised());
}

TEST_F(ConnectionDlg, WithoutAPassPhraseTheLineSaysWhereToSetItAndTheDialogWaits)
{
    // The user's own configuration lacks the pass phrase.
    testsupport::TempDir dir;
    const std::string file = dir.Path() + "/Merivane.ini";
    // A configuration with a host but no pass phrase.
    testsupport::WriteFileBytes(file, "[NQSocket]\nRemoteHost=127.0.0.1\n");
    CConfigStore::SetSearchPaths({ file });
    host.NewLink();
    EXPECT_FALSE(host.GetCurrentLink()->HasPassPhrase());
    // A missing pass phrase is no refusal and puts the link in no error state.
    EXPECT_FALSE(host.GetCurrentLink()->HasError()) << "no refusal";
    bool sawGap = false;
    bool fits = false;
    WhileModal([&](CDialog& d) {
        // The status names the configuration file that lacks the pass phrase.
        if (!sawGap && StatusOf(d) == PassPhraseProblemText(IDS_NQ_PASSPHRASE_MISSING, CString::FromUtf8(file))) {
            sawGap = true;
            // The line is widened to the whole text, on one line.
            QWidget* line = d.GetDlgItem(IDC_CONNECTION_STATUS)->GetSafeWidget();
            // Measures the text in the label's font against its content width.
            fits = line->fontMetrics().horizontalAdvance(QString::fromUtf16(StatusOf(d).GetString()))
                <= line->contentsRect().width();
            // Mended while the dialog waits: the next attempt takes it up.
            testsupport::WriteFileBytes(file, "[NQSocket]\nPassPhrase=" + kTestPassPhrase + "\n");
        }
    });
    CNQConnectionDlg dlg(&host, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Cleared so later tests do not read this temporary file.
    CConfigStore::SetSearchPaths({});
    EXPECT_TRUE(sawGap);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(host.GetCurrentLink()->IsAuthorised());
    EXPECT_TRUE(sink.Messages().empty()) << "a gap in the configuration is no message box";
}

// The protocol test server of the other tests, proven against the program's own link: both ends
// agree for every choice of encryption and compression, the scripted answers arrive, and after
// the server drops a connection it takes the next one.
#include "LinkConfig.h"
#include "LoopbackSupport.h"
#include "TestLink.h"
#include "tests/support/net/NQTestServer.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// One server offer per instantiation: whether it asks for RC4 and whether it asks for zlib.
struct Flags {
    bool encrypt;
    bool compress;
};

std::string Name(const testing::TestParamInfo<Flags>& info)
{
    // For example, {true, false} names the case "EncryptRaw".
    return std::string(info.param.encrypt ? "Encrypt" : "Plain") + (info.param.compress ? "Compress" : "Raw");
}

class TestServerTest : public testing::TestWithParam<Flags> { };

// A link that deletes itself on close, connected to the server's port.
TestLink* ConnectLink(testsupport::NQTestServer& server, bool* destroyed)
{
    TestLink* link = new TestLink(false, destroyed);
    EXPECT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    // The result is not checked here; connection and handshake are proven later through
    // server.WaitFor.
    link->Connect(u"127.0.0.1", server.Port());
    return link;
}

} // namespace

TEST_P(TestServerTest, TalksWithTheProgramsLink)
{
    const Flags f = GetParam();
    LinkConfig config = LinkConfig::WithPassPhrase();
    // Declared before the server and the links so that it outlives both; it installs itself as the
    // socket owner while it lives.
    RecordingOwner owner;
    testsupport::NQTestServer server;
    // While the server waits it runs the program's event loop, so the link on this thread gets its
    // events handled.
    server.SetPump([] { CEventLoop::ProcessEvents(); });
    ASSERT_TRUE(server.Start(kTestPassPhrase, f.encrypt, f.compress));
    // Set before the quit request. With "GENDSE 1" the owner hears SetCloseReady(false), which is
    // what the check below expects.
    server.SetGendseReply("GENDSE 1");

    bool destroyed = false;
    TestLink* link = ConnectLink(server, &destroyed);
    ASSERT_TRUE(server.WaitFor([&] { return link->IsAuthorised(); }));
    EXPECT_EQ(link->GetHandshakeState(), HS_DONE);
    EXPECT_EQ(link->IsEncrypting(), f.encrypt);
    EXPECT_EQ(link->IsCompressing(), f.compress);
    EXPECT_TRUE(server.IsHandshakeDone());
    // False because ConnectLink builds the link in 8-bit mode.
    EXPECT_FALSE(server.IsUnicode());

    link->SendDIDChanged(42);
    link->SendQuitRequest();
    ASSERT_TRUE(server.WaitFor([&] { return owner.closeReady.size() == 1; }));
    EXPECT_FALSE(owner.closeReady[0]);
    ASSERT_TRUE(server.Send("STATIS 1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16"));
    // The server sends HEARTB 1; the link echoes it as HEARTB 0 with the same digits. Waiting for
    // that echo means every earlier line has arrived.
    ASSERT_TRUE(server.Send("HEARTB 1 01234567890123456789"));
    ASSERT_TRUE(server.WaitForLine("HEARTB 0 01234567890123456789"));

    std::vector<std::string> lines = server.Lines();
    // Seven lines: CNPROP with a time, CNPROP, GSTART, RELDID 42, GENDSE, STATIS 0 and the
    // heartbeat echo.
    ASSERT_EQ(lines.size(), 7u);
    const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)";
    // The first CNPROP carries a time with a UTC offset, for example 2000-01-01T00:00:00+01:00,
    // optionally followed by more text.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("CNPROP " + time + "( .*)?"))) << lines[0];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
        std::vector<std::string>(
            { "CNPROP", "GSTART", "RELDID 42", "GENDSE", "STATIS 0", "HEARTB 0 01234567890123456789" }));

    // Dropped by the server: the link deletes itself; the next link gets a fresh handshake.
    server.DropConnection();
    // Both conditions are awaited together: self-deletion and the single reconnect request to the
    // owner.
    ASSERT_TRUE(server.WaitFor([&] { return destroyed && owner.reconnects == 1; }));
    bool destroyed2 = false;
    TestLink* second = ConnectLink(server, &destroyed2);
    ASSERT_TRUE(server.WaitFor([&] { return second->IsAuthorised(); }));
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_TRUE(server.WaitForHandshake(2));
    second->SendTavChanged(7);
    ASSERT_TRUE(server.WaitForLine("RELTAV 7"));
    // Skips the first connection's seven lines, leaving only what the second link sent.
    std::vector<std::string> again = server.LinesFrom(lines.size());
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0].substr(0, 7), "CNPROP ");
    EXPECT_EQ(std::vector<std::string>(again.begin() + 1, again.end()),
        std::vector<std::string>({ "CNPROP", "GSTART", "RELTAV 7" }));
    // The server never drops this link, so the test deletes it itself.
    delete second;
}

INSTANTIATE_TEST_SUITE_P(AllChoices, TestServerTest,
    testing::Values(Flags { false, false }, Flags { true, false }, Flags { false, true }, Flags { true, true }), Name);

// Each bad GSTART reply must put the link in error with the given text: a refusal number gives
// "Connection refused", and an extra word gives an unexpected reply.
TEST(TestServer, ScriptedRefusalAndSilence)
{
    LinkConfig config = LinkConfig::WithPassPhrase();
    RecordingOwner owner;
    struct Case {
        const char* reply;
        const char16_t* error;
    } cases[] = {
        { "GSTART 5", u"Connection refused" },
        { "GSTART 0 1", u"Unexpected reply to 'GSTART'" },
    };
    for (const Case& c : cases) {
        // A fresh server per case, so neither case sees the other's connection.
        testsupport::NQTestServer server;
        server.SetPump([] { CEventLoop::ProcessEvents(); });
        ASSERT_TRUE(server.Start(kTestPassPhrase, true, true));
        server.SetGstartReply(c.reply);
        // No destroyed flag, so the link does not delete itself and the unique_ptr frees it.
        std::unique_ptr<TestLink> link = std::make_unique<TestLink>();
        ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
        link->Connect(u"127.0.0.1", server.Port());
        ASSERT_TRUE(server.WaitFor([&] { return link->HasError(); })) << c.reply;
        EXPECT_EQ(link->GetErrorText(), CString(c.error));
        EXPECT_FALSE(link->IsAuthorised());
    }

    // No answer at all: the link stays waiting, neither authorised nor in error.
    testsupport::NQTestServer server;
    server.SetPump([] { CEventLoop::ProcessEvents(); });
    ASSERT_TRUE(server.Start(kTestPassPhrase, true, false));
    // An empty reply means the server sends nothing back to GSTART.
    server.SetGstartReply("");
    std::unique_ptr<TestLink> link = std::make_unique<TestLink>();
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    link->Connect(u"127.0.0.1", server.Port());
    ASSERT_TRUE(server.WaitForLine("GSTART"));
    // The condition is never true, so the loop runs for its full limit of 50, giving a late answer
    // or a timeout the chance to show.
    CEventLoop::RunUntil([] { return false; }, 50);
    EXPECT_FALSE(link->IsAuthorised());
    EXPECT_FALSE(link->HasError());
}

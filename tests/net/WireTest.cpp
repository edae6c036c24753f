// A client link and a server end of the command socket talking over loopback through a relay
// that records the wire, for every choice of encryption and compression, in 8-bit and UTF-16.
// The recorded bytes are read back independently (RC4 state and zlib of the test's own).
#include "LinkEnds.h"
#include "platform/sys/ComputerName.h"
#include "TestLink.h"
#include "WireDecoder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct Combination {
    bool encrypt;
    bool compress;
    bool unicode;
};

std::string Name(const testing::TestParamInfo<Combination>& info)
{
    return std::string(info.param.encrypt ? "Encrypt" : "Plain") + (info.param.compress ? "Compress" : "Raw")
        + (info.param.unicode ? "Utf16" : "Ansi");
}

class WireTest : public testing::TestWithParam<Combination> { };

} // namespace

TEST_P(WireTest, BothEndsAndTheWireAgree)
{
    const Combination c = GetParam();
    LinkConfig config = LinkConfig::WithPassPhrase();
    RecordingOwner owner;
    // The server and the relay live on threads of their own and end there, also when a check
    // fails half-way.
    struct Ends {
        CEventLoopThread serverThread;
        CEventLoopThread relayThread;
        std::unique_ptr<ServerListener> listener;
        std::unique_ptr<Relay> relay;
        ~Ends()
        {
            serverThread.Invoke([this] { listener.reset(); });
            relayThread.Invoke([this] { relay.reset(); });
        }
    } ends;
    CEventLoopThread& serverThread = ends.serverThread;
    std::unique_ptr<ServerListener>& listener = ends.listener;
    std::unique_ptr<Relay>& relay = ends.relay;
    serverThread.Invoke([&] {
        listener = std::make_unique<ServerListener>(c.encrypt, c.compress);
        ASSERT_TRUE(listener->Open());
    });
    UINT serverPort = listener->Port();
    ends.relayThread.Invoke([&] {
        relay = std::make_unique<Relay>(serverPort);
        ASSERT_TRUE(relay->Open());
    });

    bool destroyed = false;
    std::unique_ptr<TestLink> owned = std::make_unique<TestLink>(c.unicode, &destroyed);
    TestLink* link = owned.get();
    link->SetHandshakePause([link](DWORD) { WaitReadable(link->m_hSocket); });
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    link->Connect(u"127.0.0.1", relay->Port());
    ASSERT_TRUE(WaitFor([&] { return link->IsAuthorised(); }, 10000));
    EXPECT_EQ(link->GetHandshakeState(), HS_DONE);
    EXPECT_EQ(link->IsEncrypting(), c.encrypt);
    EXPECT_EQ(link->IsCompressing(), c.compress);
    EXPECT_EQ(link->IsUnicode(), c.unicode);

    ServerEnd* end = listener->First();
    ASSERT_NE(end, nullptr);
    bool serverUnicode = false;
    LONG serverState = HS_NONE;
    serverThread.Invoke([&] {
        serverUnicode = end->IsUnicode();
        serverState = end->GetHandshakeState();
    });
    EXPECT_EQ(serverUnicode, c.unicode);
    EXPECT_EQ(serverState, HS_DONE);

    link->SendDIDChanged(42);
    link->SendExtLengthChanged(7);
    link->SendQuitRequest();
    ASSERT_TRUE(WaitFor([&] { return end->Lines().size() == 4; }));
    serverThread.Invoke([&] {
        end->SendCommand(u"STATIS 1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16\r");
        end->SendCommand(u"HEARTB 1 01234567890123456789\r");
        end->SendCommand(u"GENDSE 0\r");
    });
    ASSERT_TRUE(WaitFor([&] { return owner.closeReady.size() == 1 && end->Lines().size() == 5; }));
    EXPECT_EQ(owner.closeReady[0], true);
    std::vector<CString> lines = end->Lines();
    EXPECT_EQ(lines, std::vector<CString>({ u"GSTART", u"RELDID 42", u"RELEXT 7", u"GENDSE", u"STATIS 0" }));
    // The heartbeat echo needs no handler of the server's: wait for it on the wire.
    ASSERT_TRUE(WaitFor([&] {
        DecodedWire up = DecodeWire(relay->Upstream(), c.unicode, c.encrypt, c.compress, kTestPassPhrase);
        return !up.lines.empty() && up.lines.back() == "HEARTB 0 01234567890123456789";
    }));

    // The wire, read without the socket's code.
    CString computer;
    ASSERT_TRUE(GetComputerName(computer));
    DecodedWire up = DecodeWire(relay->Upstream(), c.unicode, c.encrypt, c.compress, kTestPassPhrase);
    ASSERT_TRUE(up.inflated);
    ASSERT_EQ(up.lines.size(), 8u);
    const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)";
    EXPECT_TRUE(std::regex_match(up.lines[0], std::regex("CNPROP " + time + " .*"))) << up.lines[0];
    EXPECT_EQ(up.lines[0].substr(0, 7), "CNPROP ");
    EXPECT_EQ(up.lines[0].substr(33), "\\" + computer.ToUtf8()) << up.lines[0];
    EXPECT_EQ(std::vector<std::string>(up.lines.begin() + 1, up.lines.end()),
        std::vector<std::string>(
            { "CNPROP", "GSTART", "RELDID 42", "RELEXT 7", "GENDSE", "STATIS 0", "HEARTB 0 01234567890123456789" }));
    DecodedWire down = DecodeWire(relay->Downstream(), c.unicode, c.encrypt, c.compress, kTestPassPhrase);
    ASSERT_TRUE(down.inflated);
    ASSERT_EQ(down.lines.size(), 6u);
    std::string flags = std::string(c.encrypt ? "1" : "0") + " " + (c.compress ? "1" : "0");
    EXPECT_TRUE(std::regex_match(down.lines[0], std::regex("CNPROP " + time + " " + flags + "( .*)?")))
        << down.lines[0];
    EXPECT_EQ(down.lines[1].substr(0, 7), "TTSYNC ");
    EXPECT_EQ(down.lines[2], "GSTART 0");
    EXPECT_EQ(down.lines[3], "STATIS 1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16");
    EXPECT_EQ(down.lines[5], "GENDSE 0");
    // The pass phrase is never on the wire and never in a trace.
    EXPECT_EQ(relay->Upstream().find(kTestPassPhrase), std::string::npos);
    EXPECT_EQ(relay->Downstream().find(kTestPassPhrase), std::string::npos);

    for (const CString& trace : end->Traces())
        EXPECT_EQ(trace.ToUtf8().find(kTestPassPhrase), std::string::npos);

    // The server ends the connection: the link deletes itself and asks for a new one.
    std::shared_ptr<std::atomic<bool>> endGone = end->m_pGone;
    owned.release(); // from here on the link deletes itself
    serverThread.Invoke([&] { end->CloseFromAnyThread(); });
    ASSERT_TRUE(WaitFor([&] { return destroyed && owner.reconnects == 1; }));
    serverThread.Invoke([&] { listener.reset(); });
    EXPECT_TRUE(WaitFor([&] { return endGone->load(); }));
}

INSTANTIATE_TEST_SUITE_P(AllChoices, WireTest,
    testing::Values(Combination { false, false, false }, Combination { true, false, false },
        Combination { false, true, false }, Combination { true, true, false }, Combination { false, false, true },
        Combination { true, false, true }, Combination { false, true, true }, Combination { true, true, true }),
    Name);

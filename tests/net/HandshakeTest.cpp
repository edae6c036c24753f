// The handshake's pieces without a peer: time texts, the client's first line, the timeout and
// a late answer, heartbeats, time synchronisation and the clock fields; and the server half
// against a silent plain client on loopback.
#include "LinkConfig.h"
#include "LoopbackSupport.h"
#include "platform/sys/LocalTime.h"
#include "ScriptedTransport.h"
#include "store/TimeTools.h"
#include "TestCommandSocket.h"
#include "WireDecoder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The time zone of the process for one test.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) { SetProcessTimeZone(tz); }
    ~ScopedZone() { SetProcessTimeZone(nullptr); }
};

std::string Encrypted(const std::string& plain)
{
    CMD5::Digest key {};
    CMD5::Hash(kTestPassPhrase.data(), kTestPassPhrase.size(), key);
    CRC4 rc4(key.data(), key.size());
    std::string bytes = plain;
    rc4.Process(reinterpret_cast<BYTE*>(bytes.data()), bytes.size());
    return bytes;
}

struct ClientFixture {
    ScriptedTransport transport;
    std::unique_ptr<TestCommandSocket> socket;
    int pauses = 0;

    ClientFixture(bool defaultEncrypt)
    {
        socket = std::make_unique<TestCommandSocket>();
        socket->SetTransport(&transport);
        socket->SetPassPhrase(kTestPassPhrase);
        socket->SetHandshakePause([this](DWORD ms) {
            EXPECT_EQ(ms, 50u);
            ++pauses;
        });
        socket->FixEncoding(false);
        socket->SetFlags(defaultEncrypt, false);
    }
};

} // namespace

TEST(TimeText, FormatCarriesUtcAndTheLocalOffset)
{
    struct Case {
        const char* zone;
        const char* suffix;
    } cases[] = {
        { "UTC0", "+00:00" },
        { "XXX-1:30", "+01:30" },
        { "XXX5:30", "-05:30" },
        { "XXX0:30", "-00:30" },
    };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        std::string text = CAsyncSocketEx::FormatIsoTime().ToUtf8();
        EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2})")))
            << text;
        EXPECT_EQ(text.substr(19), c.suffix) << c.zone;
    }
}

TEST(TimeText, PeerTimeIsReadBack)
{
    ScopedZone zone("XXX5:30");
    TestCommandSocket socket;
    EXPECT_EQ(socket.GetPeerClockSpanStatus(), CAsyncSocketEx::SPAN_NULL);
    socket.ParsePeerTime(CAsyncSocketEx::FormatIsoTime());
    EXPECT_EQ(socket.GetPeerUTCOffset(), -330);
    EXPECT_LE(std::abs(socket.GetPeerClockDifference()), 2);
    EXPECT_EQ(socket.GetPeerClockSpanStatus(), CAsyncSocketEx::SPAN_VALID);
    EXPECT_NEAR(socket.GetPeerClockSpan(), 0.0, 3.0 / 86400);

    socket.ParsePeerTime(u"2020-01-01T00:00:00-00:30");
    EXPECT_EQ(socket.GetPeerUTCOffset(), -30);
    EXPECT_GT(socket.GetPeerClockDifference(), 0);
    socket.ParsePeerTime(u"2020-01-01T00:00:00+02:15");
    EXPECT_EQ(socket.GetPeerUTCOffset(), 135);

    // A time that cannot be converted: a peer time of 0 and an invalid span.
    for (const char16_t* bad : { u"2020-13-01T00:00:00+00:00", u"garbage", u"" }) {
        socket.ParsePeerTime(bad);
        EXPECT_EQ(socket.GetPeerClockSpanStatus(), CAsyncSocketEx::SPAN_INVALID) << CString(bad);
        EXPECT_EQ(socket.GetPeerClockDifference(), 2147483647) << CString(bad);
    }
}

TEST(Handshake, FirstLineIsEncryptedWhateverTheDefaults)
{
    ClientFixture f(false);
    f.socket->OnConnect(0);
    DecodedWire wire = DecodeWire(f.transport.Sent(), false, false, false, kTestPassPhrase);
    ASSERT_GE(wire.lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        wire.lines[0], std::regex(R"(CNPROP \d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2}( \S+)?)")))
        << wire.lines[0];
    EXPECT_NE(f.transport.Sent().substr(0, 6), "CNPROP");
    // No answer: 60 passes with a pause after each empty one, then the defaults come back.
    EXPECT_EQ(f.pauses, 60);
    EXPECT_EQ(f.socket->GetHandshakeState(), HS_FAILED);
    EXPECT_FALSE(f.socket->IsEncrypting());
}

TEST(Handshake, ALateAnswerStillCompletesTheHandshake)
{
    ClientFixture f(true);
    f.socket->OnConnect(0);
    ASSERT_EQ(f.socket->GetHandshakeState(), HS_FAILED);
    f.transport.ClearSent();
    // The server chose no encryption and compression.
    f.transport.Deliver(Encrypted("CNPROP 2024-01-02T03:04:05+01:00 0 1 DOM\\SRV\r"));
    f.socket->OnReceive(0);
    EXPECT_EQ(f.socket->GetHandshakeState(), HS_DONE);
    EXPECT_FALSE(f.socket->IsEncrypting());
    EXPECT_TRUE(f.socket->IsCompressing());
    EXPECT_EQ(f.socket->GetPeerIdentity(), CString(u"DOM\\SRV"));
    EXPECT_EQ(f.socket->GetPeerUTCOffset(), 60);
    // "CNPROP\r" already goes out compressed and not encrypted.
    bool ok = false;
    EXPECT_EQ(InflateAll(f.transport.Sent(), ok), "CNPROP\r");
    EXPECT_TRUE(ok);
}

TEST(Handshake, ShortAnswerIsIgnoredByTheClient)
{
    ClientFixture f(false);
    f.transport.Deliver(Encrypted("CNPROP 2024-01-02T03:04:05+01:00 1\r"));
    f.socket->OnConnect(0);
    EXPECT_EQ(f.socket->GetHandshakeState(), HS_FAILED);
}

TEST(Heartbeat, RequestsAreEchoedAndRepliesMeasured)
{
    struct Case {
        const char* line;
        const char* answer;
    } cases[] = {
        { "HEARTB 1 01234567890123456789\r", "HEARTB 0 01234567890123456789\r" },
        // The echo goes back escaped, as one parameter.
        { "HEARTB 1 a\x0c"
          "b\r",
            "HEARTB 0 a\x0c"
            "b\r" },
        { "HEARTB 0 0123456789012345678\r", "" },
        { "HEARTB 0 01234567890123456789\r", "" },
    };
    for (const Case& c : cases) {
        TestCommandSocket socket;
        ScriptedTransport transport;
        socket.SetTransport(&transport);
        socket.FixEncoding(false);
        transport.Deliver(c.line);
        socket.OnReceive(0);
        EXPECT_EQ(transport.Sent(), c.answer) << c.line;
        EXPECT_TRUE(socket.reports.empty()) << c.line;
    }
}

TEST(Heartbeat, OwnRequestComesBackAsAReply)
{
    struct Measuring : TestCommandSocket {
        std::vector<ULONGLONG> replies;
        void OnHeartbeatReply(ULONGLONG ms) override { replies.push_back(ms); }
    } socket;
    ScriptedTransport transport;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    socket.SendHeartbeat(CString(), true);
    std::string sent = transport.Sent();
    ASSERT_TRUE(std::regex_match(sent, std::regex("HEARTB 1 \\d{20}\r"))) << sent;
    transport.Deliver("HEARTB 0 " + sent.substr(9));
    socket.OnReceive(0);
    ASSERT_EQ(socket.replies.size(), 1u);
    EXPECT_LT(socket.replies[0], 5000u);
    // A 19-digit reply is ignored.
    transport.Deliver("HEARTB 0 " + sent.substr(10));
    socket.OnReceive(0);
    EXPECT_EQ(socket.replies.size(), 1u);
}

TEST(TimeSync, RequestIsAnsweredAndDataTakenOver)
{
    TestCommandSocket socket;
    ScriptedTransport transport;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    transport.Deliver("TTSYNC SRVDATA42\rTTSYNC\r");
    socket.OnReceive(0);
    EXPECT_EQ(CTimeTools::GetSyncData(), CString(u"SRVDATA42"));
    EXPECT_EQ(transport.Sent(), "TTSYNC SRVDATA42\r");

    transport.ClearSent();
    transport.Deliver("CURTIM 2024-01-02T03:04:05+00:45\rCURTIM\r");
    socket.OnReceive(0);
    EXPECT_EQ(socket.GetPeerUTCOffset(), 45);
    ASSERT_EQ(socket.reports.size(), 1u);
    EXPECT_EQ(socket.reports[0], CString(u"count:CURTIM|1|0"));
}

TEST(Compression, LargeBlocksAreNeverCut)
{
    // Random bytes do not compress: the deflate output is larger than the block.
    TestCommandSocket socket;
    ScriptedTransport transport;
    socket.SetTransport(&transport);
    socket.SetFlags(false, true);
    std::string block(300000, '\0');
    uint32_t seed = 12345;
    for (char& ch : block) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 24);
    }
    socket.SendRaw(reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size()));
    socket.SendRaw(reinterpret_cast<const BYTE*>("tail"), 4);
    bool ok = false;
    EXPECT_EQ(InflateAll(transport.Sent(), ok), block + "tail");
    EXPECT_TRUE(ok);
}

TEST(Compression, ReceivedStreamGrowsTheBuffersAndKeepsLineOrder)
{
    // A compressed burst that inflates to far more than the buffers hold at first.
    std::string plain;
    for (int n = 0; n < 3000; ++n)
        plain += "ECHO " + std::to_string(n) + " " + std::string(40, 'x') + "\r";
    std::string packed = DeflateAll(plain);

    TestCommandSocket socket;
    ScriptedTransport transport;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    socket.SetFlags(false, true);
    // In two pieces, the first ending inside a deflate block.
    transport.Deliver(packed.substr(0, 700));
    transport.Deliver(packed.substr(700));
    // Lines beyond a receive event's share wait for the next events.
    for (int n = 0; n < 1000 && (!transport.Drained() || socket.calls.size() < 3000); ++n)
        socket.OnReceive(0);
    ASSERT_EQ(socket.calls.size(), 3000u);
    EXPECT_EQ(socket.calls[2999].parameters[0], CString(u"2999"));
    EXPECT_EQ(socket.GetBytesReceived(false), static_cast<DWORD>(plain.size()));
    EXPECT_EQ(socket.GetBytesReceived(true), static_cast<DWORD>(packed.size()));
}

// Once the handshake is done, the connection's properties stay: a later CNPROP that would switch
// encryption off is traced and ignored, and the lines after it are still read and answered.
TEST(Handshake, ACnpropAfterTheHandshakeIsIgnored)
{
    ClientFixture f(false);
    CMD5::Digest key {};
    CMD5::Hash(kTestPassPhrase.data(), kTestPassPhrase.size(), key);
    CRC4 server(key.data(), key.size());
    auto encrypted = [&](std::string bytes) {
        server.Process(reinterpret_cast<BYTE*>(bytes.data()), bytes.size());
        return bytes;
    };
    f.transport.Deliver(encrypted("CNPROP 2024-01-02T03:04:05+01:00 1 0\r"));
    f.socket->OnConnect(0);
    ASSERT_EQ(f.socket->GetHandshakeState(), HS_DONE);
    ASSERT_TRUE(f.socket->IsEncrypting());

    f.transport.Deliver(encrypted("CNPROP 2024-01-02T03:04:05+01:00 0 1 EVIL\\PEER\rHEARTB 1 01234567890123456789\r"));
    f.socket->OnReceive(0);
    EXPECT_EQ(f.socket->GetHandshakeState(), HS_DONE);
    EXPECT_TRUE(f.socket->IsEncrypting());
    EXPECT_FALSE(f.socket->IsCompressing());
    EXPECT_EQ(f.socket->GetPeerIdentity(), CString());
    ASSERT_FALSE(f.socket->traces.empty());
    EXPECT_EQ(f.socket->traces.back(),
        CString(u"ERROR - COMMAND CNPROP IGNORED AFTER THE HANDSHAKE (Parameters: 2024-01-02T03:04:05+01:00 0 1 "
                u"EVIL\\PEER)."));
    DecodedWire wire = DecodeWire(f.transport.Sent(), false, true, false, kTestPassPhrase);
    ASSERT_EQ(wire.lines.size(), 3u);
    EXPECT_EQ(wire.lines[1], "CNPROP");
    EXPECT_EQ(wire.lines[2], "HEARTB 0 01234567890123456789");
}

namespace {

// Runs the server half of the handshake for every connection, into a command socket that starts
// with the given flags; the handshake's pauses are counted instead of slept.
class HandshakeListener : public LoopbackListener<CAsyncSocketEx> {
public:
    HandshakeListener(bool encrypt, bool compress)
        : LoopbackListener<CAsyncSocketEx>(false, false)
        , m_bStartEncrypt(encrypt)
        , m_bStartCompress(compress)
    {
        m_bAutoDelete = false;
    }
    void OnAccept(int) override
    {
        m_pServer = new TestCommandSocket(&m_bDestroyed);
        m_pServer->SetPassPhrase(kTestPassPhrase);
        m_pServer->FixEncoding(false);
        m_pServer->SetFlags(m_bStartEncrypt, m_bStartCompress);
        m_pServer->SetHandshakePause([this](DWORD) { ++m_nPauses; });
        m_bAccepted = Accept(*m_pServer) != FALSE;
    }

    bool m_bStartEncrypt;
    bool m_bStartCompress;
    TestCommandSocket* m_pServer = nullptr;
    bool m_bAccepted = false;
    bool m_bDestroyed = false;
    int m_nPauses = 0;
};

} // namespace

// A client without the handshake says nothing until it is spoken to: the server gives up, goes
// back to the flags the connection started with, and reads the client's plain lines.
TEST(Handshake, TheServerBackToItsFlagsAfterASilentPlainClientReadsItsNextLine)
{
    struct Case {
        bool encrypt;
        bool compress;
    };
    for (const Case c : { Case { false, false }, Case { false, true } }) {
        SCOPED_TRACE(std::string("start with compression ") + (c.compress ? "on" : "off"));
        HandshakeListener listener(c.encrypt, c.compress);
        ASSERT_TRUE(listener.Open());
        RecordingSocket client;
        ASSERT_TRUE(client.Create());
        client.Connect(u"127.0.0.1", listener.Port());
        ASSERT_TRUE(WaitFor([&] { return listener.m_pServer && client.Count("connect 0") == 1; }));
        TestCommandSocket& server = *listener.m_pServer;
        EXPECT_TRUE(listener.m_bAccepted);
        EXPECT_EQ(server.GetHandshakeState(), HS_FAILED);
        EXPECT_EQ(listener.m_nPauses, 20);
        EXPECT_EQ(server.IsEncrypting(), c.encrypt);
        EXPECT_EQ(server.IsCompressing(), c.compress);

        const std::string line = "ECHO plain line\r";
        const std::string bytes = c.compress ? DeflateAll(line) : line;
        ASSERT_EQ(client.Send(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
        ASSERT_TRUE(WaitFor([&] { return !server.calls.empty(); }, 5000));
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_EQ(server.calls[0].word, CString(u"array"));
        EXPECT_EQ(server.calls[0].parameters, (std::vector<CString> { u"plain", u"line" }));
        EXPECT_TRUE(server.reports.empty());
        client.Close();
        ASSERT_TRUE(WaitFor([&] { return listener.m_bDestroyed; }));
    }
}

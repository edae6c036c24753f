// A peer that sends more than the link can handle at once, or never reads what the link sends:
// the send queue stays within its limit and the connection then counts as lost; the lines of one
// receive event are bounded and the rest follows from the event loop, in order; a payload length
// and the compressed input cannot make the link allocate past their bounds. And the whole of it
// over loopback: a server that floods heartbeat requests in one compressed block and never reads.
#include "LinkConfig.h"
#include "LoopbackSupport.h"
#include "ScriptedTransport.h"
#include "TestCommandSocket.h"
#include "TestLink.h"
#include "tests/support/net/NQTestServer.h"
#include "WireDecoder.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

bool HasTrace(const std::vector<CString>& traces, const char16_t* text)
{
    return std::find(traces.begin(), traces.end(), CString(text)) != traces.end();
}

std::vector<CString> Parameters(const TestCommandSocket& socket)
{
    std::vector<CString> first;
    for (const TestCommandSocket::Call& call : socket.calls)
        first.push_back(call.parameters.empty() ? CString() : call.parameters[0]);
    return first;
}

std::vector<CString> Numbers(int from, int to)
{
    std::vector<CString> numbers;
    for (int n = from; n < to; ++n)
        numbers.push_back(CString::FromUtf8(std::to_string(n)));
    return numbers;
}

std::string EchoLines(int from, int to)
{
    std::string lines;
    for (int n = from; n < to; ++n)
        lines += "ECHO " + std::to_string(n) + "\r";
    return lines;
}

} // namespace

// The queue takes what the peer does not take at once up to its limit; one block more and the
// connection is lost as a broken one is: the queue is freed, nothing more goes out, the link
// deletes itself from the event loop and asks for a new one.
TEST(SendQueue, APeerThatReadsNothingEndsTheConnectionAtTheLimit)
{
    LinkConfig config = LinkConfig::WithPassPhrase();
    RecordingOwner owner;
    ScriptedTransport transport;
    bool destroyed = false;
    TestLink* link = new TestLink(false, &destroyed);
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    link->SetTransport(&transport);
    link->SetAuthorised(true);
    link->SetSendQueueLimit(100);
    transport.BlockSends(true);
    size_t peak = 0;
    // "RELDID n\r" is 9 bytes: eleven lines fit, the twelfth does not.
    for (int n = 0; n < 30; ++n) {
        link->SendDIDChanged(n % 10);
        peak = std::max(peak, link->GetSendQueueBytes());
        if (n == 10) {
            EXPECT_EQ(link->GetSendQueueBytes(), 99u);
            EXPECT_TRUE(link->IsAuthorised());
        }
    }
    EXPECT_LE(peak, 100u);
    EXPECT_EQ(link->GetSendQueueBytes(), 0u);
    EXPECT_FALSE(link->IsAuthorised());
    EXPECT_TRUE(HasTrace(link->traces, u"ERROR - MORE THAN 100 BYTES WAITING TO BE SENT; CONNECTION CLOSED."));
    transport.BlockSends(false);
    link->SendDIDChanged(1);
    link->OnSend(0);
    EXPECT_EQ(transport.Sent(), "");
    ASSERT_TRUE(WaitFor([&] { return destroyed && owner.reconnects == 1; }));
}

// Below the limit nothing is lost: partial sends and blocked ones queue, and everything goes out
// in order once the peer reads again.
TEST(SendQueue, BelowTheLimitEverythingGoesOutInOrder)
{
    TestCommandSocket socket;
    ScriptedTransport transport;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    socket.SetSendQueueLimit(100);
    std::string expected;
    // A part of the first block goes, then nothing.
    transport.SendQuota(4);
    for (int n = 0; n < 8; ++n) {
        socket.SendCommand(u"RELDID %ld\r", static_cast<LONG>(n));
        expected += "RELDID " + std::to_string(n) + "\r";
        if (n == 0)
            transport.BlockSends(true);
    }
    EXPECT_EQ(transport.Sent(), "RELD");
    EXPECT_EQ(socket.GetSendQueueBytes(), expected.size() - 4);
    // The peer reads again: a part, then the rest.
    transport.BlockSends(false);
    transport.SendQuota(3);
    socket.OnSend(0);
    EXPECT_EQ(socket.GetSendQueueBytes(), expected.size() - 7);
    socket.OnSend(0);
    EXPECT_EQ(socket.GetSendQueueBytes(), 0u);
    EXPECT_EQ(socket.GetSendQueueLength(), 0u);
    socket.SendCommand(u"RELDID %ld\r", static_cast<LONG>(8));
    expected += "RELDID 8\r";
    EXPECT_EQ(transport.Sent(), expected);
}

// One receive event dispatches a bounded number of lines; the rest follows from the event loop
// before anything newer, in order, and the loop's timers run in between.
TEST(ReceiveTurn, LinesBeyondATurnFollowFromTheEventLoopInOrder)
{
    struct Case {
        const char* name;
        bool compress;
    } cases[] = { { "plain", false }, { "compressed", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransport transport;
        TestCommandSocket socket;
        socket.SetTransport(&transport);
        socket.FixEncoding(false);
        socket.SetFlags(false, c.compress);
        socket.SetCommandsPerTurn(3);
        const std::string lines = EchoLines(0, 10);
        transport.Deliver(c.compress ? DeflateAll(lines) : lines);
        socket.OnReceive(0);
        EXPECT_EQ(Parameters(socket), Numbers(0, 3));
        // A receive event for newer input: the lines left over still go first.
        if (!c.compress)
            transport.Deliver(EchoLines(10, 12));
        socket.OnReceive(0);
        EXPECT_EQ(Parameters(socket), Numbers(0, 6));

        std::vector<size_t> seen;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { seen.push_back(socket.calls.size()); });
        ticker.start(0);
        const size_t total = c.compress ? 10 : 12;
        ASSERT_TRUE(WaitFor([&] { return socket.calls.size() == total && transport.Drained(); }));
        ticker.stop();
        EXPECT_EQ(Parameters(socket), Numbers(0, static_cast<int>(total)));
        EXPECT_TRUE(socket.reports.empty());
        EXPECT_EQ(socket.GetLineFill(), 0u);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](size_t n) { return n > 6 && n < total; }))
            << "no timer between two turns";
    }
}

// A payload that announces more than the bound ends the connection as undecodable input does,
// before a buffer is made for it; one within the bound arrives whole.
TEST(Payload, ALengthAboveTheBoundEndsTheConnectionBeforeAnyAllocation)
{
    const DWORD bound = CAsyncSocketEx::kMaxPayloadLength;
    struct Case {
        DWORD length;
        bool refused;
    } cases[] = { { bound + 1, true }, { 0xFFFFFFFFu, true }, { bound, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ScriptedTransport transport;
        bool destroyed = false;
        TestCommandSocket* socket = new TestCommandSocket(&destroyed);
        socket->SetTransport(&transport);
        socket->FixEncoding(false);
        const std::string payload = c.refused ? std::string("abc") : std::string(c.length, 'p');
        transport.Deliver("PAYLOAD " + std::to_string(c.length) + "\r" + payload + "ECHO after\r");
        for (int n = 0; n < 1000 && !transport.Drained(); ++n)
            socket->OnReceive(0);
        if (!c.refused) {
            ASSERT_EQ(socket->calls.size(), 2u);
            EXPECT_EQ(socket->calls[0].word, CString(u"payload"));
            EXPECT_EQ(socket->calls[0].parameters[0].GetLength(), static_cast<int>(c.length));
            EXPECT_EQ(socket->calls[1].parameters[0], CString(u"after"));
            delete socket;
            continue;
        }
        ASSERT_EQ(socket->GetPayloadCapacity(), 0u);
        CString trace;
        trace.Format(u"ERROR - PAYLOAD OF %lu BYTES REFUSED; CONNECTION CLOSED.", c.length);
        ASSERT_TRUE(HasTrace(socket->traces, trace.GetString()));
        EXPECT_TRUE(socket->calls.empty());
        ASSERT_TRUE(WaitFor([&] { return destroyed; }));
    }
}

// What waits on the socket is the peer's to choose: a large compressed burst is read in blocks of
// a bounded size, and every line of it arrives.
TEST(CompressedInput, ALargeBurstIsReadInBoundedBlocks)
{
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> printable(0x21, 0x7E);
    std::string lines;
    const int count = 2000;
    for (int n = 0; n < count; ++n) {
        lines += "ECHO ";
        for (int k = 0; k < 200; ++k)
            lines += static_cast<char>(printable(random));
        lines += "\r";
    }
    const std::string packed = DeflateAll(lines);
    ASSERT_GT(packed.size(), 4 * size_t(CAsyncSocketEx::kMaxCompressedInput));

    ScriptedTransport transport;
    TestCommandSocket socket;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    socket.SetFlags(false, true);
    transport.Deliver(packed);
    DWORD peak = 0;
    for (int n = 0; n < 10000 && socket.calls.size() < size_t(count); ++n) {
        socket.OnReceive(0);
        peak = std::max(peak, socket.GetCompressedCapacity());
    }
    EXPECT_EQ(socket.calls.size(), size_t(count));
    EXPECT_TRUE(socket.reports.empty());
    EXPECT_LE(peak, CAsyncSocketEx::kMaxCompressedInput);
}

namespace {

// The link of the flood: counts the heartbeat requests it handles and the most its send queue
// held; its traces outlive it.
class FloodLink : public TestLink {
public:
    FloodLink(bool* destroyed, size_t* handled, size_t* peak, std::vector<CString>* traces)
        : TestLink(false, destroyed)
        , m_pHandled(handled)
        , m_pPeak(peak)
        , m_pTraces(traces)
    {
    }
    bool DispatchCommand(int& lineLength, const CString& word, const CString& parameters, bool& more) override
    {
        if (word == u"HEARTB")
            ++*m_pHandled;
        return TestLink::DispatchCommand(lineLength, word, parameters, more);
    }
    void SendRaw(const BYTE* data, int length) override
    {
        TestLink::SendRaw(data, length);
        *m_pPeak = std::max(*m_pPeak, GetSendQueueBytes());
    }

protected:
    void OnTrace(bool input, const CString& text) override { m_pTraces->push_back(text); }

private:
    size_t* m_pHandled;
    size_t* m_pPeak;
    std::vector<CString>* m_pTraces;
};

// The application as the link sees it: after a lost connection it connects a new link.
class ReconnectingOwner : public RecordingOwner {
public:
    explicit ReconnectingOwner(unsigned port)
        : m_nPort(port)
    {
    }
    ~ReconnectingOwner() override { delete next; }
    void ReconnectOrTerminate() override
    {
        RecordingOwner::ReconnectOrTerminate();
        next = new TestLink;
        next->SetHandshakePause([this](DWORD) { WaitReadable(next->m_hSocket, 1000); });
        if (next->CreateSocket(0, SOCK_STREAM, 63, nullptr))
            next->Connect(u"127.0.0.1", m_nPort);
    }

    TestLink* next = nullptr;

private:
    unsigned m_nPort;
};

} // namespace

// A server that knows the pass phrase floods heartbeat requests in one compressed block and
// never reads the answers: the link's queue never passes its limit, the event loop's timers run
// while the flood is handled, the connection is dropped and a new link is accepted.
TEST(Flood, AServerThatFloodsAndNeverReadsLosesTheLinkAndItComesBack)
{
    const size_t limit = 16384;
    const size_t requests = 50000;
    LinkConfig config = LinkConfig::WithPassPhrase();
    testsupport::NQTestServer server;
    server.SetPump([] { CEventLoop::ProcessEvents(); });
    // Small network buffers at both ends, so that the link's own queue soon has to take the rest.
    server.SetReceiveBufferSize(4096);
    ASSERT_TRUE(server.Start(kTestPassPhrase, true, true));
    ReconnectingOwner owner(server.Port());

    bool destroyed = false;
    size_t handled = 0;
    size_t peak = 0;
    std::vector<CString> traces;
    FloodLink* link = new FloodLink(&destroyed, &handled, &peak, &traces);
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    ASSERT_TRUE(testsupport::SetSocketSendBuffer(link->m_hSocket, 4096));
    link->SetSendQueueLimit(limit);
    link->SetCommandsPerTurn(200);
    link->SetHandshakePause([link](DWORD) { WaitReadable(link->m_hSocket, 1000); });
    link->Connect(u"127.0.0.1", server.Port());
    ASSERT_TRUE(server.WaitFor([&] { return link->IsAuthorised(); }));

    std::vector<size_t> seen;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { seen.push_back(handled); });
    ticker.start(0);
    server.StopReading();
    ASSERT_TRUE(server.SendRepeated("HEARTB 1 01234567890123456789", requests));
    ASSERT_TRUE(WaitFor([&] { return destroyed && owner.reconnects == 1; }));
    ticker.stop();

    EXPECT_LE(peak, limit);
    EXPECT_GT(peak, 0u);
    EXPECT_GT(handled, 0u);
    EXPECT_LT(handled, requests);
    EXPECT_TRUE(HasTrace(traces, u"ERROR - MORE THAN 16384 BYTES WAITING TO BE SENT; CONNECTION CLOSED."));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](size_t n) { return n > 0 && n < handled; }))
        << "no timer between two parts of the flood";

    // The new link is accepted as a new connection with a handshake of its own.
    ASSERT_TRUE(server.WaitFor([&] { return owner.next && owner.next->IsAuthorised(); }));
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_TRUE(server.WaitForHandshake(2));
}

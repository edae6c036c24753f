// The socket over real loopback connections: connect results, the send and close events, and
// a command socket that deletes itself when its peer closes.
#include "CommandPair.h"
#include "LoopbackSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Socket, FailedConnectGivesOnConnectAndANewAttemptWorks)
{
    // The probe only finds a free port; once it is closed, nothing listens there.
    Listener probe;
    ASSERT_TRUE(probe.Open());
    UINT port = probe.Port();
    probe.Close(); // nothing listens there now

    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    // A pending connect reports WSAEWOULDBLOCK and the refusal arrives as an event; otherwise the
    // refusal must already be the error.
    BOOL started = client.Connect(u"127.0.0.1", port);
    if (!started && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
        ASSERT_TRUE(WaitFor([&] { return !client.events.empty(); }));
    else
        ASSERT_EQ(CAsyncSocket::GetLastError(), WSAECONNREFUSED);
    // A short pump to catch any extra event.
    CEventLoop::RunUntil([] { return false; }, 30);
    // Empty when the refusal came at once, with no event.
    if (!client.events.empty()) {
        EXPECT_EQ(client.events, std::vector<std::string>({ "connect 10061" }));
    }

    // Same socket object, a fresh handle: the second attempt succeeds.
    Listener listener;
    // Listening on the same port now, so the same client's next Connect must succeed on a fresh
    // handle.
    ASSERT_TRUE(listener.Create(port, SOCK_STREAM, 63, u"127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    RecordingSocket accepted;
    listener.accept = [&](Listener& l) { l.Accept(accepted); };
    client.events.clear();
    client.Connect(u"127.0.0.1", port);
    // A successful connect gives "connect 0", then one send event for the now writable socket.
    ASSERT_TRUE(WaitFor([&] { return client.Count("send") == 1 && accepted.m_hSocket != INVALID_SOCKET; }));
    EXPECT_EQ(client.events, std::vector<std::string>({ "connect 0", "send" }));
    EXPECT_EQ(client.Count("close 0") + client.Count("close 10054"), 0);
}

TEST(Socket, ConnectWhileConnectingOrConnected)
{
    Listener listener;
    ASSERT_TRUE(listener.Open());
    RecordingSocket accepted;
    listener.accept = [&](Listener& l) { l.Accept(accepted); };
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    BOOL first = client.Connect(u"127.0.0.1", listener.Port());
    // The pending-connect checks run only when the connect did not finish at once; a second
    // attempt during it fails with WSAEALREADY.
    if (!first) {
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
        EXPECT_FALSE(client.Connect(u"127.0.0.1", listener.Port()));
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEALREADY);
    }
    ASSERT_TRUE(WaitFor([&] { return client.Count("connect 0") == 1; }));
    // Once connected, a further Connect is refused.
    EXPECT_FALSE(client.Connect(u"127.0.0.1", listener.Port()));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEISCONN);
    // Keep-alive takes effect on a connected socket, with the idle and interval values the link
    // uses.
    EXPECT_TRUE(client.SetKeepAlive(true, 60000, 1000));
}

TEST(Socket, UnknownHostFailsAtOnce)
{
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    // Names under .invalid never resolve, so the failure comes from Connect itself and not from a
    // later event.
    EXPECT_FALSE(client.Connect(u"no-such-host.invalid", 904));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAHOST_NOT_FOUND);
}

// The numbers are the other platform's; the texts are the system's (the tests run in an English
// or C locale).
TEST(Socket, ErrorNumbersHaveTheSystemsText)
{
    // Zero and an unknown number both give an empty text.
    const struct {
        int error;
        const char16_t* text;
    } cases[] = {
        { WSAECONNREFUSED, u"Connection refused" },
        { WSAEINVAL, u"Invalid argument" },
        { WSAETIMEDOUT, u"Connection timed out" },
        { WSAEHOSTUNREACH, u"No route to host" },
        { WSAHOST_NOT_FOUND, u"Name or service not known" },
        { 0, u"" },
        { 12345, u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAsyncSocket::GetErrorText(c.error), CString(c.text)) << c.error;
}

TEST(Socket, SendEventOnlyAfterASendWouldHaveBlocked)
{
    Listener listener;
    ASSERT_TRUE(listener.Open());
    RecordingSocket accepted;
    // The accepting end reads nothing at first, so the client's data piles up until its sends
    // would block.
    accepted.readOnReceive = false;
    listener.accept = [&](Listener& l) { l.Accept(accepted); };
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    client.Connect(u"127.0.0.1", listener.Port());
    ASSERT_TRUE(WaitFor([&] { return client.Count("send") == 1 && accepted.m_hSocket != INVALID_SOCKET; }));
    // Idle and writable: no more send events.
    CEventLoop::RunUntil([] { return false; }, 50);
    EXPECT_EQ(client.Count("send"), 1);

    // Fill the network until it refuses, then let the peer read: one more send event.
    std::string block(65536, 'x');
    size_t total = 0;
    // At most 10000 blocks of 64 KiB; the first refusal ends the loop, and total keeps the bytes
    // the socket took.
    for (int n = 0; n < 10000; ++n) {
        int sent = client.Send(block.data(), static_cast<int>(block.size()));
        if (sent == SOCKET_ERROR) {
            EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
            break;
        }
        total += static_cast<size_t>(sent);
    }
    // Filling the buffers alone gives no send event.
    EXPECT_EQ(client.Count("send"), 1);
    // Once the peer reads, room frees up: exactly one more send event must come, and every byte
    // sent must arrive.
    accepted.readOnReceive = true;
    ASSERT_TRUE(WaitFor([&] { return client.Count("send") == 2; }));
    ASSERT_TRUE(WaitFor([&] { return accepted.received.size() == total; }));
}

TEST(Socket, OrderlyCloseAndReset)
{
    Listener listener;
    ASSERT_TRUE(listener.Open());
    auto accepted = std::make_unique<RecordingSocket>();
    listener.accept = [&](Listener& l) { l.Accept(*accepted); };
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    client.Connect(u"127.0.0.1", listener.Port());
    ASSERT_TRUE(WaitFor([&] { return client.Count("connect 0") == 1 && accepted->m_hSocket != INVALID_SOCKET; }));
    client.Send("bye", 3);
    ASSERT_TRUE(WaitFor([&] { return accepted->received == "bye"; }));
    client.Close();
    ASSERT_TRUE(WaitFor([&] { return accepted->closeError == 0; }));
    // A further pump shows the close is reported only once.
    CEventLoop::RunUntil([] { return false; }, 30);
    EXPECT_EQ(accepted->Count("close 0"), 1);

    // Unread data at the closing end makes it reset the connection.
    RecordingSocket second;
    auto other = std::make_unique<RecordingSocket>();
    other->readOnReceive = false;
    listener.accept = [&](Listener& l) { l.Accept(*other); };
    ASSERT_TRUE(second.Create());
    second.Connect(u"127.0.0.1", listener.Port());
    ASSERT_TRUE(WaitFor([&] { return second.Count("connect 0") == 1 && other->m_hSocket != INVALID_SOCKET; }));
    second.Send("unread", 6);
    CEventLoop::RunUntil([] { return false; }, 30);
    // Destroying the socket closes its handle with "unread" still waiting in its buffer.
    other.reset();
    // closeError starts at -1, so any reported close ends the wait.
    ASSERT_TRUE(WaitFor([&] { return second.closeError >= 0; }));
    EXPECT_EQ(second.closeError, WSAECONNRESET);
}

TEST(CommandSocketLoopback, LinesArriveAndThePeerCloseDeletesTheSocket)
{
    CommandPair pair;
    ASSERT_TRUE(pair.Open());
    // The first send ends mid-line, so only "ECHO one" can be dispatched until the rest arrives.
    pair.client.Send("ECHO one\rECHO t", 15);
    ASSERT_TRUE(WaitFor([&] { return pair.server->calls.size() == 1; }));
    // The two sends join into "ECHO two", dispatched as the second call.
    pair.client.Send("wo\rECHO three\r", 14);
    ASSERT_TRUE(WaitFor([&] { return pair.server->calls.size() == 3; }));
    EXPECT_EQ(pair.server->calls[1].parameters[0], CString(u"two"));

    // And the other way: what the command socket sends arrives as sent.
    pair.server->SendCommand(u"RELDID %ld\r", static_cast<LONG>(17));
    ASSERT_TRUE(WaitFor([&] { return pair.client.received == "RELDID 17\r"; }));

    pair.client.Close();
    // The client's close makes the server-side command socket delete itself, which pair.destroyed
    // records.
    ASSERT_TRUE(WaitFor([&] { return pair.destroyed; }));
}

TEST(CommandSocketLoopback, CloseDuringADispatchDefersTheDeletion)
{
    CommandPair pair;
    ASSERT_TRUE(pair.Open());
    // Starts true, so the check below fails if the handler never ran.
    bool destroyedInside = true;
    pair.server->duringDispatch = [&] {
        // The peer closes while this handler runs a loop of its own.
        pair.client.Close();
        // The nested loop delivers the peer's close while the dispatch is still running; the
        // socket must not be deleted before the loop returns.
        CEventLoop::RunUntil([] { return false; }, 100);
        destroyedInside = pair.destroyed;
    };
    pair.client.Send("ECHO x\r", 7);
    ASSERT_TRUE(WaitFor([&] { return pair.destroyed; }));
    EXPECT_FALSE(destroyedInside);
}

// Real sockets on loopback for the tests: a listener that hands out accepted connections and a
// plain socket that records its events.
#pragma once

#include "platform/net/AsyncSocket.h"
#include "platform/net/EventLoop.h"

#include <poll.h>

#include <functional>
#include <string>
#include <vector>

// Records every event; reads what arrives into received.
class RecordingSocket : public CAsyncSocket {
public:
    std::vector<std::string> events;
    std::string received;
    bool readOnReceive = true;
    int closeError = -1;

    void OnConnect(int error) override { events.push_back("connect " + std::to_string(error)); }
    void OnSend(int error) override { events.push_back("send"); }
    void OnReceive(int error) override
    {
        if (!readOnReceive)
            return;
        char buffer[65536];
        int n = Receive(buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, static_cast<size_t>(n));
    }
    void OnClose(int error) override
    {
        events.push_back("close " + std::to_string(error));
        closeError = error;
    }
    int Count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
};

// A socket of the given class listening on a free loopback port, which Port() tells.
template <class Socket>
class LoopbackListener : public Socket {
public:
    using Socket::Socket;

    bool Open() { return this->Create(0, SOCK_STREAM, 63, u"127.0.0.1") && this->Listen(); }
    UINT Port() const
    {
        CString address;
        UINT port = 0;
        this->GetSockName(address, port);
        return port;
    }
};

// Listens on a free loopback port; every connection goes to accept(listener).
class Listener : public LoopbackListener<CAsyncSocket> {
public:
    std::function<void(Listener&)> accept;

    void OnAccept(int error) override
    {
        if (accept)
            accept(*this);
    }
};

// A handshake pause that lasts until the socket has something to read (or has been closed),
// however long the other end takes on a busy machine; at most timeoutMs.
inline void WaitReadable(SOCKET socket, int timeoutMs = 10000)
{
    if (socket == INVALID_SOCKET)
        return;
    pollfd entry { socket, POLLIN, 0 };
    ::poll(&entry, 1, timeoutMs);
}

inline bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 20000)
{
    return CEventLoop::RunUntil(done, timeoutMs);
}

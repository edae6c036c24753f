// A command socket accepted from a plain client over loopback; the test writes raw bytes into it
// and reads what the command socket recorded.
#pragma once

#include "LoopbackSupport.h"
#include "TestCommandSocket.h"

struct CommandPair {
    Listener listener;
    RecordingSocket client;
    TestCommandSocket* server = nullptr;
    bool destroyed = false;

    // The command socket is gone before the flag it sets when it goes: the client closes, and
    // the command socket deletes itself.
    ~CommandPair()
    {
        if (server && !destroyed) {
            client.Close();
            WaitFor([this] { return destroyed; });
        }
    }

    // Connected, with the command socket's text fixed to 8-bit (false) or UTF-16 (true).
    bool Open(bool unicode = false)
    {
        if (!listener.Open())
            return false;
        listener.accept = [this, unicode](Listener& l) {
            server = new TestCommandSocket(&destroyed);
            server->FixEncoding(unicode);
            l.CAsyncSocket::Accept(*server);
        };
        if (!client.Create())
            return false;
        client.Connect(u"127.0.0.1", listener.Port());
        return WaitFor([this] { return server && client.Count("connect 0") == 1; });
    }
    // Sends the bytes and waits until the command socket has received them all, so that the
    // next bytes arrive with a receive of their own.
    bool SendAndWait(const std::string& bytes)
    {
        const DWORD expected = server->GetBytesReceived(false) + static_cast<DWORD>(bytes.size());
        size_t sent = 0;
        for (int tries = 0; sent < bytes.size() && tries < 10000; ++tries) {
            int n = client.Send(bytes.data() + sent, static_cast<int>(bytes.size() - sent));
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
                CEventLoop::RunUntil([] { return false; }, 2); // the network is full: the peer reads
            else
                return false;
        }
        return WaitFor([&] { return server->GetBytesReceived(false) == expected; });
    }
};

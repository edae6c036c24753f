// A transport whose every receive and send result is scripted by the test: receives hand out
// the queued chunks (or errors) one call at a time; sends take what the next scripted quota
// allows and record the bytes taken.
#pragma once

#include "platform/net/AsyncSocket.h"
#include "platform/net/SocketTransport.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

class ScriptedTransport : public CSocketTransport {
public:
    // A receive that delivers these bytes.
    void Deliver(const std::string& bytes) { m_receives.push_back({ bytes, 0 }); }
    // A receive that fails with error (0: the peer closed).
    void Fail(int error) { m_receives.push_back({ std::string(), error }); }
    // The next send takes at most count bytes (0: would block); without a quota sends take all.
    void SendQuota(int count) { m_quotas.push_back(count); }
    // While on, every send would block: a peer that reads nothing.
    void BlockSends(bool on) { m_bBlocked = on; }

    int Send(const void* data, int length) override
    {
        int take = m_bBlocked ? 0 : length;
        if (!m_bBlocked && !m_quotas.empty()) {
            take = std::min(length, m_quotas.front());
            m_quotas.pop_front();
        }
        ++m_sendCalls;
        if (take <= 0) {
            CAsyncSocket::SetLastError(WSAEWOULDBLOCK);
            return SOCKET_ERROR;
        }
        m_sent.append(static_cast<const char*>(data), static_cast<size_t>(take));
        return take;
    }

    int Receive(void* data, int length) override
    {
        if (m_receives.empty()) {
            CAsyncSocket::SetLastError(WSAEWOULDBLOCK);
            return SOCKET_ERROR;
        }
        Chunk& chunk = m_receives.front();
        if (chunk.bytes.empty()) {
            int error = chunk.error;
            m_receives.pop_front();
            if (error == 0)
                return 0;
            CAsyncSocket::SetLastError(error);
            return SOCKET_ERROR;
        }
        int n = std::min<int>(length, static_cast<int>(chunk.bytes.size()));
        std::memcpy(data, chunk.bytes.data(), static_cast<size_t>(n));
        chunk.bytes.erase(0, static_cast<size_t>(n));
        if (chunk.bytes.empty())
            m_receives.pop_front();
        return n;
    }

    DWORD BytesWaiting() override
    {
        return m_receives.empty() ? 0 : static_cast<DWORD>(m_receives.front().bytes.size());
    }

    const std::string& Sent() const { return m_sent; }
    void ClearSent() { m_sent.clear(); }
    int SendCalls() const { return m_sendCalls; }
    bool Drained() const { return m_receives.empty(); }

private:
    struct Chunk {
        std::string bytes;
        int error;
    };
    std::deque<Chunk> m_receives;
    std::deque<int> m_quotas;
    std::string m_sent;
    int m_sendCalls = 0;
    bool m_bBlocked = false;
};

// The two ends of a link for the tests: a server end of the command socket (with the
// handshake's server half and a few server commands), a listener that accepts into it on a
// thread of its own, and a relay between client and server that records the wire bytes.
#pragma once

#include "LinkConfig.h"
#include "LoopbackSupport.h"
#include "net/AsyncSocketEx.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The server end: chooses encryption and compression, answers GSTART and GENDSE, records
// every line it receives.
class ServerEnd : public CAsyncSocketEx {
public:
    ServerEnd(bool encrypt, bool compress)
        : CAsyncSocketEx(false, false)
        , m_bChooseEncrypt(encrypt)
        , m_bChooseCompress(compress)
    {
        SetPassPhrase(kTestPassPhrase);
        // Waits for the client's next bytes, so that a loaded test machine does not lose the race.
        SetHandshakePause([this](DWORD) { WaitReadable(m_hSocket); });
    }
    ~ServerEnd() override { *m_pGone = true; }

    void GetConnectionProperties(bool& encrypt, bool& compress) override
    {
        encrypt = m_bChooseEncrypt;
        compress = m_bChooseCompress;
    }

    std::vector<CString> Lines()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    std::vector<CString> Traces()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_traces;
    }
    std::shared_ptr<std::atomic<bool>> m_pGone = std::make_shared<std::atomic<bool>>(false);
    CString m_strGstartAnswer = u"0";

protected:
    void InitCommands() override
    {
        CAsyncSocketEx::InitCommands();
        AddCommand(u"GSTART",
            new CSocketCommand(SocketHandler(&ServerEnd::OnGSTART), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"GENDSE",
            new CSocketCommand(SocketHandler(&ServerEnd::OnGENDSE), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"STATIS",
            new CSocketCommand(SocketHandler(&ServerEnd::OnSTATIS), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"RELDID",
            new CSocketCommand(SocketHandler(&ServerEnd::OnRELDID), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"RELEXT",
            new CSocketCommand(SocketHandler(&ServerEnd::OnRELEXT), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        AddCommand(
            u"BULK", new CSocketCommand(SocketHandler(&ServerEnd::OnBULK), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
    }
    void OnTrace(bool input, const CString& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_traces.push_back(text);
    }

private:
    void Record(const char16_t* word, const CString& text)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(text.IsEmpty() ? CString(word) : CString(word) + u" " + text);
    }
    void OnGSTART(const CString& text)
    {
        Record(u"GSTART", text);
        SendCommand(u"GSTART %s\r", m_strGstartAnswer);
    }
    void OnGENDSE(const CString& text) { Record(u"GENDSE", text); }
    void OnSTATIS(const CString& text) { Record(u"STATIS", text); }
    void OnRELDID(const CString& text) { Record(u"RELDID", text); }
    void OnRELEXT(const CString& text) { Record(u"RELEXT", text); }
    void OnBULK(const CString& text) { Record(u"BULK", text); }

    bool m_bChooseEncrypt;
    bool m_bChooseCompress;
    std::mutex m_lock;
    std::vector<CString> m_lines;
    std::vector<CString> m_traces;
};

// A listening command socket: runs the server half of the handshake for every connection.
class ServerListener : public LoopbackListener<CAsyncSocketEx> {
public:
    ServerListener(bool encrypt, bool compress)
        : LoopbackListener<CAsyncSocketEx>(false, false)
        , m_bEncrypt(encrypt)
        , m_bCompress(compress)
    {
        m_bAutoDelete = false;
    }
    void OnAccept(int error) override
    {
        // Known before the handshake runs: the client may be accepted before Accept returns.
        ServerEnd* end = new ServerEnd(m_bEncrypt, m_bCompress);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_ends.push_back(end);
        }
        if (!Accept(*end)) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_ends.pop_back();
        }
    }
    ServerEnd* First()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_ends.empty() ? nullptr : m_ends.front();
    }

private:
    bool m_bEncrypt;
    bool m_bCompress;
    std::mutex m_lock;
    std::vector<ServerEnd*> m_ends;
};

// Forwards bytes between one client and the server, keeping a copy of each direction.
class Relay {
public:
    explicit Relay(UINT serverPort)
        : m_nServerPort(serverPort)
    {
    }

    bool Open()
    {
        m_listener.accept = [this](Listener& l) {
            m_pClientSide = std::make_unique<Pipe>(*this, true);
            l.Accept(*m_pClientSide);
            m_pServerSide = std::make_unique<Pipe>(*this, false);
            m_pServerSide->m_bConnected = false;
            m_pServerSide->Create();
            m_pServerSide->Connect(u"127.0.0.1", m_nServerPort);
        };
        return m_listener.Open();
    }
    UINT Port() const { return m_listener.Port(); }
    // Bytes the client sent, and bytes the server sent.
    std::string Upstream()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_up;
    }
    std::string Downstream()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_down;
    }
    void CloseAll()
    {
        m_pClientSide.reset();
        m_pServerSide.reset();
        m_listener.Close();
    }

private:
    class Pipe : public CAsyncSocket {
    public:
        Pipe(Relay& relay, bool clientSide)
            : m_relay(relay)
            , m_bClientSide(clientSide)
        {
        }
        void OnConnect(int error) override
        {
            m_bConnected = error == 0;
            Flush();
        }
        void OnSend(int error) override { Flush(); }
        void OnReceive(int error) override
        {
            char buffer[65536];
            int n = Receive(buffer, sizeof buffer);
            if (n <= 0)
                return;
            std::string bytes(buffer, static_cast<size_t>(n));
            {
                std::lock_guard<std::mutex> lock(m_relay.m_lock);
                (m_bClientSide ? m_relay.m_up : m_relay.m_down) += bytes;
            }
            Pipe* other = m_bClientSide ? m_relay.m_pServerSide.get() : m_relay.m_pClientSide.get();
            if (other) {
                other->m_pending += bytes;
                other->Flush();
            }
        }
        void OnClose(int error) override
        {
            Pipe* other = m_bClientSide ? m_relay.m_pServerSide.get() : m_relay.m_pClientSide.get();
            if (other)
                other->Close();
        }
        void Flush()
        {
            if (!m_bConnected || m_pending.empty())
                return;
            int n = Send(m_pending.data(), static_cast<int>(m_pending.size()));
            if (n > 0)
                m_pending.erase(0, static_cast<size_t>(n));
        }
        bool m_bConnected = true;

    private:
        Relay& m_relay;
        bool m_bClientSide;
        std::string m_pending;
    };

    UINT m_nServerPort;
    Listener m_listener;
    std::unique_ptr<Pipe> m_pClientSide;
    std::unique_ptr<Pipe> m_pServerSide;
    std::mutex m_lock;
    std::string m_up;
    std::string m_down;
};

// Lines a second through a loopback pair of command sockets, for every choice of encryption and
// compression, beside a plain socket carrying the same bytes, in the same run. The server end
// runs on a thread of its own; the client sends as fast as the network takes the lines.
#include "net/AsyncSocketEx.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/EventLoop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kLines = 200000;

// A pass phrase made for this run only.
std::string RandomPassPhrase()
{
    std::random_device device;
    std::uniform_int_distribution<int> pick(0x21, 0x7E);
    std::string phrase;
    for (int n = 0; n < 32; ++n)
        phrase += static_cast<char>(pick(device));
    return phrase;
}

const std::string g_passPhrase = RandomPassPhrase();
std::atomic<int> g_received { 0 };

CString LineText(int n)
{
    CString text;
    text.Format(
        u"RELDID %ld 0123456789 abcdefghijklmnopqrstuvwxyz %ld\r", static_cast<LONG>(n), static_cast<LONG>(n * 7));
    return text;
}

class CountingEnd : public CAsyncSocketEx {
public:
    CountingEnd(bool encrypt, bool compress)
        : CAsyncSocketEx(false, false)
        , m_bE(encrypt)
        , m_bC(compress)
    {
        SetPassPhrase(g_passPhrase);
    }
    void GetConnectionProperties(bool& encrypt, bool& compress) override
    {
        encrypt = m_bE;
        compress = m_bC;
    }

protected:
    void InitCommands() override
    {
        CAsyncSocketEx::InitCommands();
        AddCommand(u"RELDID",
            new CSocketCommand(SocketHandler(&CountingEnd::OnLine), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
    }

private:
    void OnLine(CStringArray&) { ++g_received; }
    bool m_bE;
    bool m_bC;
};

class CountingListener : public CAsyncSocketEx {
public:
    CountingListener(bool encrypt, bool compress)
        : CAsyncSocketEx(false, false)
        , m_bE(encrypt)
        , m_bC(compress)
    {
        m_bAutoDelete = false;
    }
    void OnAccept(int) override { Accept(*new CountingEnd(m_bE, m_bC)); }
    UINT Port() const
    {
        CString a;
        UINT p = 0;
        GetSockName(a, p);
        return p;
    }

private:
    bool m_bE;
    bool m_bC;
};

class Client : public CAsyncSocketEx {
public:
    Client()
        : CAsyncSocketEx(false, false)
    {
        m_bDetectEncoding = false;
        m_bUnicode = false;
        m_wTerminatorSize = 1;
        m_bAutoDelete = false;
        SetPassPhrase(g_passPhrase);
    }
};

// The plain end: counts CRs.
class PlainEnd : public CAsyncSocket {
public:
    void OnReceive(int) override
    {
        char buffer[65536];
        int n = Receive(buffer, sizeof buffer);
        for (int k = 0; k < n; ++k)
            if (buffer[k] == '\r')
                ++g_received;
    }
};

class PlainListener : public CAsyncSocket {
public:
    std::unique_ptr<PlainEnd> end;
    void OnAccept(int) override
    {
        end = std::make_unique<PlainEnd>();
        Accept(*end);
    }
};

class PlainClient : public CAsyncSocket {
public:
    bool connected = false;
    std::string pending;
    void OnConnect(int error) override { connected = error == 0; }
    void OnSend(int) override { Flush(); }
    void SendLine(const std::string& bytes)
    {
        if (pending.empty()) {
            int n = Send(bytes.data(), static_cast<int>(bytes.size()));
            if (n == static_cast<int>(bytes.size()))
                return;
            pending.append(bytes, n > 0 ? static_cast<size_t>(n) : 0, std::string::npos);
            return;
        }
        pending += bytes;
        Flush();
    }
    void Flush()
    {
        while (!pending.empty()) {
            int n = Send(pending.data(), static_cast<int>(pending.size()));
            if (n <= 0)
                return;
            pending.erase(0, static_cast<size_t>(n));
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double RunCommandSocket(bool encrypt, bool compress)
{
    CEventLoopThread server;
    std::unique_ptr<CountingListener> listener;
    server.Invoke([&] {
        listener = std::make_unique<CountingListener>(encrypt, compress);
        listener->Create(0, SOCK_STREAM, 63, u"127.0.0.1");
        listener->Listen();
    });
    g_received = 0;
    Client client;
    client.CreateSocket(0, SOCK_STREAM, 63, nullptr);
    client.Connect(u"127.0.0.1", listener->Port());
    CEventLoop::RunUntil([&] { return client.GetHandshakeState() == HS_DONE; }, 10000);
    if (client.GetHandshakeState() != HS_DONE || client.IsEncrypting() != encrypt
        || client.IsCompressing() != compress) {
        std::printf("handshake failed\n");
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kLines; ++n) {
        client.SendText(LineText(n));
        if (n % 256 == 0)
            CEventLoop::ProcessEvents();
    }
    CEventLoop::RunUntil([&] { return g_received.load() >= kLines; }, 120000);
    double seconds = Seconds(start);
    server.Invoke([&] { listener.reset(); });
    return g_received.load() >= kLines ? seconds : 0;
}

double RunPlain()
{
    CEventLoopThread server;
    std::unique_ptr<PlainListener> listener;
    UINT port = 0;
    server.Invoke([&] {
        listener = std::make_unique<PlainListener>();
        listener->Create(0, SOCK_STREAM, 63, u"127.0.0.1");
        listener->Listen();
        CString a;
        listener->GetSockName(a, port);
    });
    g_received = 0;
    PlainClient client;
    client.Create();
    client.Connect(u"127.0.0.1", port);
    CEventLoop::RunUntil([&] { return client.connected; }, 10000);
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kLines; ++n) {
        client.SendLine(LineText(n).ToUtf8());
        if (n % 256 == 0)
            CEventLoop::ProcessEvents();
    }
    CEventLoop::RunUntil([&] { return g_received.load() >= kLines; }, 120000);
    double seconds = Seconds(start);
    server.Invoke([&] { listener.reset(); });
    return g_received.load() >= kLines ? seconds : 0;
}

} // namespace

int main()
{
    CEventLoop::Ensure();
    size_t bytes = 0;
    for (int n = 0; n < kLines; ++n)
        bytes += static_cast<size_t>(LineText(n).GetLength());
    std::printf("%d lines of about %zu bytes through loopback\n", kLines, bytes / kLines);
    double plain = RunPlain();
    std::printf("%-28s %10.0f lines/s %8.1f MB/s\n", "plain socket", kLines / plain, bytes / plain / 1e6);
    struct {
        const char* name;
        bool encrypt;
        bool compress;
    } runs[] = {
        { "command socket 0 0", false, false },
        { "command socket 1 0 (RC4)", true, false },
        { "command socket 0 1 (zlib)", false, true },
        { "command socket 1 1 (both)", true, true },
    };
    for (const auto& run : runs) {
        double seconds = RunCommandSocket(run.encrypt, run.compress);
        if (seconds <= 0) {
            std::printf("%-28s failed\n", run.name);
            continue;
        }
        std::printf("%-28s %10.0f lines/s %8.1f MB/s  %.2f x the plain socket's time\n", run.name, kLines / seconds,
            bytes / seconds / 1e6, seconds / plain);
    }
    return 0;
}

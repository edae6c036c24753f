// Lines a second through a loopback pair of command sockets, for every choice of encryption and
// compression, beside a plain socket carrying the same bytes, in the same run. The server end
// runs on a thread of its own; the client sends as fast as the network takes the lines.
// Then the cost of cutting a burst of one-character lines that has already arrived, for growing
// burst sizes, beside a plain scan that cuts the same bytes at their CRs (medians of several
// rounds, each round both sides; goal: at most 4 x the plain cut).
// Then a server that floods heartbeat requests in one compressed block and never reads the
// answers: the most the link's send queue held, the process's peak memory, and the longest time
// one receive event held the event loop, until the link drops the connection.
// Usage: bench_net [largest burst in MiB, default 16] [rounds, default 5] [--burst: bursts only]
//        [--flood [requests in millions, default 10]: the flood only]
#include "net/AsyncSocketEx.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/EventLoop.h"
#include "platform/net/SocketTransport.h"
#include "tests/support/net/NQTestServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

// A command socket in 8-bit text that its owner deletes.
class EightBitSocket : public CAsyncSocketEx {
public:
    EightBitSocket()
        : CAsyncSocketEx(false, false)
    {
        m_bDetectEncoding = false;
        m_bUnicode = false;
        m_wTerminatorSize = 1;
        m_bAutoDelete = false;
    }
};

// The client end, with this run's pass phrase.
class Client : public EightBitSocket {
public:
    Client() { SetPassPhrase(g_passPhrase); }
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

// Processor time: the bursts run on this thread alone, and a busy machine takes the processor
// away from it at times.
double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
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

// Hands out one buffer of bytes as fast as the socket asks for it.
class BurstTransport : public CSocketTransport {
public:
    explicit BurstTransport(const std::string& bytes)
        : m_bytes(bytes)
    {
    }
    int Send(const void*, int length) override { return length; }
    int Receive(void* data, int length) override
    {
        size_t n = std::min(static_cast<size_t>(length), m_bytes.size() - m_pos);
        if (n == 0) {
            CAsyncSocket::SetLastError(WSAEWOULDBLOCK);
            return SOCKET_ERROR;
        }
        std::memcpy(data, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<int>(n);
    }
    DWORD BytesWaiting() override { return static_cast<DWORD>(m_bytes.size() - m_pos); }
    bool Drained() const { return m_pos == m_bytes.size(); }

private:
    const std::string& m_bytes;
    size_t m_pos = 0;
};

// A command socket in 8-bit text with the one-character command "N".
class BurstEnd : public EightBitSocket {
public:
    BurstEnd()
    {
        std::lock_guard<std::recursive_mutex> lock(m_csCommands);
        InitCommands();
    }
    long long lines = 0;

protected:
    void InitCommands() override
    {
        CAsyncSocketEx::InitCommands();
        AddCommand(u"N", new CSocketCommand(SocketHandler(&BurstEnd::OnN), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
    }

private:
    void OnN(CStringArray&) { ++lines; }
};

constexpr double kBurstGoal = 4.0;

// Seconds to receive and dispatch every line of the burst.
__attribute__((noinline)) double RunBurst(const std::string& burst, long long& lines)
{
    BurstTransport transport(burst);
    BurstEnd end;
    end.SetTransport(&transport);
    double start = ProcessorSeconds();
    // A receive event takes its share of the lines; the next events take the rest.
    while (!transport.Drained() || end.GetLineFill() > 0)
        end.ReceiveAndDispatch(0);
    double seconds = ProcessorSeconds() - start;
    lines = end.lines;
    return seconds;
}

// The floor: find every CR and look at the word before it.
__attribute__((noinline)) double RunPlainCut(const std::string& burst, long long& lines)
{
    double start = ProcessorSeconds();
    lines = 0;
    const char* at = burst.data();
    const char* end = at + burst.size();
    while (const char* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(end - at)))) {
        lines += cr - at == 1 && *at == 'N';
        at = cr + 1;
    }
    return ProcessorSeconds() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void RunBursts(int largestMiB, int rounds)
{
    std::printf(
        "\nburst of one-character lines (\"N\\r\"), already received; processor time, medians of %d rounds\n", rounds);
    for (int mib = 1; mib <= largestMiB; mib *= 2) {
        std::string burst;
        burst.reserve(static_cast<size_t>(mib) << 20);
        while (burst.size() < (static_cast<size_t>(mib) << 20))
            burst += "N\r";
        std::vector<double> socketTimes, plainTimes;
        bool lost = false;
        long long lines = 0;
        for (int round = 0; round < rounds; ++round) {
            long long socketLines = 0;
            long long plainLines = 0;
            socketTimes.push_back(RunBurst(burst, socketLines));
            plainTimes.push_back(RunPlainCut(burst, plainLines));
            lost = lost || socketLines != plainLines;
            lines = plainLines;
        }
        double socket = Median(socketTimes);
        double plain = Median(plainTimes);
        double ratio = plain > 0 ? socket / plain : 0.0;
        std::printf("%3d MiB  command socket %8.4f s (%5.1f ns a line)  plain cut %8.4f s  %6.1f x  goal <= %.0f x "
                    "%s%s\n",
            mib, socket, socket * 1e9 / static_cast<double>(lines ? lines : 1), plain, ratio, kBurstGoal,
            ratio <= kBurstGoal ? "reached" : "NOT reached", lost ? "  LINES LOST" : "");
    }
}

// The process's peak resident memory (VmHWM) in MiB, or -1 when the system does not say.
double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        std::getline(status, key);
    }
    return -1;
}

// The client end of the flood: an 8-bit link that answers heartbeats, timing each receive event
// and watching its send queue.
class FloodClient : public Client {
public:
    void OnReceive(int error) override
    {
        auto start = std::chrono::steady_clock::now();
        CAsyncSocketEx::OnReceive(error);
        times.push_back(Seconds(start));
        ++events;
    }
    bool DispatchCommand(int& lineLength, const CString& word, const CString& parameters, bool& more) override
    {
        ++dispatched;
        return CAsyncSocketEx::DispatchCommand(lineLength, word, parameters, more);
    }
    void SendRaw(const BYTE* data, int length) override
    {
        CAsyncSocketEx::SendRaw(data, length);
        peakQueue = std::max(peakQueue, GetSendQueueBytes());
    }
    void OnClose(int error) override
    {
        closeError = error;
        closed = true;
        CAsyncSocketEx::OnClose(error);
    }

    std::vector<double> times;
    long long events = 0;
    long long dispatched = 0;
    size_t peakQueue = 0;
    bool closed = false;
    int closeError = -1;
};

void RunFlood(int millions)
{
    const size_t requests = static_cast<size_t>(millions) * 1000000;
    const std::string request = "HEARTB 1 01234567890123456789";
    std::printf("\nflood: %zu heartbeat requests in one compressed block (RC4 and zlib), never read; send "
                "queue limit %zu bytes, %d commands a receive event\n",
        requests, CAsyncSocketEx::kMaxSendQueueBytes, CAsyncSocketEx::kCommandsPerTurn);
    testsupport::NQTestServer server;
    if (!server.Start(g_passPhrase, true, true)) {
        std::printf("the server could not start\n");
        return;
    }
    FloodClient client;
    client.CreateSocket(0, SOCK_STREAM, 63, nullptr);
    client.Connect(u"127.0.0.1", server.Port());
    CEventLoop::RunUntil([&] { return client.GetHandshakeState() == HS_DONE && server.IsHandshakeDone(); }, 10000);
    if (client.GetHandshakeState() != HS_DONE || !client.IsCompressing()) {
        std::printf("handshake failed\n");
        return;
    }
    // What the handshake itself took is not the flood's.
    CEventLoop::RunUntil([] { return false; }, 50);
    client.times.clear();
    client.events = 0;
    client.dispatched = 0;
    double peakBefore = PeakResidentMiB();
    server.StopReading();
    auto start = std::chrono::steady_clock::now();
    // The server writes from a thread of its own: the network takes the block only as fast as
    // this thread reads it.
    std::thread flooder([&] { server.SendRepeated(request, requests); });
    // A flood small enough to be answered in full never fills the send queue: it ends with its
    // last request.
    const auto requestCount = static_cast<long long>(requests);
    CEventLoop::RunUntil([&] { return client.closed || client.dispatched >= requestCount; }, 600000);
    double seconds = Seconds(start);
    flooder.join();
    double peakAfter = PeakResidentMiB();
    if (client.closed)
        std::printf("connection dropped after %.2f s (error %d): %lld requests answered in %lld receive events\n",
            seconds, client.closeError, client.dispatched, client.events);
    else
        std::printf("connection kept: %lld requests answered in %.2f s in %lld receive events\n", client.dispatched,
            seconds, client.events);
    std::printf("send queue at most %zu bytes (%.2f MiB)\n", client.peakQueue, client.peakQueue / 1048576.0);
    std::printf("peak resident memory %.1f MiB before the flood, %.1f MiB after\n", peakBefore, peakAfter);
    std::vector<double> times = client.times;
    std::sort(times.begin(), times.end());
    if (!times.empty())
        std::printf("receive events: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
            times[times.size() / 2] * 1000.0, times[times.size() * 99 / 100] * 1000.0, times.back() * 1000.0);
    server.Stop();
}

} // namespace

int main(int argc, char** argv)
{
    CEventLoop::Ensure();
    std::vector<int> numbers;
    bool burstsOnly = false;
    int floodMillions = 0;
    for (int n = 1; n < argc; ++n) {
        if (std::strcmp(argv[n], "--burst") == 0)
            burstsOnly = true;
        else if (std::strcmp(argv[n], "--flood") == 0)
            floodMillions = n + 1 < argc && std::atoi(argv[n + 1]) > 0 ? std::atoi(argv[++n]) : 10;
        else
            numbers.push_back(std::atoi(argv[n]));
    }
    if (floodMillions > 0) {
        RunFlood(floodMillions);
        return 0;
    }
    int largestMiB = numbers.size() > 0 ? std::max(1, numbers[0]) : 16;
    int rounds = numbers.size() > 1 ? std::max(1, numbers[1]) : 5;
    if (burstsOnly) {
        RunBursts(largestMiB, rounds);
        return 0;
    }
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
    RunBursts(largestMiB, rounds);
    RunFlood(10);
    return 0;
}

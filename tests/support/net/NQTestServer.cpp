/*
 * Runs a loopback test server on a thread of its own: Launch stores the listening socket and a
 * non-blocking wake pipe, and Run polls the pipe, the listener and the current client. Accept
 * replaces any earlier client with a fresh Connection whose two RC4 states are keyed by the MD5
 * digest of the pass phrase. ReadFromClient hands received bytes to Feed, which decrypts and
 * inflates them; TakeLines cuts them at CR and records each line, and OnLine answers it. All state
 * is shared under m_lock, and a caller on another thread uses Wake so that Run's poll notices the
 * change. A reply passes through SendLocked, EncodeLocked, DeflateLocked and WriteLocked in that
 * order, so compression always comes before encryption.
 */
#include "tests/support/net/NQTestServer.h"

#include "platform/base/String.h"
#include "platform/crypt/MD5.h"
#include "platform/crypt/RC4.h"

#include <zlib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// One client connection: its keys, streams, flags and the text not yet cut into lines.
struct NQTestServer::Connection {
    // The accepted socket, non-blocking; the destructor closes it when it is not -1.
    int fd = -1;
    // Two cipher states with the same key, one per direction, because each advances its own
    // keystream position as bytes pass.
    std::unique_ptr<CRC4> in;
    std::unique_ptr<CRC4> out;
    // One zlib stream per direction lasts the whole connection; lines are only sync-flushed, never
    // finished, so later data may refer back to earlier data.
    z_stream inflater {};
    z_stream deflater {};
    // True only when both streams were set up, and only then does the destructor end them.
    bool zReady = false;
    // The handshake runs encrypted and uncompressed; the answer to the client's first CNPROP
    // switches both directions to the chosen flags.
    bool encrypt = true;
    bool compress = false;
    bool switched = false;
    // Set once two bytes have arrived and TakeLines has chosen the text encoding from them.
    bool detected = false;
    bool unicode = false;
    // Set by the client's bare CNPROP after the switch; WaitForHandshake reads it.
    bool handshakeDone = false;
    // Cleared by StopReading; Run then leaves this socket out of its poll set.
    bool reading = true;
    // Decoded bytes not yet ended by a CR, kept between reads.
    std::string text;

    ~Connection()
    {
        if (zReady) {
            inflateEnd(&inflater);
            deflateEnd(&deflater);
        }
        if (fd >= 0)
            close(fd);
    }
};

namespace {

    // Current UTC time as "YYYY-MM-DDThh:mm:ss+00:00", sent in the answer to the client's CNPROP.
    std::string TimeText()
    {
        std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        // Room for any value the fields could hold, so that nothing is ever cut.
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", utc.tm_year + 1900, utc.tm_mon + 1,
            utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        return buffer;
    }

    // Compact UTC time, "YYYYMMDDThhmmssZ", used as TTSYNC data while SetSyncData has not been
    // called.
    std::string SyncText()
    {
        std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
            utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        return buffer;
    }

    // Cuts at every single space and keeps empty fields, because the loop runs while start <=
    // size: "a b" gives "a" and "b", "a  b" gives "a", "" and "b", and "a " gives "a" and "".
    std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size()) {
            size_t space = text.find(' ', start);
            if (space == std::string::npos)
                space = text.size();
            parts.push_back(text.substr(start, space - start));
            start = space + 1;
        }
        return parts;
    }

    // Sends every byte on a non-blocking socket: on EAGAIN or EINTR it waits up to 100 ms for room
    // and tries again, and any other error or a zero return gives false. MSG_NOSIGNAL keeps a
    // closed peer from raising SIGPIPE.
    bool WriteAll(int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p { fd, POLLOUT, 0 };
                poll(&p, 1, 100);
            } else {
                return false;
            }
        }
        return true;
    }

} // namespace

bool SetSocketSendBuffer(int fd, int bytes)
{
    return setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) == 0;
}

NQTestServer::NQTestServer() = default;

NQTestServer::~NQTestServer()
{
    Stop();
}

namespace {

    // A listening socket on 127.0.0.1 and port (0: any); -1 when the port cannot be had.
    int ListenOn(unsigned port)
    {
        // SOCK_CLOEXEC keeps a program started with exec from holding the port.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        int on = 1;
        // SO_REUSEADDR lets StartOnPort bind a port again while connections from the last run
        // still linger.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Any failure closes the socket, so a caller only ever gets back a listening fd or -1.
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

} // namespace

bool NQTestServer::Start(const std::string& passPhrase, bool encrypt, bool compress)
{
    // Port 0 lets the system choose; Launch reads the real port back.
    return StartOnPort(passPhrase, encrypt, compress, 0);
}

bool NQTestServer::StartOnPort(const std::string& passPhrase, bool encrypt, bool compress, unsigned port)
{
    int fd = ListenOn(port);
    return fd >= 0 && Launch(fd, passPhrase, encrypt, compress);
}

bool NQTestServer::StartBelow(const std::string& passPhrase, bool encrypt, bool compress, unsigned highest)
{
    const unsigned lowest = 10000;
    if (highest < lowest)
        return false;
    // Start somewhere different in each process, so that parallel tests rarely meet.
    unsigned span = highest - lowest + 1;
    // For example, highest 10999 gives span 1000, and the start is (pid * 7919 + time) % 1000. The
    // loop then wraps through the range and tries at most 2000 ports, so with highest 20000 (span
    // 10001) only 2000 of them are tried.
    unsigned first = static_cast<unsigned>(getpid() * 7919u + std::time(nullptr)) % span;
    for (unsigned i = 0; i < span && i < 2000; ++i) {
        int fd = ListenOn(lowest + (first + i) % span);
        if (fd >= 0)
            return Launch(fd, passPhrase, encrypt, compress);
    }
    return false;
}

// Owns listenFd from here on and closes it on every failure, so a caller never closes it. A thread
// that is still joinable means the server already runs, and that is how Start reports that case.
bool NQTestServer::Launch(int listenFd, const std::string& passPhrase, bool encrypt, bool compress)
{
    std::lock_guard<std::mutex> hold(m_lock);
    sockaddr_in address {};
    socklen_t length = sizeof address;
    int pipeFds[2];
    if (m_thread.joinable() || getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(listenFd);
        return false;
    }
    // Set on the listener because the sockets accept returns take over its receive buffer size.
    if (m_nReceiveBuffer > 0)
        setsockopt(listenFd, SOL_SOCKET, SO_RCVBUF, &m_nReceiveBuffer, sizeof m_nReceiveBuffer);
    m_listenFd = listenFd;
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];
    // getsockname gives the port the system picked when 0 was asked for.
    m_nPort = ntohs(address.sin_port);
    m_strPassPhrase = passPhrase;
    m_bEncrypt = encrypt;
    m_bCompress = compress;
    m_bStop = false;
    // Started last, after every field it reads has been set under the lock.
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The join runs outside the lock because Run takes m_lock on every loop. Wake cuts Run's poll
// short so that it sees m_bStop at the top of its next loop.
void NQTestServer::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_thread.joinable())
            return;
        m_bStop = true;
    }
    Wake();
    m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    CloseLocked();
    // Clearing the flag and the notify_all below also release a DropConnection caller that is
    // still waiting.
    m_bDropRequested = false;
    close(m_listenFd);
    close(m_wakeRead);
    close(m_wakeWrite);
    m_listenFd = m_wakeRead = m_wakeWrite = -1;
    m_changed.notify_all();
}

void NQTestServer::SetGstartReply(const std::string& line)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_strGstartReply = line;
}

void NQTestServer::SetGendseReply(const std::string& line)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_strGendseReply = line;
}

void NQTestServer::SetSyncData(const std::string& data)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // From here on the generated time is never used, not even for an empty string, which then
    // means no TTSYNC at all.
    m_bOwnSyncData = false;
    m_strSyncData = data;
}

bool NQTestServer::Send(const std::string& line)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return SendLocked(line);
}

bool NQTestServer::SendRepeated(const std::string& line, size_t count)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pConnection)
        return false;
    const std::string one = EncodeLocked(line);
    // About 64 KiB of whole lines a piece.
    const size_t perPiece = std::max<size_t>(1, 65536 / std::max<size_t>(1, one.size()));
    std::string piece;
    // The piece is built once; each round sends a prefix of it, which is always a whole number of
    // lines.
    for (size_t n = 0; n < perPiece && n < count; ++n)
        piece += one;
    size_t left = count;
    // A failed write resets m_pConnection, and that ends this loop.
    while (left > 0 && m_pConnection) {
        size_t lines = std::min(left, perPiece);
        left -= lines;
        std::string bytes = piece.substr(0, lines * one.size());
        if (m_pConnection->compress) {
            std::string packed;
            // Every piece but the last uses Z_NO_FLUSH, so deflate can carry data over between
            // pieces; only the last one sync-flushes, which makes the whole run one unit the
            // client can decode.
            if (!DeflateLocked(bytes, left > 0 ? Z_NO_FLUSH : Z_SYNC_FLUSH, packed))
                return false;
            bytes.swap(packed);
        }
        // Under Z_NO_FLUSH deflate may hold back all of a piece, and then there is nothing to
        // write.
        if (!bytes.empty() && !WriteLocked(bytes))
            return false;
    }
    return m_pConnection != nullptr;
}

void NQTestServer::StopReading()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pConnection)
        m_pConnection->reading = false;
    // Makes Run rebuild its poll set at once, without this socket.
    Wake();
}

void NQTestServer::SetReceiveBufferSize(int bytes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_nReceiveBuffer = bytes;
}

bool NQTestServer::SendCorruptBlock()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pConnection || !m_pConnection->compress)
        return false;
    // Every byte 0xFF opens a block of the reserved type 3, which no inflater accepts.
    return WriteLocked(std::string(8, '\xff'));
}

void NQTestServer::DropConnection()
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_pConnection || !m_thread.joinable())
        return;
    // The socket is closed on the server thread, at the top of Run's loop, and not here, so the
    // close cannot come in the middle of a ReadFromClient. The wait releases m_lock, and Stop also
    // clears the flag, so a stopped server ends the wait too.
    m_bDropRequested = true;
    Wake();
    m_changed.wait(hold, [this] { return !m_bDropRequested; });
}

std::vector<std::string> NQTestServer::Lines() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
}

std::vector<std::string> NQTestServer::LinesFrom(size_t skip) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A skip at or past the count gives an empty list, for use with a LineCount taken before some
    // action.
    if (skip >= m_lines.size())
        return {};
    return std::vector<std::string>(m_lines.begin() + static_cast<std::ptrdiff_t>(skip), m_lines.end());
}

size_t NQTestServer::LineCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines.size();
}

bool NQTestServer::HasLine(const std::string& line) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::string& l : m_lines)
        if (l == line)
            return true;
    return false;
}

int NQTestServer::Connections() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_nConnections;
}

bool NQTestServer::IsConnected() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pConnection != nullptr;
}

bool NQTestServer::IsHandshakeDone() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pConnection && m_pConnection->handshakeDone;
}

bool NQTestServer::IsUnicode() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pConnection && m_pConnection->unicode;
}

void NQTestServer::SetPump(std::function<void()> pump)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pump = std::move(pump);
}

bool NQTestServer::WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    std::function<void()> pump;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The pump is copied under the lock and called without it, so the pump may call into the
        // server.
        pump = m_pump;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        if (pump) {
            pump();
            // The 1 ms pause keeps a pump that returns at once from spinning the processor.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            std::unique_lock<std::mutex> hold(m_lock);
            // Waits at most 20 ms at a time, which also catches changes that notify nobody.
            m_changed.wait_for(hold, std::chrono::milliseconds(20));
        }
    }
    return true;
}

bool NQTestServer::WaitForLine(const std::string& line, int timeoutMs)
{
    return WaitFor([&] { return HasLine(line); }, timeoutMs);
}

bool NQTestServer::WaitForLineCount(size_t count, int timeoutMs)
{
    return WaitFor([&] { return LineCount() >= count; }, timeoutMs);
}

bool NQTestServer::WaitForHandshake(int count, int timeoutMs)
{
    // IsHandshakeDone looks only at the current connection, so the handshake of an older one does
    // not count.
    return WaitFor([&] { return Connections() >= count && IsHandshakeDone(); }, timeoutMs);
}

void NQTestServer::Wake()
{
    // One byte in the non-blocking pipe makes Run's poll return. When the pipe is full a byte is
    // already waiting, so a failed write loses nothing.
    char b = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeWrite, &b, 1);
}

void NQTestServer::Run()
{
    // Each loop builds the poll set under the lock so it follows connection changes, then polls
    // without the lock so other threads can act. The 200 ms timeout bounds the delay of any change
    // that did not wake the poll.
    for (;;) {
        pollfd fds[3];
        nfds_t count = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_bDropRequested) {
                CloseLocked();
                m_bDropRequested = false;
                m_changed.notify_all();
            }
            if (m_bStop)
                return;
            fds[count++] = { m_wakeRead, POLLIN, 0 };
            fds[count++] = { m_listenFd, POLLIN, 0 };
            if (m_pConnection && m_pConnection->reading)
                fds[count++] = { m_pConnection->fd, POLLIN, 0 };
        }
        // Any poll error other than EINTR ends the thread.
        if (poll(fds, count, 200) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // Reads until the non-blocking pipe is empty, so that old wake-ups do not make every
            // later poll return.
            while (read(m_wakeRead, drain, sizeof drain) > 0) { }
        }
        if (fds[1].revents & POLLIN)
            Accept();
        // Any event, including a hang-up or an error, goes to ReadFromClient, where recv reports
        // it and the connection is closed.
        if (count == 3 && fds[2].revents)
            ReadFromClient();
    }
}

void NQTestServer::Accept()
{
    // accept runs without the lock. The socket is made non-blocking for recv and for WriteAll's
    // poll loop.
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    // One client at a time: a new connection replaces the old one.
    CloseLocked();
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    CMD5::Digest key {};
    // Each connection starts both ciphers afresh from the same digest.
    CMD5::Hash(m_strPassPhrase.data(), m_strPassPhrase.size(), key);
    c->in = std::make_unique<CRC4>(key.data(), key.size());
    c->out = std::make_unique<CRC4>(key.data(), key.size());
    // A window of 15 bits without an offset selects the zlib-wrapped format in both directions.
    c->zReady = deflateInit2(&c->deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK
        && inflateInit2(&c->inflater, 15) == Z_OK;
    m_pConnection = std::move(c);
    // Counts every accept and is never lowered, so it also counts connections that were replaced
    // or dropped.
    ++m_nConnections;
    m_changed.notify_all();
}

void NQTestServer::ReadFromClient()
{
    unsigned char buffer[8192];
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pConnection)
        return;
    ssize_t n = recv(m_pConnection->fd, buffer, sizeof buffer, 0);
    // No data after all, for example after a wake-up with no bytes; the connection stays open.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Zero means the peer closed; a negative value here is a real error.
    if (n <= 0) {
        CloseLocked();
        m_changed.notify_all();
        return;
    }
    Feed(buffer, static_cast<size_t>(n));
    m_changed.notify_all();
}

void NQTestServer::Feed(const unsigned char* data, size_t length)
{
    size_t pos = 0;
    while (pos < length && m_pConnection) {
        Connection& c = *m_pConnection;
        if (!c.switched) {
            // Byte by byte until the handshake line ends: what follows it may be under other flags.
            unsigned char b = data[pos++];
            if (c.encrypt)
                c.in->Process(&b, 1);
            c.text += static_cast<char>(b);
            // TakeLines runs after each byte, so the CNPROP answer sets switched before the next
            // byte is taken under the old flags.
            TakeLines();
            continue;
        }
        std::string chunk(reinterpret_cast<const char*>(data + pos), length - pos);
        pos = length;
        // The cipher state has already advanced over the handshake bytes, so decryption goes on
        // from where it stopped.
        if (c.encrypt)
            c.in->Process(reinterpret_cast<BYTE*>(chunk.data()), chunk.size());
        if (c.compress) {
            std::string plain;
            c.inflater.next_in = reinterpret_cast<Bytef*>(chunk.data());
            c.inflater.avail_in = static_cast<uInt>(chunk.size());
            for (;;) {
                unsigned char outBuffer[8192];
                c.inflater.next_out = outBuffer;
                c.inflater.avail_out = sizeof outBuffer;
                int r = inflate(&c.inflater, Z_SYNC_FLUSH);
                // Whatever inflate produced is kept before its return code is checked.
                plain.append(reinterpret_cast<char*>(outBuffer), sizeof outBuffer - c.inflater.avail_out);
                // Z_BUF_ERROR means no more progress is possible with this input; Z_OK with all
                // input used and room left in the buffer means everything is out.
                if (r == Z_BUF_ERROR || (r == Z_OK && c.inflater.avail_in == 0 && c.inflater.avail_out != 0))
                    break;
                if (r != Z_OK) {
                    // A broken stream: nothing after it can be read.
                    m_lines.push_back("<inflate error>");
                    CloseLocked();
                    return;
                }
            }
            chunk = plain;
        }
        c.text += chunk;
        TakeLines();
    }
}

void NQTestServer::TakeLines()
{
    while (m_pConnection) {
        Connection& c = *m_pConnection;
        if (!c.detected) {
            if (c.text.size() < 2)
                return;
            // A zero second byte marks UTF-16LE, since an 8-bit line would have a character there.
            // The choice is made once per connection, from the first two bytes after the
            // connection opens.
            c.unicode = c.text[1] == '\0';
            c.detected = true;
        }
        size_t end = std::string::npos;
        if (c.unicode) {
            // Only even offsets are searched, so a CR byte inside a UTF-16 unit does not end a
            // line; an odd last byte waits in text for its partner.
            for (size_t i = 0; i + 1 < c.text.size(); i += 2)
                if (c.text[i] == '\r' && c.text[i + 1] == '\0') {
                    end = i;
                    break;
                }
        } else {
            end = c.text.find('\r');
        }
        if (end == std::string::npos)
            return;
        std::string raw = c.text.substr(0, end);
        // Removes the line and its CR, two bytes in UTF-16 and one in 8-bit text.
        c.text.erase(0, end + (c.unicode ? 2 : 1));
        std::string line;
        if (c.unicode) {
            std::u16string wide;
            for (size_t i = 0; i + 1 < raw.size(); i += 2)
                wide += static_cast<char16_t>(
                    static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
            line = CString(wide).ToUtf8();
        } else {
            line = raw;
        }
        // The line is recorded before OnLine answers, so a test that sees a reply also finds the
        // request.
        m_lines.push_back(line);
        OnLine(line);
    }
}

void NQTestServer::OnLine(const std::string& line)
{
    Connection& c = *m_pConnection;
    size_t space = line.find(' ');
    // With no space, or with a space at the very start, the whole line is the word and there are
    // no parameters.
    std::string word = space == std::string::npos || space == 0 ? line : line.substr(0, space);
    std::string parameters = space == std::string::npos || space == 0 ? std::string() : line.substr(space + 1);
    std::vector<std::string> parts = parameters.empty() ? std::vector<std::string>() : Split(parameters);
    // Computed for every line, so generated sync data always carries the current time.
    std::string sync = m_bOwnSyncData ? SyncText() : m_strSyncData;

    if (word == "CNPROP") {
        // Only the first CNPROP with parameters before the switch is answered; with encryption on
        // and compression off the answer is "CNPROP <time> 1 0".
        if (!parts.empty() && !c.switched) {
            // The answer still goes out under the handshake's flags; everything after it under
            // the chosen ones, in both directions.
            SendLocked("CNPROP " + TimeText() + (m_bEncrypt ? " 1" : " 0") + (m_bCompress ? " 1" : " 0"));
            c.encrypt = m_bEncrypt;
            c.compress = m_bCompress;
            c.switched = true;
        } else if (parts.empty() && c.switched && !c.handshakeDone) {
            c.handshakeDone = true;
            if (!sync.empty())
                SendLocked("TTSYNC " + sync);
        }
    } else if (word == "GSTART") {
        if (!m_strGstartReply.empty())
            SendLocked(m_strGstartReply);
    } else if (word == "GENDSE") {
        if (!m_strGendseReply.empty())
            SendLocked(m_strGendseReply);
    } else if (word == "HEARTB") {
        // Only a request marked 1 with a second field is echoed, for example "HEARTB 1 42" is
        // answered with "HEARTB 0 42".
        if (parts.size() >= 2 && parts[0] == "1")
            SendLocked("HEARTB 0 " + parts[1]);
    } else if (word == "TTSYNC") {
        // A TTSYNC that has parameters gets no answer.
        if (parts.empty() && !sync.empty())
            SendLocked("TTSYNC " + sync);
    }
}

std::string NQTestServer::EncodeLocked(const std::string& line) const
{
    std::string bytes;
    // Until the encoding has been detected, text goes out as 8-bit.
    if (m_pConnection && m_pConnection->unicode) {
        // The CR is added before the conversion, so in UTF-16 it is a full two-byte unit.
        CString wide = CString::FromUtf8(line + "\r");
        for (int i = 0; i < wide.GetLength(); ++i) {
            bytes += static_cast<char>(wide[i] & 0xFF);
            bytes += static_cast<char>(wide[i] >> 8);
        }
    } else {
        bytes = line + "\r";
    }
    return bytes;
}

bool NQTestServer::DeflateLocked(const std::string& bytes, int flush, std::string& packed)
{
    Connection& c = *m_pConnection;
    c.deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    c.deflater.avail_in = static_cast<uInt>(bytes.size());
    // Runs again for as long as deflate fills the whole buffer, since more output may still be
    // pending; the output is appended to packed.
    do {
        unsigned char outBuffer[8192];
        c.deflater.next_out = outBuffer;
        c.deflater.avail_out = sizeof outBuffer;
        if (deflate(&c.deflater, flush) == Z_STREAM_ERROR)
            return false;
        packed.append(reinterpret_cast<char*>(outBuffer), sizeof outBuffer - c.deflater.avail_out);
    } while (c.deflater.avail_out == 0);
    return true;
}

bool NQTestServer::SendLocked(const std::string& line)
{
    if (!m_pConnection)
        return false;
    std::string bytes = EncodeLocked(line);
    if (m_pConnection->compress) {
        std::string packed;
        if (!DeflateLocked(bytes, Z_SYNC_FLUSH, packed))
            return false;
        bytes = packed;
    }
    return WriteLocked(bytes);
}

// Takes bytes by value because the cipher works in place.
bool NQTestServer::WriteLocked(std::string bytes)
{
    Connection& c = *m_pConnection;
    if (c.encrypt)
        c.out->Process(reinterpret_cast<BYTE*>(bytes.data()), bytes.size());
    if (!WriteAll(c.fd, bytes)) {
        // After a false return m_pConnection is null, so a caller must check it again before
        // touching the connection.
        CloseLocked();
        return false;
    }
    return true;
}

void NQTestServer::CloseLocked()
{
    // Destroying the Connection closes its socket and ends its zlib streams; m_lines is kept
    // across connections.
    m_pConnection.reset();
}

} // namespace testsupport

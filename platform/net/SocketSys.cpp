/*
 * Makes the POSIX socket calls behind CAsyncSocket and turns each errno into the original
 * platform's number. Resolve serves both Bind and Connect, and AddressOf serves the two name
 * queries. Every failing call leaves its number in a per-thread slot for LastError(), and
 * ErrorText maps a number back to an errno for its text.
 */
#include "platform/net/SocketSys.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace SocketSys {

namespace {

    // Kept per thread so that sockets on different threads do not overwrite each other's error.
    // Successful calls leave the old value in place.
    thread_local int t_lastError = 0;

    // The system's error numbers and the original platform's for them.
    struct ErrorPair {
        int errnoValue;
        int platform;
    };
    // Lookups in both directions take the first match, so ErrorText turns 10054 back into
    // ECONNRESET, never EPIPE.
    const ErrorPair kErrors[] = {
        { EWOULDBLOCK, 10035 },
        { EAGAIN, 10035 },
        { EINPROGRESS, 10035 },
        { EINTR, 10004 },
        { EBADF, 10009 },
        { EACCES, 10013 },
        { EFAULT, 10014 },
        { EINVAL, 10022 },
        { EMFILE, 10024 },
        { EALREADY, 10037 },
        { ENOTSOCK, 10038 },
        { EMSGSIZE, 10040 },
        { EADDRINUSE, 10048 },
        { EADDRNOTAVAIL, 10049 },
        { ENETDOWN, 10050 },
        { ENETUNREACH, 10051 },
        { ECONNABORTED, 10053 },
        { ECONNRESET, 10054 },
        { EPIPE, 10054 },
        { ENOBUFS, 10055 },
        { EISCONN, 10056 },
        { ENOTCONN, 10057 },
        { ETIMEDOUT, 10060 },
        { ECONNREFUSED, 10061 },
        { EHOSTDOWN, 10064 },
        { EHOSTUNREACH, 10065 },
    };
    constexpr int kHostNotFound = 11001;

    int MapErrno(int e)
    {
        for (const ErrorPair& pair : kErrors)
            if (pair.errnoValue == e)
                return pair.platform;
        // An errno the table lacks becomes 10000 plus itself, for example 5 gives 10005, and
        // ErrorText undoes this for numbers between 10000 and 11000.
        return 10000 + e;
    }

    void Fail()
    {
        // This must run right after the failing call, before anything else can change errno.
        t_lastError = MapErrno(errno);
    }

    // Resolves an IPv4 address; 11001 (host not found) when the name has none.
    bool Resolve(const std::string& host, unsigned port, sockaddr_in& out)
    {
        // Zeroing first leaves the padding of sockaddr_in all zero.
        std::memset(&out, 0, sizeof out);
        out.sin_family = AF_INET;
        out.sin_port = htons(static_cast<uint16_t>(port));
        if (host.empty()) {
            out.sin_addr.s_addr = htonl(INADDR_ANY);
            return true;
        }
        // A dotted address is parsed without any lookup. Only other names go to getaddrinfo, which
        // can block the calling thread.
        if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1)
            return true;
        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // Any failure of the lookup, whatever its reason, is reported as host not found. Only the
        // first address found is used.
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
            t_lastError = kHostNotFound;
            return false;
        }
        out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
        return true;
    }

    bool AddressOf(int fd, bool peer, uint32_t& ip, uint16_t& port)
    {
        sockaddr_in a {};
        socklen_t len = sizeof a;
        int r = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                     : getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        if (r != 0 || a.sin_family != AF_INET) {
            Fail();
            return false;
        }
        ip = ntohl(a.sin_addr.s_addr);
        port = ntohs(a.sin_port);
        return true;
    }

} // namespace

int CreateStream()
{
    // The socket is non-blocking from the start, so connect reports EINPROGRESS instead of
    // waiting. Close-on-exec keeps the handle out of child processes.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Fail();
    return fd < 0 ? kInvalid : fd;
}

bool Bind(int fd, const std::string& address, unsigned port)
{
    sockaddr_in a;
    if (!Resolve(address, port, a))
        return false;
    int one = 1;
    // This lets a listener take its port again while old connections on it still linger. Its
    // result is not checked.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Fail();
        return false;
    }
    return true;
}

int Connect(int fd, const std::string& host, unsigned port)
{
    sockaddr_in a;
    if (!Resolve(host, port, a))
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return 1;
    // This is reported as would-block, which is what callers of CAsyncSocket::Connect expect while
    // the attempt runs.
    if (errno == EINPROGRESS) {
        t_lastError = 10035;
        return 0;
    }
    Fail();
    return -1;
}

// SO_ERROR holds the outcome once the attempt has ended; ECONNREFUSED, for example, gives 10061.
// Unlike the other calls, this one returns the error and leaves t_lastError alone.
int ConnectResult(int fd)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    return err == 0 ? 0 : MapErrno(err);
}

bool Listen(int fd, int backlog)
{
    if (listen(fd, backlog) != 0) {
        Fail();
        return false;
    }
    return true;
}

int Accept(int fd, void* address, int* filled)
{
    sockaddr_in a {};
    socklen_t len = sizeof a;
    // accept4 makes the new socket non-blocking and close-on-exec in the same call.
    int c = accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) {
        Fail();
        return kInvalid;
    }
    if (address) {
        // The original platform's layout: family (16 bits, host order), port and address in
        // network order, 8 bytes of zeros.
        unsigned char out[16] = {};
        uint16_t family = AF_INET;
        std::memcpy(out, &family, 2);
        std::memcpy(out + 2, &a.sin_port, 2);
        std::memcpy(out + 4, &a.sin_addr, 4);
        std::memcpy(address, out, 16);
        // *filled is written only when an address buffer was given.
        if (filled)
            *filled = 16;
    }
    return c;
}

int Send(int fd, const void* data, int length)
{
    // MSG_NOSIGNAL turns a send on a broken connection into EPIPE, reported as 10054, instead of a
    // SIGPIPE. A short count means the system took only part of the data.
    ssize_t n = send(fd, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        Fail();
        return -1;
    }
    return static_cast<int>(n);
}

int Receive(int fd, void* data, int length, bool peek)
{
    // A result of 0 means the peer closed its end. MSG_PEEK leaves the bytes for the next receive.
    ssize_t n = recv(fd, data, static_cast<size_t>(length), MSG_DONTWAIT | (peek ? MSG_PEEK : 0));
    if (n < 0) {
        Fail();
        return -1;
    }
    return static_cast<int>(n);
}

int BytesWaiting(int fd)
{
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0) {
        Fail();
        return -1;
    }
    return n;
}

bool SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs)
{
    int flag = on ? 1 : 0;
    if (setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &flag, sizeof flag) != 0) {
        Fail();
        return false;
    }
    // Switching keep-alive off leaves the idle time and the interval as they were.
    if (!on)
        return true;
    // The system counts whole seconds; round up so that a short interval is never zero.
    int idle = static_cast<int>((idleMs + 999) / 1000);
    int interval = static_cast<int>((intervalMs + 999) / 1000);
    // For example, idleMs 0 gives 0 and is raised to 1 here, while 1500 gives 2499 / 1000 = 2
    // seconds.
    if (idle < 1)
        idle = 1;
    if (interval < 1)
        interval = 1;
    // If the second option fails, keep-alive stays on with the new idle time already set.
    if (setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0
        || setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0) {
        Fail();
        return false;
    }
    return true;
}

// All three values are read even when keep-alive is off. The system keeps whole seconds, so 1500
// ms set is read back as 2000.
bool GetKeepAlive(int fd, bool& on, uint32_t& idleMs, uint32_t& intervalMs)
{
    int flag = 0;
    int idle = 0;
    int interval = 0;
    socklen_t length = sizeof flag;
    if (getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &flag, &length) != 0) {
        Fail();
        return false;
    }
    length = sizeof idle;
    if (getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &length) != 0) {
        Fail();
        return false;
    }
    length = sizeof interval;
    if (getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, &length) != 0) {
        Fail();
        return false;
    }
    on = flag != 0;
    idleMs = static_cast<uint32_t>(idle) * 1000u;
    intervalMs = static_cast<uint32_t>(interval) * 1000u;
    return true;
}

bool LocalAddress(int fd, uint32_t& ip, uint16_t& port)
{
    return AddressOf(fd, false, ip, port);
}

bool PeerAddress(int fd, uint32_t& ip, uint16_t& port)
{
    return AddressOf(fd, true, ip, port);
}

void Close(int fd)
{
    // A negative handle, such as kInvalid, is ignored, so closing a socket that never opened does
    // nothing.
    if (fd >= 0)
        close(fd);
}

int LastError()
{
    return t_lastError;
}

std::string ErrorText(int error)
{
    // Host not found is no errno, so its text comes from the resolver's messages.
    if (error == kHostNotFound)
        return gai_strerror(EAI_NONAME);
    int e = 0;
    for (const ErrorPair& pair : kErrors)
        if (pair.platform == error && e == 0)
            e = pair.errnoValue;
    // The numbers made from a system error the table does not know.
    if (e == 0 && error > 10000 && error < 11000)
        e = error - 10000;
    if (e == 0)
        return std::string();
    char buffer[256] = {};
    // The GNU form: the text may be a static one rather than the buffer.
    const char* text = strerror_r(e, buffer, sizeof buffer);
    // A null text gives an empty string.
    return text ? text : std::string();
}

} // namespace SocketSys

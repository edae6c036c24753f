/*
 * Drives a stream socket from the Qt event loop in the manner of an asynchronous socket class.
 * Impl keeps a connection state and a pair of socket notifiers per handle, and its Readable and
 * Writable handlers turn readiness into OnAccept, OnReceive, OnClose, OnConnect and OnSend calls.
 * A shared alive flag and a depth counter let a handler outlive the object being deleted inside
 * one of those calls. Calls posted to the loop carry the handle serial, so one posted for an old
 * handle does nothing. A failing call stores its error per thread for GetLastError, and a
 * transport, when set, does the sending, receiving and byte count instead of the handle.
 */
#include "platform/net/AsyncSocket.h"

#include "platform/net/SocketSys.h"
#include "platform/net/SocketTransport.h"
#include "platform/sys/CodePage.h"

#include <QObject>
#include <QSocketNotifier>

namespace {

// The calling thread's last error: each failing call sets it before returning FALSE or
// SOCKET_ERROR, and GetLastError reads it.
thread_local int t_lastError = 0;

// Deletes its socket when the event loop deletes it; cancelled by the socket's destructor.
class CDeferredSocketDelete : public QObject {
public:
    CDeferredSocketDelete(CAsyncSocket* socket, std::shared_ptr<bool> alive)
        : m_pSocket(socket)
        , m_alive(std::move(alive))
    {
    }
    ~CDeferredSocketDelete() override
    {
        // The socket's destructor clears the shared flag, so a socket already deleted by other
        // means is not deleted a second time here.
        if (*m_alive)
            delete m_pSocket;
    }

private:
    CAsyncSocket* m_pSocket;
    std::shared_ptr<bool> m_alive;
};

} // namespace

struct CAsyncSocket::Impl {
    // None: no handle (before Create, after Close or DeleteLater); Failed: a connect failed and
    // its handle is spent; Closed: the peer closed or CloseWithError ran.
    enum class State { None, Created, Connecting, Connected, Listening, Closed, Failed };

    CAsyncSocket* self;
    State state = State::None;
    UINT createPort = 0;
    int createType = SOCK_STREAM;
    long createEvents = 63;
    std::string createAddress;
    QSocketNotifier* reader = nullptr;
    QSocketNotifier* writer = nullptr;
    // Handlers of this socket running now: notifiers are then released through the loop.
    int depth = 0;
    // False once the object is destroyed; handlers test it after calling out.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Set by DeleteLater: a second DeleteLater does nothing and a posted receive is dropped.
    bool deletePosted = false;
    // At most one posted receive waits at a time; the posted call clears this when it runs.
    bool receivePosted = false;
    // The keep-alive asked for: every handle made for this object gets it, also the new one
    // that a connection attempt after a failed one makes.
    bool keepAliveSet = false;
    bool keepAliveOn = false;
    DWORD keepAliveIdle = 0;
    DWORD keepAliveInterval = 0;
    // Counts the handles this object had: a close posted for one handle never reaches the next.
    unsigned handleSerial = 0;
    // Carries calls posted to this object's thread; deleting it drops the calls not yet run.
    std::unique_ptr<QObject> poster;

    explicit Impl(CAsyncSocket* s)
        : self(s)
    {
    }

    // Disabled and disconnected first so it fires nothing more; while a handler runs, this may be
    // the notifier whose signal is being delivered, so it is deleted through the loop rather than
    // at once.
    void DropNotifier(QSocketNotifier*& n)
    {
        if (!n)
            return;
        n->setEnabled(false);
        QObject::disconnect(n, nullptr, nullptr, nullptr);
        if (depth > 0)
            n->deleteLater();
        else
            delete n;
        n = nullptr;
    }

    void DropNotifiers()
    {
        DropNotifier(reader);
        DropNotifier(writer);
    }

    // Both notifiers start disabled and callers enable them by state; raising the serial makes
    // calls posted for the previous handle stale.
    void MakeNotifiers(int fd)
    {
        DropNotifiers();
        ++handleSerial;
        reader = new QSocketNotifier(fd, QSocketNotifier::Read);
        reader->setEnabled(false);
        QObject::connect(reader, &QSocketNotifier::activated, [this] { Readable(); });
        writer = new QSocketNotifier(fd, QSocketNotifier::Write);
        writer->setEnabled(false);
        QObject::connect(writer, &QSocketNotifier::activated, [this] { Writable(); });
    }

    void WatchRead(bool on)
    {
        if (reader)
            reader->setEnabled(on);
    }
    void WatchWrite(bool on)
    {
        if (writer)
            writer->setEnabled(on);
    }

    // Leaves state to the caller, which sets None, Closed or Failed as fits.
    void CloseHandle()
    {
        DropNotifiers();
        if (self->m_hSocket != INVALID_SOCKET)
            SocketSys::Close(self->m_hSocket);
        self->m_hSocket = INVALID_SOCKET;
    }

    // Binds only when Create gave a port or an address, and puts the recorded keep-alive on the
    // new handle; on failure there is no handle and the state is unchanged.
    bool MakeHandle()
    {
        int fd = SocketSys::CreateStream();
        if (fd == SocketSys::kInvalid) {
            t_lastError = SocketSys::LastError();
            return false;
        }
        if ((createPort != 0 || !createAddress.empty()) && !SocketSys::Bind(fd, createAddress, createPort)) {
            t_lastError = SocketSys::LastError();
            SocketSys::Close(fd);
            return false;
        }
        if (keepAliveSet)
            SocketSys::SetKeepAlive(fd, keepAliveOn, keepAliveIdle, keepAliveInterval);
        self->m_hSocket = fd;
        MakeNotifiers(fd);
        state = State::Created;
        return true;
    }

    // The handlers below never touch the object after a call out unless it still lives.
    void Readable()
    {
        // The copy keeps the flag readable even if a callout destroys the object; depth is lowered
        // only while the object lives, since otherwise Impl is gone.
        std::shared_ptr<bool> living = alive;
        ++depth;
        if (state == State::Listening) {
            self->OnAccept(0);
        } else if (state == State::Connected) {
            int waiting = SocketSys::BytesWaiting(self->m_hSocket);
            char probe;
            // With no bytes reported waiting, a one-byte peek tells data from end of stream: 0 is
            // an orderly close (OnClose with 0), a negative result other than WSAEWOULDBLOCK is a
            // failure with its error.
            int peeked = waiting > 0 ? 1 : SocketSys::Receive(self->m_hSocket, &probe, 1, true);
            if (peeked > 0) {
                self->OnReceive(0);
            } else if (peeked < 0 && SocketSys::LastError() == WSAEWOULDBLOCK) {
                // Nothing after all.
            } else {
                int error = peeked == 0 ? 0 : SocketSys::LastError();
                state = State::Closed;
                WatchRead(false);
                WatchWrite(false);
                self->OnClose(error);
            }
        } else {
            // Readiness in any other state is not wanted; reading is no longer watched so the
            // notifier stops firing.
            WatchRead(false);
        }
        if (*living)
            --depth;
    }

    void Writable()
    {
        std::shared_ptr<bool> living = alive;
        ++depth;
        // The write watch fires once; Send arms it again when a send is short or would block.
        WatchWrite(false);
        if (state == State::Connecting) {
            int error = SocketSys::ConnectResult(self->m_hSocket);
            if (error != 0) {
                // The handle is spent; the next Connect makes a new one.
                state = State::Failed;
                CloseHandle();
                self->OnConnect(error);
            } else {
                state = State::Connected;
                WatchRead(true);
                self->OnConnect(0);
                // OnConnect may close, fail or delete the socket, so the first OnSend follows only
                // if it still lives and is still connected.
                if (*living && state == State::Connected)
                    self->OnSend(0);
            }
        } else if (state == State::Connected) {
            self->OnSend(0);
        }
        if (*living)
            --depth;
    }
};

CAsyncSocket::CAsyncSocket()
    : m_pImpl(std::make_unique<Impl>(this))
{
}

CAsyncSocket::~CAsyncSocket()
{
    *m_pImpl->alive = false;
    m_pImpl->CloseHandle();
}

BOOL CAsyncSocket::Create(UINT port, int type, long events, LPCTSTR address)
{
    if (type != SOCK_STREAM) {
        t_lastError = WSAEINVAL;
        return FALSE;
    }
    m_pImpl->CloseHandle();
    // A new socket starts with the system's options.
    m_pImpl->keepAliveSet = false;
    m_pImpl->createPort = port;
    m_pImpl->createType = type;
    m_pImpl->createEvents = events;
    m_pImpl->createAddress = address ? CString(address).ToUtf8() : std::string();
    return m_pImpl->MakeHandle() ? TRUE : FALSE;
}

BOOL CAsyncSocket::Connect(LPCTSTR host, UINT port)
{
    using State = Impl::State;
    switch (m_pImpl->state) {
    case State::Connecting:
        t_lastError = WSAEALREADY;
        return FALSE;
    case State::Connected:
        t_lastError = WSAEISCONN;
        return FALSE;
    case State::Listening:
        t_lastError = WSAEINVAL;
        return FALSE;
    case State::None:
        t_lastError = WSAENOTSOCK;
        return FALSE;
    case State::Failed:
    case State::Closed:
        // A failed or closed handle cannot connect again, so a fresh one is made with the settings
        // Create recorded.
        m_pImpl->CloseHandle();
        if (!m_pImpl->MakeHandle())
            return FALSE;
        break;
    case State::Created:
        break;
    }
    int r = SocketSys::Connect(m_hSocket, host ? CString(host).ToUtf8() : std::string(), port);
    if (r < 0) {
        t_lastError = SocketSys::LastError();
        m_pImpl->state = State::Failed;
        return FALSE;
    }
    // Completion (or failure) is reported by OnConnect from the loop, also for an immediate one.
    m_pImpl->state = State::Connecting;
    m_pImpl->WatchWrite(true);
    // Connect returned 1 for a connection made at once: TRUE, though OnConnect still comes from
    // the writable notifier; any other non-negative result is pending, returning FALSE with
    // WSAEWOULDBLOCK.
    if (r == 1)
        return TRUE;
    t_lastError = WSAEWOULDBLOCK;
    return FALSE;
}

BOOL CAsyncSocket::Listen(int backlog)
{
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return FALSE;
    }
    if (!SocketSys::Listen(m_hSocket, backlog)) {
        t_lastError = SocketSys::LastError();
        return FALSE;
    }
    m_pImpl->state = Impl::State::Listening;
    m_pImpl->WatchRead(true);
    return TRUE;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* addressLength)
{
    // The accepting object must hold no handle yet, for example a freshly constructed one.
    if (connected.m_hSocket != INVALID_SOCKET) {
        t_lastError = WSAEINVAL;
        return FALSE;
    }
    int filled = 0;
    int fd = SocketSys::Accept(m_hSocket, address ? address->data : nullptr, &filled);
    if (fd == SocketSys::kInvalid) {
        t_lastError = SocketSys::LastError();
        return FALSE;
    }
    // The length is written only when both the address and its length were given.
    if (addressLength && address)
        *addressLength = filled;
    connected.m_pImpl->CloseHandle();
    connected.m_hSocket = fd;
    connected.m_pImpl->MakeNotifiers(fd);
    // The accepted socket starts connected and watching reads; writes are watched only after a
    // short or blocked send.
    connected.m_pImpl->state = Impl::State::Connected;
    connected.m_pImpl->WatchRead(true);
    return TRUE;
}

int CAsyncSocket::Send(const void* data, int length, int flags)
{
    // A transport, when set, takes the send in place of the handle.
    if (m_pTransport)
        return m_pTransport->Send(data, length);
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    int n = SocketSys::Send(m_hSocket, data, length);
    if (n < 0) {
        t_lastError = SocketSys::LastError();
        if (t_lastError == WSAEWOULDBLOCK && m_pImpl->state == Impl::State::Connected)
            m_pImpl->WatchWrite(true);
        return SOCKET_ERROR;
    }
    // A short send arms the write watch so OnSend reports when more fits.
    if (n < length && m_pImpl->state == Impl::State::Connected)
        m_pImpl->WatchWrite(true);
    return n;
}

int CAsyncSocket::Receive(void* data, int length, int flags)
{
    if (m_pTransport)
        return m_pTransport->Receive(data, length);
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    int n = SocketSys::Receive(m_hSocket, data, length, false);
    if (n < 0) {
        t_lastError = SocketSys::LastError();
        return SOCKET_ERROR;
    }
    return n;
}

BOOL CAsyncSocket::IOCtl(long command, DWORD* argument)
{
    // FIONREAD with a place for the count is the only command served; anything else is WSAEINVAL.
    if (command != FIONREAD || !argument) {
        t_lastError = WSAEINVAL;
        return FALSE;
    }
    if (m_pTransport) {
        *argument = m_pTransport->BytesWaiting();
        return TRUE;
    }
    int n = m_hSocket == INVALID_SOCKET ? -1 : SocketSys::BytesWaiting(m_hSocket);
    if (n < 0) {
        t_lastError = m_hSocket == INVALID_SOCKET ? WSAENOTSOCK : SocketSys::LastError();
        return FALSE;
    }
    *argument = static_cast<DWORD>(n);
    return TRUE;
}

void CAsyncSocket::Close()
{
    m_pImpl->CloseHandle();
    m_pImpl->state = Impl::State::None;
}

void CAsyncSocket::CloseWithError(int error)
{
    Impl& impl = *m_pImpl;
    impl.CloseHandle();
    impl.state = Impl::State::Closed;
    // The poster belongs to Impl, so destroying the socket destroys it and drops this call along
    // with the captured this.
    if (!impl.poster)
        impl.poster = std::make_unique<QObject>();
    unsigned serial = impl.handleSerial;
    QMetaObject::invokeMethod(
        impl.poster.get(),
        [this, serial, error] {
            // OnClose comes later from the loop, and only if no new handle was made and the state
            // is still Closed.
            if (m_pImpl->handleSerial == serial && m_pImpl->state == Impl::State::Closed)
                OnClose(error);
        },
        Qt::QueuedConnection);
}

void CAsyncSocket::PostReceiveEvent()
{
    Impl& impl = *m_pImpl;
    // A receive already posted covers this one; repeated requests are coalesced.
    if (impl.receivePosted)
        return;
    if (!impl.poster)
        impl.poster = std::make_unique<QObject>();
    impl.receivePosted = true;
    unsigned serial = impl.handleSerial;
    QMetaObject::invokeMethod(
        impl.poster.get(),
        [this, serial] {
            Impl& impl = *m_pImpl;
            impl.receivePosted = false;
            bool open = m_pTransport || m_hSocket != INVALID_SOCKET;
            // Dropped when the handle changed, nothing is open, the socket closed, or deletion is
            // pending.
            if (impl.handleSerial != serial || !open || impl.state == Impl::State::Closed || impl.deletePosted)
                return;
            std::shared_ptr<bool> living = impl.alive;
            // Counted like a notifier handler, so notifiers dropped inside OnReceive are deleted
            // through the loop.
            ++impl.depth;
            OnReceive(0);
            if (*living)
                --impl.depth;
        },
        Qt::QueuedConnection);
}

BOOL CAsyncSocket::SetKeepAlive(bool on, DWORD idleMs, DWORD intervalMs)
{
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return FALSE;
    }
    if (!SocketSys::SetKeepAlive(m_hSocket, on, idleMs, intervalMs)) {
        t_lastError = SocketSys::LastError();
        return FALSE;
    }
    // Recorded so MakeHandle applies the same keep-alive to a handle made by a later Connect.
    m_pImpl->keepAliveSet = true;
    m_pImpl->keepAliveOn = on;
    m_pImpl->keepAliveIdle = idleMs;
    m_pImpl->keepAliveInterval = intervalMs;
    return TRUE;
}

BOOL CAsyncSocket::GetKeepAlive(bool& on, DWORD& idleMs, DWORD& intervalMs) const
{
    uint32_t idle = 0;
    uint32_t interval = 0;
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return FALSE;
    }
    if (!SocketSys::GetKeepAlive(m_hSocket, on, idle, interval)) {
        t_lastError = SocketSys::LastError();
        return FALSE;
    }
    idleMs = idle;
    intervalMs = interval;
    return TRUE;
}

namespace {

CString DottedText(uint32_t ip)
{
    CString text;
    text.Format(u"%u.%u.%u.%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
    return text;
}

} // namespace

BOOL CAsyncSocket::GetPeerName(CString& address, UINT& port) const
{
    uint32_t ip = 0;
    uint16_t p = 0;
    if (m_hSocket == INVALID_SOCKET || !SocketSys::PeerAddress(m_hSocket, ip, p))
        return FALSE;
    address = DottedText(ip);
    port = p;
    return TRUE;
}

BOOL CAsyncSocket::GetSockName(CString& address, UINT& port) const
{
    uint32_t ip = 0;
    uint16_t p = 0;
    if (m_hSocket == INVALID_SOCKET || !SocketSys::LocalAddress(m_hSocket, ip, p))
        return FALSE;
    address = DottedText(ip);
    port = p;
    return TRUE;
}

int CAsyncSocket::GetLastError()
{
    return t_lastError;
}

void CAsyncSocket::SetLastError(int error)
{
    t_lastError = error;
}

CString CAsyncSocket::GetErrorText(int error)
{
    return CodePageToText(CP_ACP, SocketSys::ErrorText(error));
}

void CAsyncSocket::DeleteLater()
{
    // A second call does nothing while the first deletion is pending.
    if (m_pImpl->deletePosted)
        return;
    m_pImpl->deletePosted = true;
    // The handle closes at once; the object itself goes when the loop deletes the helper, unless
    // it was deleted before that.
    m_pImpl->CloseHandle();
    m_pImpl->state = Impl::State::None;
    (new CDeferredSocketDelete(this, m_pImpl->alive))->deleteLater();
}

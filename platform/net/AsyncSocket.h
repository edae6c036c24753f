// CAsyncSocket: one non-blocking TCP socket whose network events reach the object through the
// program's event loop, on the thread that created it. Subclasses override the On* handlers.
//
// Events: OnConnect(error) once for every connection attempt that was in progress, successful
// or not (a failed connect never gives OnClose); OnSend once after a successful connect and
// again only after a send that would have blocked; OnReceive while data waits; OnAccept while a
// listening socket has a connection to accept; OnClose(error) once when the peer ends the
// connection (0) or it breaks (the error).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>

class CSocketTransport;

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Socket types and event masks with the original platform's values.
#ifndef SOCK_STREAM
constexpr int SOCK_STREAM = 1;
#endif
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

// IOCtl command: the number of bytes that can be read at once.
#ifndef FIONREAD
constexpr long FIONREAD = 0x4004667F;
#endif

// Error numbers of the original platform, as GetLastError reports them.
constexpr int WSAEINTR = 10004;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;

// A socket address as the original platform lays it out (IPv4, 16 bytes).
struct SOCKADDR {
    BYTE data[16];
};

class CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Creates the socket handle, bound to address and port when given (0 / null: any), and
    // starts watching the events of the mask. FALSE with GetLastError on failure.
    BOOL Create(UINT port = 0, int type = SOCK_STREAM, long events = 63, LPCTSTR address = nullptr);
    // Starts a connection. FALSE with WSAEWOULDBLOCK while it is in progress (OnConnect follows),
    // WSAEALREADY when one is already running, WSAEISCONN when connected, another error when it
    // failed at once. After a failed attempt the handle is made anew with the Create arguments.
    virtual BOOL Connect(LPCTSTR host, UINT port);
    BOOL Listen(int backlog = 5);
    // Accepts a waiting connection into connected (which must have no handle). The peer's
    // address goes to address when given; *addressLength becomes 16.
    virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* addressLength = nullptr);
    // Sends what the network takes at once: the count, or SOCKET_ERROR (WSAEWOULDBLOCK when
    // nothing could go); a send that did not take everything asks for one more OnSend.
    virtual int Send(const void* data, int length, int flags = 0);
    // Reads what has arrived: the count, 0 when the peer closed, or SOCKET_ERROR
    // (WSAEWOULDBLOCK when nothing is there yet).
    virtual int Receive(void* data, int length, int flags = 0);
    // FIONREAD: *argument becomes the bytes waiting.
    BOOL IOCtl(long command, DWORD* argument);
    // Closes the handle; no event follows.
    virtual void Close();
    // Ends the connection from this end as a broken network would: the handle closes now, and
    // OnClose(error) follows from the event loop, never from inside this call. Nothing follows
    // when the object is deleted or made a new handle before then.
    void CloseWithError(int error);
    // OnReceive(0) follows from the event loop, after the events waiting now, as if data had
    // arrived: for input the object holds but has not handled yet. One call at a time however
    // often this is asked; nothing follows when the object is deleted, closed or given a new
    // handle before then.
    void PostReceiveEvent();
    // TCP keep-alive: on or off, the idle time before the first probe and the time between
    // probes, in milliseconds. Kept for the object: the handle that Connect makes anew after a
    // failed attempt gets it too (until the next Create).
    BOOL SetKeepAlive(bool on, DWORD idleMs, DWORD intervalMs);
    // The keep-alive of the current handle as the system has it; FALSE without a handle.
    BOOL GetKeepAlive(bool& on, DWORD& idleMs, DWORD& intervalMs) const;
    // The dotted IPv4 address and the port of the peer or of this end; FALSE without one.
    BOOL GetPeerName(CString& address, UINT& port) const;
    BOOL GetSockName(CString& address, UINT& port) const;

    // The error of this thread's last failing socket call; transports set it.
    static int GetLastError();
    static void SetLastError(int error);
    // The system's own text for a socket error number ("Connection refused" for
    // WSAECONNREFUSED); empty when the number stands for no error the system knows.
    static CString GetErrorText(int error);

    // Sends and receives go through transport instead of the network (null: the network). Not
    // owned. Events are then raised by whoever drives the transport.
    void SetTransport(CSocketTransport* transport) { m_pTransport = transport; }
    CSocketTransport* GetTransport() const { return m_pTransport; }

    // Deletes this object from the event loop once the current event has been handled; the
    // handle is closed now. Safe to call from inside any of the On* handlers; an explicit delete
    // before then cancels it.
    void DeleteLater();

    virtual void OnReceive(int error) { }
    virtual void OnSend(int error) { }
    virtual void OnOutOfBandData(int error) { }
    virtual void OnAccept(int error) { }
    virtual void OnConnect(int error) { }
    virtual void OnClose(int error) { }

    SOCKET m_hSocket = INVALID_SOCKET;

private:
    struct Impl;
    friend struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    CSocketTransport* m_pTransport = nullptr;
};

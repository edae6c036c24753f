// The operating system's TCP calls behind CAsyncSocket, in plain types so that the socket class
// never sees the system headers. Every failing call leaves its error for LastError().
#pragma once

#include <cstdint>
#include <string>

namespace SocketSys {

constexpr int kInvalid = -1;

// A new non-blocking IPv4 stream socket, or kInvalid.
int CreateStream();
// Binds to the dotted address (empty: any) and port (0: any). false on failure.
bool Bind(int fd, const std::string& address, unsigned port);
// Starts a connection to host (a name or a dotted address): 1 connected at once, 0 in
// progress, -1 failed.
int Connect(int fd, const std::string& host, unsigned port);
// The outcome of a connection that was in progress: 0 or the error code.
int ConnectResult(int fd);
bool Listen(int fd, int backlog);
// Accepts one connection as a non-blocking socket; the peer's address (16 bytes, IPv4) goes to
// address when given, *filled gets the bytes written. kInvalid on failure.
int Accept(int fd, void* address, int* filled);
// Sends without raising a signal on a broken connection; -1 on failure.
int Send(int fd, const void* data, int length);
// Receives without waiting; peek leaves the bytes in place. -1 on failure, 0 at the end.
int Receive(int fd, void* data, int length, bool peek);
// Bytes that can be read at once, or -1.
int BytesWaiting(int fd);
bool SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs);
// The keep-alive the socket has now: on or off, idle time and interval in milliseconds.
bool GetKeepAlive(int fd, bool& on, uint32_t& idleMs, uint32_t& intervalMs);
// The address of the local or the peer end: IPv4 in host order and port. false without one.
bool LocalAddress(int fd, uint32_t& ip, uint16_t& port);
bool PeerAddress(int fd, uint32_t& ip, uint16_t& port);
void Close(int fd);

// The error of the last failing call of this thread, as the original platform numbers it
// (10035 would block, 10061 refused ...).
int LastError();
// The system's own text for such an error number, in the locale's character set ("Connection
// refused" for 10061); empty for a number that stands for no system error.
std::string ErrorText(int error);

} // namespace SocketSys

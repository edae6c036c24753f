// NQTestServer: a Quorvex server for tests, on 127.0.0.1 and a free port, written from the
// protocol alone (it shares no code with the program's link): it answers the "CNPROP"
// handshake as the server end, switches RC4 encryption and zlib compression as it was told,
// reads 8-bit or UTF-16 text as the client's first bytes show, cuts lines at CR, answers
// GSTART, GENDSE, HEARTB requests and bare TTSYNC with scripted replies and records every line
// it receives, decoded, in order. One connection at a time, on a thread of its own; after a
// dropped connection it accepts the next one. All functions may be called from any thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Gives the socket fd a send buffer of bytes (the system's SO_SNDBUF); false when refused. For a
// client whose network should hold little of what it sends.
bool SetSocketSendBuffer(int fd, int bytes);

class NQTestServer {
public:
    NQTestServer();
    // Stops the server (Stop).
    ~NQTestServer();
    NQTestServer(const NQTestServer&) = delete;
    NQTestServer& operator=(const NQTestServer&) = delete;

    // Listens on 127.0.0.1 with a free port; connections get keys from the pass phrase and are
    // switched to the chosen encryption and compression at the handshake. False when the
    // socket cannot be made or the server already runs.
    bool Start(const std::string& passPhrase, bool encrypt, bool compress);
    // As Start, on the given port (for a server that comes back where it was).
    bool StartOnPort(const std::string& passPhrase, bool encrypt, bool compress, unsigned port);
    // As Start, on a free port from 10000 to highest (the port setting of the program is
    // bounded below the range the system hands out).
    bool StartBelow(const std::string& passPhrase, bool encrypt, bool compress, unsigned highest);
    // Closes the connection and the listener and ends the thread.
    void Stop();
    // The port it listens on; 0 before Start.
    unsigned Port() const { return m_nPort; }

    // The answer to "GSTART" and to "GENDSE", a whole line without its CR ("GSTART 0",
    // "GENDSE 1"); empty: no answer. Defaults "GSTART 0" and "GENDSE 0".
    void SetGstartReply(const std::string& line);
    void SetGendseReply(const std::string& line);
    // The time-synchronisation data sent after the handshake and on a bare "TTSYNC"; empty:
    // none is sent. Default: the server's UTC time, "YYYYMMDDThhmmssZ".
    void SetSyncData(const std::string& data);

    // Sends line (a CR is added) on the current connection under its flags; false without one.
    bool Send(const std::string& line);
    // Sends count copies of line (a CR added to each) under the connection's flags: with
    // compression as one block of the stream, made piece by piece, so that a flood of millions of
    // lines needs little memory here. False without a connection or when it could not be sent.
    bool SendRepeated(const std::string& line, size_t count);
    // The current connection is no longer read: what its peer sends stays in the network. The
    // next connection is read as usual.
    void StopReading();
    // The receive buffer of the connections accepted from now on, in bytes (the system's SO_RCVBUF,
    // set on the listener before Start); 0: the system's default.
    void SetReceiveBufferSize(int bytes);
    // Sends bytes that are no compressed data, under the connection's encryption, so that the
    // client cannot decode its stream from there on; false without a compressed connection.
    bool SendCorruptBlock();
    // Ends the current connection as the server; the client sees it closed. Returns at once
    // when there is none; otherwise once the connection is closed.
    void DropConnection();

    // Every line received so far on every connection, in order, as UTF-8 without the CR.
    std::vector<std::string> Lines() const;
    // Lines received after the first skip lines.
    std::vector<std::string> LinesFrom(size_t skip) const;
    size_t LineCount() const;
    bool HasLine(const std::string& line) const;
    // Connections accepted so far; whether one is open; whether its handshake is done; whether
    // its text is UTF-16.
    int Connections() const;
    bool IsConnected() const;
    bool IsHandshakeDone() const;
    bool IsUnicode() const;

    // Called while a wait below waits (for example to run the client's event loop when client
    // and wait share a thread); null: the wait just sleeps.
    void SetPump(std::function<void()> pump);
    // Waits until done() holds or timeoutMs pass; returns done(). done runs without the
    // server's lock, so it may call the queries above.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
    // Waits for a received line equal to line.
    bool WaitForLine(const std::string& line, int timeoutMs = 5000);
    // Waits until count lines have been received in all.
    bool WaitForLineCount(size_t count, int timeoutMs = 5000);
    // Waits until count connections have been accepted and the last one finished its handshake.
    bool WaitForHandshake(int count, int timeoutMs = 5000);

private:
    struct Connection;

    bool Launch(int listenFd, const std::string& passPhrase, bool encrypt, bool compress);
    void Run();
    void Accept();
    void ReadFromClient();
    void Feed(const unsigned char* data, size_t length);
    void TakeLines();
    void OnLine(const std::string& line);
    bool SendLocked(const std::string& line);
    // The bytes of line and its CR in the connection's text encoding.
    std::string EncodeLocked(const std::string& line) const;
    // Deflates bytes into the connection's stream; false on a stream error.
    bool DeflateLocked(const std::string& bytes, int flush, std::string& packed);
    // Encrypts as the connection's flags say and writes; a failed write closes the connection.
    bool WriteLocked(std::string bytes);
    void CloseLocked();
    void Wake();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_thread;
    int m_listenFd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    bool m_bStop = false;
    bool m_bDropRequested = false;
    unsigned m_nPort = 0;
    int m_nReceiveBuffer = 0;
    std::string m_strPassPhrase;
    bool m_bEncrypt = true;
    bool m_bCompress = false;
    std::string m_strGstartReply = "GSTART 0";
    std::string m_strGendseReply = "GENDSE 0";
    bool m_bOwnSyncData = true;
    std::string m_strSyncData;
    std::unique_ptr<Connection> m_pConnection;
    std::vector<std::string> m_lines;
    int m_nConnections = 0;
    std::function<void()> m_pump;
};

} // namespace testsupport

// CAsyncSocketEx: the command socket. One TCP connection carrying text lines (a command word,
// parameters separated by spaces, a CR) in both directions: received bytes are decrypted,
// decompressed, cut into lines and dispatched through a table of command words; sent lines are
// encoded, compressed, encrypted and sent at once or queued until the network takes them.
// Every connection starts with the "CNPROP" handshake that switches encryption and
// compression on or off. All calls run on the thread that created the socket.
#pragma once

#include "net/SocketCommand.h"
#include "net/SocketCommandIndex.h"
#include "net/SocketSendBuffer.h"
#include "platform/base/Array.h"
#include "platform/base/FormatArg.h"
#include "platform/base/String.h"
#include "platform/net/AsyncSocket.h"

#include <zlib.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCryptKey;

// Handshake states of a connection.
enum {
    HS_NONE = 0,
    HS_STARTED = 1,
    HS_SERVER_REPLIED = 2,
    HS_DONE = 3,
    HS_FAILED = 4,
};

class CAsyncSocketEx : public CAsyncSocket, public std::enable_shared_from_this<CAsyncSocketEx> {
public:
    // A socket whose new connections start with the given encryption and compression.
    CAsyncSocketEx(bool defaultEncrypt, bool defaultCompress);
    ~CAsyncSocketEx() override;

    // Fills the command table once, clears the send queue, resets the connection state and
    // creates the handle with keep-alive. FALSE when the handle cannot be made.
    virtual BOOL CreateSocket(UINT port, int type, long events, LPCTSTR address);

    // Reads into the socket's own buffers (the arguments are not used): the text bytes added,
    // -1 when nothing could be delivered yet, 0 when the peer closed or another socket error
    // occurred. Input that cannot be decrypted or decompressed ends the connection (traced; the
    // close follows from the event loop) and gives 0, as does every call after it. Compressed
    // input is decoded at most up to a full line buffer a call; the rest follows on the next.
    int Receive(void* buffer = nullptr, int length = 0, int flags = 0) override;
    // The server half of the handshake for connected, which must be a CAsyncSocketEx. TRUE when
    // the connection was accepted, also after a failed handshake.
    BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* addressLength = nullptr) override;

    void OnReceive(int error) override;
    void OnSend(int error) override;
    // The client half of the handshake.
    void OnConnect(int error) override;
    // Ends the connection's state and, with auto-delete, deletes the object (through the event
    // loop, or after the dispatch running now). The caller touches no member afterwards.
    void OnClose(int error) override;

    // Back to a fresh connection: empty line buffer, not authorised, default flags, HS_NONE.
    virtual void ResetConnection();
    // The server end's choice for a new connection: encrypt true, compress false.
    virtual void GetConnectionProperties(bool& encrypt, bool& compress);
    // One receive and the dispatch of its complete lines, repeated while decoded input waits;
    // returns the bytes received, or what Receive returned when it gave none. A line longer
    // than kMaxLineLength is not dispatched: its bytes are dropped up to its terminator and the
    // drop is traced once. One call dispatches at most kCommandsPerTurn lines and decodes about
    // kMaxLineBuffer bytes: what is left goes on, first and in order, in a call that the event
    // loop makes later, so that the loop's other events are handled in between.
    virtual int ReceiveAndDispatch(int error);
    // Sends queued blocks in order until the network stops taking them.
    virtual void FlushSendQueue();
    // Removes length bytes and the terminator from the front of the unread lines; empties the
    // line buffer when that is negative or more than it holds.
    virtual void ConsumeLine(int length);
    // Looks the word up and runs its handler; true when a handler ran.
    virtual bool DispatchCommand(int& lineLength, const CString& word, const CString& parameters, bool& more);

    // Reports of bad lines; the base hands one text to TraceIn.
    virtual void OnUnknownCommand(const CString& word, const CString& parameters);
    virtual void OnCommandNotAllowed(const CString& word, const CString& parameters);
    virtual void OnParameterCountError(const CString& word, const CString& parameters, LONG expected, int received);
    virtual void OnCommandException(const CString& word, const CString& parameters, const CString& errorText);
    // A heartbeat reply's round trip; empty in the base.
    virtual void OnHeartbeatReply(ULONGLONG milliseconds) { }
    // The peer's time-synchronisation data: taken over by the utility library.
    virtual void OnTimeSyncData(const CString& data);

    // Formats printf-style and sends the line; the caller writes the terminating "\r".
    template <class... A> void SendCommand(LPCTSTR format, const A&... args)
    {
        const FormatArg list[] = { FormatArg(args)..., FormatArg(0) };
        SendFormatV(format, FormatArgList(list, sizeof...(A)));
    }
    virtual void SendFormatV(LPCTSTR format, FormatArgList args);
    // Encodes the text (UTF-16LE or the 8-bit code page) and sends it.
    virtual void SendText(const CString& text);
    // Compresses, encrypts and sends or queues length bytes; nothing for a null pointer. When
    // the queue would hold more than its limit, the connection is ended instead as a lost one
    // (traced; the close follows from the event loop) and nothing more goes out on it.
    virtual void SendRaw(const BYTE* data, int length);
    // A new heartbeat (empty payload: the current time) or the echo of payload.
    virtual void SendHeartbeat(const CString& payload, bool request);
    // "Socket from %s to %s" with the two names (swapped when reversed); empty without them.
    virtual CString GetDescription(bool reversed);
    // Closes the connection and runs OnClose(0) on the calling thread.
    virtual void CloseFromAnyThread();

    void SendTimeSync();
    void SendCurrentTime();

    // An empty parameter becomes U+0008, a space U+000C and a CR U+0007.
    static CString EscapeParameter(const CString& parameter);
    // The text, or "<invalid string>" when it holds a character that is neither white space nor
    // printable nor one of the escapes or the euro sign.
    static CString GetPrintable(const CString& text);
    // Cuts a line at its first space into word and parameters; a line without a space, or
    // beginning with one, is all word.
    static void SplitCommandLine(const CString& line, CString& word, CString& parameters);

    // "%s (%s) <-> %s (%s)": the names and addresses of the two ends.
    CString GetConnectionText() const;
    CString GetLocalAddressText() const;
    CString GetPeerAddressText() const;
    // Text bytes since the last close, or while compression is on the stream's totals before
    // (false) or after (true) compression.
    DWORD GetBytesSent(bool compressed) const;
    DWORD GetBytesReceived(bool compressed) const;
    LONG GetSendRatio() const;
    LONG GetReceiveRatio() const;

    // The current UTC time as "YYYY-MM-DDThh:mm:ss" and the local offset ("+01:30").
    static CString FormatIsoTime();
    // Records the peer's clock from a time text (difference, offset and span).
    void ParsePeerTime(const CString& text);
    // "domain\computer"; false when the computer name cannot be read.
    static bool GetIdentity(CString& identity);

    // Keys from the pass phrase (one a direction, each keystream from its start); false when
    // it is not 32 printable ASCII characters or the keys cannot be made.
    bool InitCrypto(const std::string& passPhrase);
    void ReleaseCrypto();
    // Copies at most targetSize bytes to target and en- or decrypts them there (in place when
    // source is target), continuing the keystream: the count, 0 without a key.
    int Encrypt(const BYTE* source, int length, BYTE* target, int targetSize);
    int Decrypt(const BYTE* source, int length, BYTE* target, int targetSize);
    // Fresh deflate (zlib format, the given level) and inflate streams; false on failure.
    bool InitCompression(int level);
    void ReleaseCompression();
    // One deflate or inflate call with Z_SYNC_FLUSH (a null source continues with the input
    // left): the bytes produced, 0 when there is nothing more, -1 on failure.
    int Deflate(const BYTE* source, int length, BYTE* target, int targetSize);
    int Inflate(const BYTE* source, int length, BYTE* target, int targetSize);

    // The pass phrase of both ends' keys; never shown, logged or traced.
    void SetPassPhrase(const std::string& passPhrase);
    // What the handshake loops do between passes (the default sleeps); for tests.
    void SetHandshakePause(std::function<void(DWORD)> pause) { m_fnPause = std::move(pause); }
    // The bytes the send queue may hold (default kMaxSendQueueBytes) and the commands one
    // receive event may dispatch (default kCommandsPerTurn, at least 1); for tests.
    void SetSendQueueLimit(size_t bytes) { m_nSendQueueLimit = bytes; }
    void SetCommandsPerTurn(int count) { m_nCommandsPerTurn = count > 0 ? count : 1; }

    LONG GetHandshakeState() const { return m_nHandshakeState; }
    bool IsAuthorised() const { return m_bAuthorised; }
    bool IsUnicode() const { return m_bUnicode; }
    bool IsEncrypting() const { return m_bEncrypt; }
    bool IsCompressing() const { return m_bCompress; }
    bool IsServerSide() const { return m_bServerSide; }
    const CString& GetPeerIdentity() const { return m_strPeerIdentity; }
    LONG GetPeerClockDifference() const { return m_nPeerClockDiff; }
    LONG GetPeerUTCOffset() const { return m_nPeerUTCOffset; }
    double GetPeerClockSpan() const { return m_dPeerClockSpan; }
    int GetPeerClockSpanStatus() const { return m_nPeerClockSpanStatus; }
    // Received bytes not yet consumed as lines, and the size of the buffer holding them.
    DWORD GetLineFill() const { return m_dwLineFill - m_dwLineStart; }
    DWORD GetLineCapacity() const { return m_dwLineCapacity; }
    size_t GetSendQueueLength() const { return m_SendQueue.size(); }
    // The bytes waiting in the send queue.
    size_t GetSendQueueBytes() const { return m_nSendQueueBytes; }

    // Trace hooks: printf-style, written nowhere in this system (OnTrace is empty).
    template <class... A> void TraceIn(LPCTSTR format, const A&... args)
    {
        CString text;
        text.Format(format, args...);
        OnTrace(true, text);
    }
    template <class... A> void TraceOut(LPCTSTR format, const A&... args)
    {
        CString text;
        text.Format(format, args...);
        OnTrace(false, text);
    }

    // The longest line handed to the dispatcher, in bytes without its terminator.
    static constexpr DWORD kMaxLineLength = 1u << 20;
    // The longest raw payload a command may announce; a longer one ends the connection before
    // anything is allocated for it.
    static constexpr DWORD kMaxPayloadLength = kMaxLineLength;
    // What may wait for a peer that does not read before the connection counts as lost.
    static constexpr size_t kMaxSendQueueBytes = 4u << 20;
    // The commands dispatched for one receive event.
    static constexpr int kCommandsPerTurn = 500;
    // Room for the longest line, its terminator and the start of the next read.
    static constexpr DWORD kMaxLineBuffer = kMaxLineLength + 32768;
    // The largest block of compressed input read at once.
    static constexpr DWORD kMaxCompressedInput = 65536;

    // Status values of the peer clock span.
    enum { SPAN_VALID = 0, SPAN_INVALID = 1, SPAN_NULL = 2 };

protected:
    // Adds the base command table; an override calls it first, then adds its own entries.
    virtual void InitCommands();
    // Adds an entry for word (owned by the table from now on).
    void AddCommand(LPCTSTR word, CSocketCommand* command);
    // Where a trace text would be written; nowhere in this system.
    virtual void OnTrace(bool input, const CString& text) { }

    void OnCNPROP(CStringArray& parameters);
    void OnCURTIM(CStringArray& parameters);
    void OnHEARTB(CStringArray& parameters);
    void OnTTSYNC(CStringArray& parameters);

    void ClearSendQueue();

    std::deque<std::unique_ptr<CSocketSendBuffer>> m_SendQueue;
    size_t m_nSendQueueBytes = 0;
    size_t m_nSendQueueLimit = kMaxSendQueueBytes;
    std::recursive_mutex m_csSend;
    // The received text: lines are read from m_dwLineStart up to m_dwLineFill, new bytes are
    // added at m_dwLineFill; m_dwLineScan is where the search for the next terminator goes on.
    std::vector<BYTE> m_LineBuffer;
    DWORD m_dwLineCapacity = 0;
    DWORD m_dwLineFill = 0;
    DWORD m_dwLineStart = 0;
    DWORD m_dwLineScan = 0;
    // The bytes of a line above the limit are being dropped up to its terminator.
    bool m_bDroppingLine = false;
    bool m_bUnicode = true;
    WORD m_wTerminatorSize = 2;
    bool m_bDetectEncoding = true;
    bool m_bEncodingDetected = false;
    std::vector<BYTE> m_CompressedInput;
    DWORD m_dwCompressedCapacity = 0;
    // The inflate stream holds text that did not fit into the line buffer yet.
    bool m_bInflatePending = false;
    // The last read filled the compressed-input buffer: it grows before the next read.
    bool m_bCompressedInputFull = false;
    // The input could not be decoded, or the peer does not read: the connection is being closed.
    bool m_bStreamBroken = false;
    // Complete lines may wait in the line buffer: they are dispatched before anything is read.
    bool m_bLinesPending = false;
    int m_nCommandsPerTurn = kCommandsPerTurn;
    // Commands the current receive event may still dispatch.
    int m_nTurnBudget = 0;
    std::vector<BYTE> m_Scratch;
    INT m_nScratchCapacity = 0;
    std::vector<BYTE> m_Payload;
    bool m_bPayload = false;
    DWORD m_dwPayloadExpected = 0;
    DWORD m_dwPayloadReceived = 0;
    bool m_bAuthorised = false;
    bool m_bWaiting = false;
    bool m_bAutoDelete = true;
    bool m_bDeletePending = false;
    std::atomic<INT> m_nDispatchCount { 0 };
    std::atomic<INT> m_nAcceptCount { 0 };
    CString m_strInputTracePath;
    CString m_strOutputTracePath;
    CString m_strTraceLineFormat;
    CString m_strLocalName;
    CString m_strRemoteName;
    DWORD m_dwBytesSent = 0;
    DWORD m_dwBytesReceived = 0;
    LONG m_nPeerClockDiff = 0;
    LONG m_nPeerUTCOffset = 0;
    double m_dPeerClockSpan = 0;
    int m_nPeerClockSpanStatus = SPAN_NULL;
    bool m_bTimeSync = true;
    DWORD m_dwOwnerThreadId = 0;
    UINT m_nCloseMessage = 0;
    bool m_bServerSide = false;
    CString m_strPeerIdentity;
    LONG m_nHandshakeState = HS_NONE;
    std::recursive_mutex m_csCommands;
    std::map<CString, std::unique_ptr<CSocketCommand>> m_Commands;
    std::shared_ptr<CAsyncSocketEx> m_pSelf;
    bool m_bEncrypt = false;
    bool m_bDefaultEncrypt = false;
    std::unique_ptr<CCryptKey> m_pEncryptKey;
    std::unique_ptr<CCryptKey> m_pDecryptKey;
    bool m_bCompress = false;
    bool m_bDefaultCompress = false;
    z_stream m_Deflate {};
    z_stream m_Inflate {};
    bool m_bDeflateReady = false;
    bool m_bInflateReady = false;

private:
    // Self-deletion once no dispatch or accept runs on the object.
    void DeleteWhenIdle();
    void TakeSelfReference();

    static constexpr DWORD kLineBufferStart = 32768;
    // Line buffer upkeep: every byte is moved at most once for each time it is consumed, so the
    // cost grows with the bytes received, not with the lines times the buffer.
    void EmptyLineBuffer();
    void CompactLineBuffer();
    void GrowLineBuffer(DWORD extra);
    void MakeLineRoom();
    void TidyLineBuffer();
    // The length of the next complete line, or -1 (the search goes on there next time).
    int FindLineEnd();
    int FindUtf16LineEnd();
    void RemoveLine(int length);
    // The line being read is above the limit: traced once, and its bytes so far dropped.
    void StartDroppingLine();
    void DropLineBytes();
    // Cuts and dispatches the complete lines; false when a handler ended the pass.
    bool DispatchLines();
    // Traces the failure, withdraws the authorisation and ends the connection; gives 0.
    int CloseUndecodable(LPCTSTR what);
    // Ends the connection as a lost one with error: nothing more is read, dispatched or sent.
    void CloseBroken(int error);
    // Puts the unsent rest of a block behind the queue, or ends the connection when the queue
    // would hold more than its limit.
    void QueueBlock(const BYTE* data, int length);
    int ReceiveCompressed();
    // Deflates data into the scratch buffer, growing it until the whole block is out.
    int CompressBlock(const BYTE* data, int length);
    void Pause(DWORD milliseconds);
    template <class H, class... A> void CallHandler(const CSocketCommand& command, A&&... args);
    void CallCallback(const CSocketCommand& command, CStringArray& split, int& lineLength, bool& more);
    void TakePayload(const CSocketCommand& command, CStringArray& split, int& lineLength, bool& more);
    bool RunParametersCheck(const CSocketCommand& command, const CString& word, const CString& parameters,
        CStringArray& split, int& lineLength);

    // The entry of word, through the index (built again after AddCommand changed the table).
    CSocketCommand* FindCommand(const CString& word)
    {
        if (m_bCommandIndexStale || !m_CommandIndex.IsBuiltFor(m_Commands.size()))
            BuildCommandIndex();
        return m_CommandIndex.Find(word);
    }
    void BuildCommandIndex();
    // SplitCommandLine within the line's own text: the word stays in line.
    static void CutCommandLine(CString& line, CString& parameters);

    CSocketCommandIndex m_CommandIndex;
    bool m_bCommandIndexStale = true;
    std::string m_strPassPhrase;
    std::function<void(DWORD)> m_fnPause;
    // ConsumeLine calls so far: tells the dispatcher whether a failed handler consumed its line.
    DWORD m_dwConsumed = 0;
};

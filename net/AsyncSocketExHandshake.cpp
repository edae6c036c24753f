// The command socket's connection handshake, encryption, compression, heartbeat and clock
// commands.
#include "net/AsyncSocketEx.h"

#include "net/PassPhrase.h"
#include "platform/base/Exception.h"
#include "platform/base/SystemTime.h"
#include "platform/crypt/CryptKey.h"
#include "platform/sys/ComputerName.h"
#include "platform/sys/ConfigStore.h"
#include "platform/sys/LocalTime.h"
#include "platform/sys/Thread.h"
#include "store/StaticTools.h"
#include "store/TimeTools.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// Handshake polling budget: the client makes up to 60 receive passes and the server up to 20. Each
// pass that finds no data waits kPassPause ms, so waiting totals at most about 3 s and 1 s.
constexpr int kClientPasses = 60;
constexpr int kServerPasses = 20;
constexpr DWORD kPassPause = 50;
// Bound, in days, for m_dPeerClockSpan in either direction; a span outside it marks the peer clock
// as invalid.
constexpr double kSpanLimit = 3615897.0;

// Current UTC time as a FILETIME count of 100-nanosecond intervals, the unit that the heartbeat
// and clock code subtract and divide.
ULONGLONG NowFileTime()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeToU64(now);
}

} // namespace

void CAsyncSocketEx::Pause(DWORD milliseconds)
{
    // An installed pause hook replaces the thread sleep, so the handshake wait can be driven
    // without blocking the thread.
    if (m_fnPause)
        m_fnPause(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void CAsyncSocketEx::SetPassPhrase(const std::string& passPhrase)
{
    // The old characters are overwritten with zeros before the string takes the new phrase.
    // InitCrypto then drops the old keys and derives new ones, leaving none when the phrase is not
    // valid.
    std::fill(m_strPassPhrase.begin(), m_strPassPhrase.end(), '\0');
    m_strPassPhrase = passPhrase;
    InitCrypto(m_strPassPhrase);
}

void CAsyncSocketEx::OnConnect(int error)
{
    CAsyncSocket::OnConnect(error);
    if (error != 0)
        return;
    TakeSelfReference();
    m_bServerSide = false;
    // A client works out the peer's text encoding from the first two bytes received, in
    // ReceiveAndDispatch.
    m_bDetectEncoding = true;
    m_bEncodingDetected = false;
    m_bStreamBroken = false;
    m_dwOwnerThreadId = GetCurrentThreadId();
    InitCrypto(m_strPassPhrase);
    // Level -1 is zlib's default compression level; both streams are reset, so a reconnect starts
    // with fresh dictionaries.
    InitCompression(-1);
    // The handshake lines are always encrypted and never compressed.
    bool encrypt = m_bEncrypt;
    bool compress = m_bCompress;
    m_bEncrypt = true;
    m_bCompress = false;
    m_nHandshakeState = HS_STARTED;
    CString identity;
    // Sends "CNPROP time identity", or just "CNPROP time"; the server's reply runs OnCNPROP, which
    // sets HS_DONE.
    if (GetIdentity(identity))
        SendCommand(u"CNPROP %s %s\r", FormatIsoTime(), EscapeParameter(identity));
    else
        SendCommand(u"CNPROP %s\r", FormatIsoTime());
    // Each pass dispatches whatever has arrived. A result of 0 means closed or failed and -1 means
    // nothing yet (would block), so only the -1 case waits.
    for (int pass = 0; pass < kClientPasses; ++pass) {
        int result = ReceiveAndDispatch(0);
        if (result == 0)
            break;
        if (m_nHandshakeState == HS_DONE)
            return;
        if (result == -1)
            Pause(kPassPause);
    }
    if (m_nHandshakeState != HS_DONE) {
        // A server without the handshake goes on with the connection's defaults.
        m_nHandshakeState = HS_FAILED;
        m_bEncrypt = encrypt;
        m_bCompress = compress;
    }
}

BOOL CAsyncSocketEx::Accept(CAsyncSocket& connectedSocket, SOCKADDR* address, int* addressLength)
{
    // Plain CAsyncSocket targets take the base accept with no handshake.
    CAsyncSocketEx* connected = dynamic_cast<CAsyncSocketEx*>(&connectedSocket);
    if (!connected)
        return CAsyncSocket::Accept(connectedSocket, address, addressLength);
    connected->m_bServerSide = true;
    connected->m_bStreamBroken = false;
    connected->m_dwOwnerThreadId = GetCurrentThreadId();
    // The accept count stays raised while the handshake runs and is lowered on each way out, right
    // before DeleteWhenIdle.
    ++connected->m_nAcceptCount;
    {
        std::lock_guard<std::recursive_mutex> lock(connected->m_csCommands);
        // The command table is filled once, under the command lock, before any line is dispatched.
        if (connected->m_Commands.empty())
            connected->InitCommands();
    }
    bool encrypt = connected->m_bEncrypt;
    bool compress = connected->m_bCompress;
    // As in OnConnect, handshake lines go encrypted and uncompressed; the old flags come back if
    // the handshake fails.
    connected->m_bEncrypt = true;
    connected->m_bCompress = false;
    connected->m_nHandshakeState = HS_STARTED;

    SOCKADDR local {};
    int filled = 0;
    BOOL accepted = CAsyncSocket::Accept(*connected, &local, &filled);
    CString ip;
    USHORT port = 0;
    // Bytes 2-3 of the address are the port, high byte first, and bytes 4-7 are the IPv4 address;
    // for example, bytes 0x1F,0x90 give port 8080. Fewer than 8 filled bytes leave an empty
    // address and port 0 in the traces.
    if (filled >= 8) {
        ip.Format(u"%u.%u.%u.%u", local.data[4], local.data[5], local.data[6], local.data[7]);
        port = static_cast<USHORT>((local.data[2] << 8) | local.data[3]);
    }
    if (!accepted) {
        int error = GetLastError();
        connected->TraceIn(u"SOCKET ACCEPT FAILED with error %d - IP Address: %s, Port: %hu", error, ip, port);
        connected->TraceOut(u"SOCKET ACCEPT FAILED with error %d - IP Address: %s, Port: %hu", error, ip, port);
        --connected->m_nAcceptCount;
        connected->DeleteWhenIdle();
        return FALSE;
    }
    // Only the bytes the accept filled in are copied to the caller.
    if (address)
        std::memcpy(address, &local, static_cast<size_t>(filled));
    connected->TraceIn(u"SOCKET ACCEPTED - IP Address: %s, Port: %hu", ip, port);
    connected->TraceOut(u"SOCKET ACCEPTED - IP Address: %s, Port: %hu", ip, port);
    // The server waits here for the client's first CNPROP, stopping on a closed read or once
    // HS_DONE is set.
    for (int pass = 0; pass < kServerPasses; ++pass) {
        int result = connected->ReceiveAndDispatch(0);
        if (result == 0 || connected->m_nHandshakeState == HS_DONE)
            break;
        if (result == -1)
            connected->Pause(kPassPause);
    }
    if (connected->m_nHandshakeState != HS_DONE) {
        connected->m_nHandshakeState = HS_FAILED;
        connected->m_bEncrypt = encrypt;
        connected->m_bCompress = compress;
        // Lines left over from the failed handshake were read under forced encryption, so they are
        // thrown away before the restored settings apply.
        connected->EmptyLineBuffer();
        connected->TraceIn(
            u"SOCKET handshake failed; reverted back to default settings - IP Address: %s, Port: %hu", ip, port);
        connected->TraceOut(
            u"SOCKET handshake failed; reverted back to default settings - IP Address: %s, Port: %hu", ip, port);
    }
    // A delete requested during the handshake turns the accept into a failure while still
    // balancing the accept count.
    if (connected->m_bDeletePending) {
        --connected->m_nAcceptCount;
        connected->DeleteWhenIdle();
        return FALSE;
    }
    connected->TakeSelfReference();
    --connected->m_nAcceptCount;
    connected->DeleteWhenIdle();
    return TRUE;
}

void CAsyncSocketEx::OnCNPROP(CStringArray& parameters)
{
    INT_PTR count = parameters.GetSize();
    // The handshake fixed the connection's properties: a peer cannot switch encryption or
    // compression later on.
    if (m_nHandshakeState == HS_DONE) {
        CString text;
        for (INT_PTR n = 0; n < count; ++n)
            text += (n > 0 ? u" " : u"") + parameters[n];
        TraceIn(u"ERROR - COMMAND CNPROP IGNORED AFTER THE HANDSHAKE (Parameters: %s).", GetPrintable(text));
        return;
    }
    // Server side: one parameter is the client's time and two add its identity; zero parameters is
    // the client's closing bare CNPROP.
    if (m_bServerSide) {
        if (count == 0) {
            // A handshake already given up as failed stays failed.
            if (m_nHandshakeState != HS_FAILED)
                m_nHandshakeState = HS_DONE;
            // On the server, time sync data goes out only when m_bTimeSync is set; the client
            // makes the opposite test at the end of this method.
            if (m_bTimeSync)
                SendTimeSync();
            return;
        }
        if (count == 1) {
            if (m_nHandshakeState != HS_FAILED)
                m_nHandshakeState = HS_SERVER_REPLIED;
            ParsePeerTime(parameters[0]);
            m_strPeerIdentity.Empty();
        } else {
            ParsePeerTime(parameters[0]);
            m_strPeerIdentity = parameters[1];
        }
        // Defaults are encrypted and uncompressed, which GetConnectionProperties may change before
        // the reply announces them as 1/0 flags.
        bool encrypt = true;
        bool compress = false;
        GetConnectionProperties(encrypt, compress);
        CString identity;
        // The server states its identity only to a client that sent one.
        if (count >= 2 && GetIdentity(identity))
            SendCommand(
                u"CNPROP %s %d %d %s\r", FormatIsoTime(), encrypt ? 1 : 0, compress ? 1 : 0, EscapeParameter(identity));
        else
            SendCommand(u"CNPROP %s %d %d\r", FormatIsoTime(), encrypt ? 1 : 0, compress ? 1 : 0);
        // The new flags are applied only after SendCommand, so the reply itself still goes with
        // the handshake settings.
        m_bEncrypt = encrypt;
        m_bCompress = compress;
        return;
    }
    // Client side: a reply needs a time, an encryption flag and a compression flag; shorter
    // replies are ignored and the handshake keeps waiting.
    if (count < 3)
        return;
    ParsePeerTime(parameters[0]);
    m_bEncrypt = CStaticTools::ToBool(parameters[1]);
    m_bCompress = CStaticTools::ToBool(parameters[2]);
    m_strPeerIdentity = count > 3 ? parameters[3] : CString();
    // The bare CNPROP, sent with the settings just adopted, reaches the server's zero-parameter
    // branch, which sets HS_DONE there.
    SendCommand(u"CNPROP\r");
    m_nHandshakeState = HS_DONE;
    if (!m_bTimeSync)
        SendTimeSync();
}

void CAsyncSocketEx::OnCURTIM(CStringArray& parameters)
{
    ParsePeerTime(parameters[0]);
}

void CAsyncSocketEx::OnHEARTB(CStringArray& parameters)
{
    if (parameters.GetSize() < 2)
        throw CInvalidArgException();
    // A request (first parameter true) is echoed straight back as a reply carrying the same stamp;
    // a reply measures the round trip.
    bool request = CStaticTools::ToBool(parameters[0]);
    if (request) {
        SendHeartbeat(parameters[1], false);
        return;
    }
    const CString& stamp = parameters[1];
    // Only a 20-digit stamp in the form SendHeartbeat writes is measured: ten decimal digits for
    // the high half of the FILETIME, then ten for the low half.
    if (stamp.GetLength() != 20)
        return;
    ULONGLONG sent
        = (static_cast<ULONGLONG>(CStaticTools::ToDWORD(stamp.Left(10))) << 32) | CStaticTools::ToDWORD(stamp.Mid(10));
    ULONGLONG now = NowFileTime();
    // The 100-ns units divided by 10000 give milliseconds: a difference of 5,000,000 reports 500,
    // and a stamp from the future reports 0.
    OnHeartbeatReply(now > sent ? (now - sent) / 10000 : 0);
}

void CAsyncSocketEx::SendHeartbeat(const CString& payload, bool request)
{
    // An empty payload means a new stamp of the current time; otherwise the peer's payload is
    // echoed.
    if (payload.IsEmpty()) {
        ULONGLONG now = NowFileTime();
        SendCommand(
            u"HEARTB %d %010lu%010lu\r", request ? 1 : 0, static_cast<DWORD>(now >> 32), static_cast<DWORD>(now));
    } else {
        // The echo goes back as one parameter whatever the peer put into it.
        SendCommand(u"HEARTB %d %s\r", request ? 1 : 0, EscapeParameter(payload));
    }
}

void CAsyncSocketEx::OnTTSYNC(CStringArray& parameters)
{
    // No parameter means the peer is asking for our data; one parameter is data to store.
    if (parameters.GetSize() == 0)
        SendTimeSync();
    else
        OnTimeSyncData(parameters[0]);
}

void CAsyncSocketEx::OnTimeSyncData(const CString& data)
{
    CTimeTools::SetSyncData(data);
}

void CAsyncSocketEx::SendTimeSync()
{
    // Escaped, so that empty data is not taken for a request (two ends would ask each other
    // for ever).
    SendCommand(u"TTSYNC %s\r", EscapeParameter(CTimeTools::GetSyncData()));
}

void CAsyncSocketEx::SendCurrentTime()
{
    SendCommand(u"CURTIM %s\r", FormatIsoTime());
}

CString CAsyncSocketEx::FormatIsoTime()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    // The local shift from UTC in minutes: -330 writes "-05:30" and 60 writes "+01:00". The date
    // and clock fields are the UTC system time.
    LONG offset = CStaticTools::GetTimeShiftUTC();
    LONG magnitude = offset < 0 ? -offset : offset;
    CString text;
    text.Format(u"%04u-%02u-%02uT%02u:%02u:%02u%s%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
        now.wSecond, offset < 0 ? u"-" : u"+", magnitude / 60, magnitude % 60);
    return text;
}

void CAsyncSocketEx::ParsePeerTime(const CString& text)
{
    auto field = [&](int first, int count) { return CStaticTools::ToInt(text.Mid(first, count)); };
    // "YYYY-MM-DDTHH:MM:SS+HH:MM" has 25 characters; shorter text gives no offset and an invalid
    // time.
    bool complete = text.GetLength() >= 25;
    int offsetHours = complete ? field(19, 3) : 0;
    // The minutes stand after the colon that follows the hours.
    int offsetMinutes = complete ? field(23, 2) : 0;
    SYSTEMTIME peerTime;
    FILETIME peerFile;
    bool valid = false;
    if (complete) {
        // Fields outside the WORD range become 0 instead of wrapping; SystemTimeToFileTime decides
        // whether the resulting date is valid.
        auto word = [](int value) { return static_cast<WORD>(value < 0 || value > 0xFFFF ? 0 : value); };
        peerTime.wYear = word(field(0, 4));
        peerTime.wMonth = word(field(5, 2));
        peerTime.wDay = word(field(8, 2));
        peerTime.wHour = word(field(11, 2));
        peerTime.wMinute = word(field(14, 2));
        peerTime.wSecond = word(field(17, 2));
        valid = SystemTimeToFileTime(&peerTime, &peerFile);
    }
    // A time that cannot be converted counts as 0.
    ULONGLONG peer = valid ? FileTimeToU64(peerFile) : 0;
    // Seconds by which our clock is ahead of the peer's: FILETIME ticks divided by 10,000,000,
    // then clamped to the LONG range.
    long long difference = (static_cast<long long>(NowFileTime()) - static_cast<long long>(peer)) / 10000000LL;
    difference = std::clamp<long long>(difference, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
    m_nPeerClockDiff = static_cast<LONG>(difference);
    // The minutes take their sign from character 19, while the hours carry the sign inside their
    // own three-character field.
    bool negative = text.GetLength() > 19 && text[19] == u'-';
    m_nPeerUTCOffset = offsetHours * 60 + (negative ? -offsetMinutes : offsetMinutes);
    // Span in days: the offset difference in minutes over 1440, plus the clock difference in
    // seconds over 86400. For example, peer offset 60, local offset 0 and equal clocks give
    // 60/1440, about 0.042.
    m_dPeerClockSpan = (m_nPeerUTCOffset - CStaticTools::GetTimeShiftUTC()) / 1440.0 + m_nPeerClockDiff / 86400.0;
    m_nPeerClockSpanStatus
        = valid && m_dPeerClockSpan >= -kSpanLimit && m_dPeerClockSpan <= kSpanLimit ? SPAN_VALID : SPAN_INVALID;
}

bool CAsyncSocketEx::GetIdentity(CString& identity)
{
    CString computer;
    if (!GetComputerName(computer))
        return false;
    // The domain is configured ([NQSocket] Domain); without one the identity is "\\COMPUTER".
    CString domain;
    CConfigStore::ReadString(u"NQSocket", u"Domain", domain);
    identity.Format(u"%s\\%s", domain, computer);
    return true;
}

bool CAsyncSocketEx::InitCrypto(const std::string& passPhrase)
{
    // The keys are dropped first, so an invalid phrase leaves the socket with no keys, and Encrypt
    // and Decrypt then return 0.
    ReleaseCrypto();
    if (!IsValidPassPhrase(passPhrase))
        return false;
    // Two separate key objects come from one phrase, so sending and receiving each process through
    // their own.
    m_pEncryptKey = CCryptKey::FromPassPhrase(passPhrase);
    m_pDecryptKey = CCryptKey::FromPassPhrase(passPhrase);
    return m_pEncryptKey && m_pDecryptKey;
}

void CAsyncSocketEx::ReleaseCrypto()
{
    m_pEncryptKey.reset();
    m_pDecryptKey.reset();
}

int CAsyncSocketEx::Encrypt(const BYTE* source, int length, BYTE* target, int targetSize)
{
    if (!m_pEncryptKey)
        return 0;
    // At most targetSize bytes are processed, and a negative length counts as 0. Data is moved to
    // the target first and transformed there, so source and target may be the same buffer.
    int count = std::max(0, std::min(length, targetSize));
    if (source != target)
        std::memmove(target, source, static_cast<size_t>(count));
    m_pEncryptKey->Process(target, static_cast<size_t>(count));
    return count;
}

int CAsyncSocketEx::Decrypt(const BYTE* source, int length, BYTE* target, int targetSize)
{
    // Receive treats a count other than the bytes read as undecodable, which is how a missing key
    // closes the connection.
    if (!m_pDecryptKey)
        return 0;
    int count = std::max(0, std::min(length, targetSize));
    if (source != target)
        std::memmove(target, source, static_cast<size_t>(count));
    m_pDecryptKey->Process(target, static_cast<size_t>(count));
    return count;
}

bool CAsyncSocketEx::InitCompression(int level)
{
    ReleaseCompression();
    // Uses windowBits 15 and memLevel 8 with the default strategy; Inflate reads the same zlib
    // format with window 15.
    if (deflateInit2(&m_Deflate, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_bDeflateReady = true;
    // If inflate setup fails, deflate stays marked ready, so ReleaseCompression still ends it.
    if (inflateInit2(&m_Inflate, 15) != Z_OK)
        return false;
    m_bInflateReady = true;
    return true;
}

void CAsyncSocketEx::ReleaseCompression()
{
    m_bInflatePending = false;
    if (m_bDeflateReady)
        deflateEnd(&m_Deflate);
    if (m_bInflateReady)
        inflateEnd(&m_Inflate);
    m_bDeflateReady = false;
    m_bInflateReady = false;
    // Zeroing leaves zalloc, zfree and opaque null, which zlib's init functions read as "use the
    // default allocator".
    std::memset(&m_Deflate, 0, sizeof m_Deflate);
    std::memset(&m_Inflate, 0, sizeof m_Inflate);
}

int CAsyncSocketEx::Deflate(const BYTE* source, int length, BYTE* target, int targetSize)
{
    if (!m_bDeflateReady)
        return -1;
    // Without new input the stream keeps its leftover next_in, so a call with a null source drains
    // output still held from earlier input.
    bool input = source && length >= 1;
    if (input) {
        m_Deflate.next_in = const_cast<Bytef*>(source);
        m_Deflate.avail_in = static_cast<uInt>(length);
    }
    m_Deflate.next_out = target;
    m_Deflate.avail_out = static_cast<uInt>(targetSize);
    // Z_SYNC_FLUSH ends each call's output on a byte boundary, so the peer can inflate everything
    // sent so far.
    int result = deflate(&m_Deflate, Z_SYNC_FLUSH);
    // Z_BUF_ERROR with no new input means no progress was possible: 0 bytes, not an error.
    if (result == Z_BUF_ERROR && !input)
        return 0;
    if (result != Z_OK)
        return -1;
    // The bytes written: the space offered minus the space left.
    return targetSize - static_cast<int>(m_Deflate.avail_out);
}

int CAsyncSocketEx::Inflate(const BYTE* source, int length, BYTE* target, int targetSize)
{
    if (!m_bInflateReady)
        return -1;
    bool input = source && length >= 1;
    if (input) {
        m_Inflate.next_in = const_cast<Bytef*>(source);
        m_Inflate.avail_in = static_cast<uInt>(length);
    }
    m_Inflate.next_out = target;
    m_Inflate.avail_out = static_cast<uInt>(targetSize);
    // The sync flush hands out all the text that can be decoded from the input so far.
    int result = inflate(&m_Inflate, Z_SYNC_FLUSH);
    // Without new input there may simply be nothing more to give.
    if (result == Z_BUF_ERROR && !input)
        return 0;
    if (result != Z_OK)
        return -1;
    return targetSize - static_cast<int>(m_Inflate.avail_out);
}

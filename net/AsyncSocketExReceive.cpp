// The command socket's receive path: reading, decryption, decompression, the line buffer and
// the cutting of lines for the dispatcher.
#include "net/AsyncSocketEx.h"

#include "platform/base/Exception.h"
#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr DWORD kLineBufferGrowth = 32768;
constexpr DWORD kCompressedGrowth = 1024;
constexpr int kErrorTextLength = 256;

// Decodes into text, whose memory is used again from line to line.
void DecodeAnsi(const BYTE* data, int length, CString& text)
{
    std::u16string& units = text.Str();
    if (length <= 0) {
        units.clear();
        return;
    }
    LPCSTR source = reinterpret_cast<LPCSTR>(data);
    // A byte gives at most one unit in nearly every code page: one conversion, without asking
    // for the size first.
    units.resize(static_cast<size_t>(length));
    int size = MultiByteToWideChar(CP_ACP, 0, source, length, units.data(), length);
    if (size <= 0) {
        size = MultiByteToWideChar(CP_ACP, 0, source, length, nullptr, 0);
        units.assign(static_cast<size_t>(size > 0 ? size : 0), u'\0');
        if (size > 0)
            MultiByteToWideChar(CP_ACP, 0, source, length, units.data(), size);
        return;
    }
    units.resize(static_cast<size_t>(size));
}

void Widen(const BYTE* data, size_t length, CString& text)
{
    std::u16string& units = text.Str();
    if (units.size() != length)
        units.resize(length);
    char16_t* out = units.data();
    for (size_t n = 0; n < length; ++n)
        out[n] = data[n];
}

// Whether the code page reads plain ASCII as its own bytes, asked once for a pass of lines.
enum class AsciiAsIs { Unknown, Yes, No };

// What a pass over the bytes of an 8-bit line found: its length before the CR (-1: not found),
// its first space (the length when it has none) and whether all its bytes are ASCII.
struct LineScan {
    int length = -1;
    size_t space = 0;
    bool ascii = false;
};

// The scan of a line whose CR is among the first 16 bytes of available ones: most lines are
// short, and their end is found here without a call. Length -1 for any other line.
LineScan ScanShortLine(const BYTE* line, DWORD available)
{
    LineScan scan;
    const DWORD nearEnd = std::min<DWORD>(available, 16);
    size_t space = nearEnd;
    BYTE bits = 0;
    for (DWORD at = 0; at < nearEnd; ++at) {
        const BYTE b = line[at];
        if (b == 0x0D) {
            scan.length = static_cast<int>(at);
            scan.space = space < at ? space : at;
            scan.ascii = bits < 0x80;
            break;
        }
        bits |= b;
        if (b == ' ' && space == nearEnd)
            space = at;
    }
    return scan;
}

// The scan of a line of known length.
LineScan ScanLine(const BYTE* line, int length)
{
    LineScan scan;
    scan.length = length;
    scan.space = static_cast<size_t>(length);
    BYTE bits = 0;
    for (int at = 0; at < length; ++at) {
        bits |= line[at];
        if (line[at] == ' ' && scan.space == static_cast<size_t>(length))
            scan.space = static_cast<size_t>(at);
    }
    scan.ascii = bits < 0x80;
    return scan;
}

// A line of plain ASCII reads as its own bytes where the code page is UTF-8: widened and cut at
// its first space (as SplitCommandLine cuts) without the converter. False for any other line.
bool CutAsciiLine(const BYTE* data, const LineScan& scan, AsciiAsIs& asIs, CString& word, CString& parameters)
{
    if (!scan.ascii)
        return false;
    if (asIs == AsciiAsIs::Unknown)
        asIs = IsUtf8CodePage(CP_ACP) ? AsciiAsIs::Yes : AsciiAsIs::No;
    if (asIs == AsciiAsIs::No)
        return false;
    const size_t size = static_cast<size_t>(scan.length);
    if (scan.space == 0 || scan.space == size) {
        Widen(data, size, word);
        parameters.Empty();
    } else {
        Widen(data, scan.space, word);
        Widen(data + scan.space + 1, size - scan.space - 1, parameters);
    }
    return true;
}

void DecodeUtf16(const BYTE* data, int length, CString& text)
{
    std::u16string& units = text.Str();
    units.resize(static_cast<size_t>(length / 2));
    for (int n = 0; n + 1 < length; n += 2)
        units[static_cast<size_t>(n / 2)] = static_cast<char16_t>(data[n] | (data[n + 1] << 8));
}

} // namespace

void CAsyncSocketEx::EmptyLineBuffer()
{
    m_dwLineFill = 0;
    m_dwLineStart = 0;
    m_dwLineScan = 0;
    m_bDroppingLine = false;
}

void CAsyncSocketEx::CompactLineBuffer()
{
    DWORD unread = m_dwLineFill - m_dwLineStart;
    std::memmove(m_LineBuffer.data(), m_LineBuffer.data() + m_dwLineStart, unread);
    m_dwLineScan -= std::min(m_dwLineScan, m_dwLineStart);
    m_dwLineStart = 0;
    m_dwLineFill = unread;
}

void CAsyncSocketEx::GrowLineBuffer(DWORD extra)
{
    extra = std::min(extra, kMaxLineBuffer - std::min(kMaxLineBuffer, m_dwLineCapacity));
    if (extra == 0)
        return;
    m_LineBuffer.resize(static_cast<size_t>(m_dwLineCapacity) + extra);
    m_dwLineCapacity += extra;
}

void CAsyncSocketEx::MakeLineRoom()
{
    if (m_dwLineStart > 0 && m_dwLineFill == m_dwLineCapacity)
        CompactLineBuffer();
    if (m_dwLineFill == m_dwLineCapacity)
        GrowLineBuffer(kLineBufferGrowth);
    // Full at its largest, the unread text can only become a line above the limit.
    if (m_dwLineFill == m_dwLineCapacity)
        DropLineBytes();
}

void CAsyncSocketEx::TidyLineBuffer()
{
    DWORD unread = m_dwLineFill - m_dwLineStart;
    if (unread == 0) {
        m_dwLineFill = m_dwLineStart = m_dwLineScan = 0;
    }
    auto burstOver = [this] {
        DWORD waiting = 0;
        return !m_bInflatePending && !(IOCtl(FIONREAD, &waiting) && waiting > 0);
    };
    if (m_dwLineCapacity > kLineBufferStart && unread <= kLineBufferStart && burstOver()) {
        // A long line or a burst is over: back to the size of a new connection.
        std::vector<BYTE> smaller(kLineBufferStart);
        std::memcpy(smaller.data(), m_LineBuffer.data() + m_dwLineStart, unread);
        m_LineBuffer.swap(smaller);
        m_dwLineCapacity = kLineBufferStart;
        m_dwLineScan -= std::min(m_dwLineScan, m_dwLineStart);
        m_dwLineStart = 0;
        m_dwLineFill = unread;
    } else if (m_dwLineStart > 0 && m_dwLineStart >= unread) {
        // Moves no more bytes than were consumed since the last move.
        CompactLineBuffer();
    }
}

int CAsyncSocketEx::FindLineEnd()
{
    if (m_bUnicode)
        return FindUtf16LineEnd();
    const BYTE* base = m_LineBuffer.data();
    DWORD from = std::max(m_dwLineScan, m_dwLineStart);
    const void* cr = std::memchr(base + from, 0x0D, m_dwLineFill - from);
    if (!cr) {
        m_dwLineScan = m_dwLineFill;
        return -1;
    }
    return static_cast<int>(static_cast<const BYTE*>(cr) - base - m_dwLineStart);
}

int CAsyncSocketEx::FindUtf16LineEnd()
{
    const BYTE* base = m_LineBuffer.data();
    DWORD from = std::max(m_dwLineScan, m_dwLineStart);
    // A terminator is the unit 0x000D at an even offset from the line's start.
    from = m_dwLineStart + ((from - m_dwLineStart) & ~1u);
    while (from + 1 < m_dwLineFill) {
        const void* found = std::memchr(base + from, 0x0D, m_dwLineFill - from - 1);
        if (!found)
            break;
        DWORD at = static_cast<DWORD>(static_cast<const BYTE*>(found) - base);
        bool even = ((at - m_dwLineStart) & 1u) == 0;
        if (even && base[at + 1] == 0)
            return static_cast<int>(at - m_dwLineStart);
        from = even ? at + 2 : at + 1;
    }
    m_dwLineScan = m_dwLineStart + ((m_dwLineFill - m_dwLineStart) & ~1u);
    return -1;
}

inline void CAsyncSocketEx::RemoveLine(int length)
{
    long long total = static_cast<long long>(length) + m_wTerminatorSize;
    if (length < 0 || total > m_dwLineFill - m_dwLineStart) {
        m_dwLineFill = m_dwLineStart = m_dwLineScan = 0;
        return;
    }
    m_dwLineStart += static_cast<DWORD>(total);
    m_dwLineScan = m_dwLineStart;
    if (m_dwLineStart == m_dwLineFill)
        m_dwLineFill = m_dwLineStart = m_dwLineScan = 0;
}

void CAsyncSocketEx::ConsumeLine(int length)
{
    ++m_dwConsumed;
    RemoveLine(length);
}

void CAsyncSocketEx::StartDroppingLine()
{
    if (m_bDroppingLine)
        return;
    TraceIn(u"ERROR - LINE OF MORE THAN %lu BYTES DROPPED.", kMaxLineLength);
    m_bDroppingLine = true;
}

void CAsyncSocketEx::DropLineBytes()
{
    StartDroppingLine();
    // An odd byte in UTF-16 is the first half of a character: it stays.
    DWORD unread = m_dwLineFill - m_dwLineStart;
    m_dwLineStart += m_bUnicode ? unread & ~1u : unread;
    m_dwLineScan = m_dwLineStart;
    if (m_dwLineStart == m_dwLineFill)
        m_dwLineFill = m_dwLineStart = m_dwLineScan = 0;
}

int CAsyncSocketEx::CloseUndecodable(LPCTSTR what)
{
    TraceIn(u"ERROR - RECEIVED DATA CANNOT BE %s; CONNECTION CLOSED.", what);
    CloseBroken(WSAECONNABORTED);
    return 0;
}

void CAsyncSocketEx::CloseBroken(int error)
{
    m_bStreamBroken = true;
    m_bInflatePending = false;
    m_bLinesPending = false;
    // Nothing more can be read or answered on this connection: it is lost as a broken one is.
    m_bAuthorised = false;
    ClearSendQueue();
    CloseWithError(error);
}

int CAsyncSocketEx::Receive(void*, int, int)
{
    if (m_bStreamBroken)
        return 0;
    if (m_bCompress)
        return ReceiveCompressed();
    bool toPayload = m_bPayload && m_dwPayloadReceived < m_dwPayloadExpected;
    if (!toPayload)
        MakeLineRoom();
    BYTE* at = toPayload ? m_Payload.data() + m_dwPayloadReceived : m_LineBuffer.data() + m_dwLineFill;
    DWORD space = toPayload ? m_dwPayloadExpected - m_dwPayloadReceived : m_dwLineCapacity - m_dwLineFill;
    int n = CAsyncSocket::Receive(at, static_cast<int>(space));
    if (n < 1)
        return n == 0 ? 0 : (GetLastError() == WSAEWOULDBLOCK ? -1 : 0);
    if (m_bEncrypt && Decrypt(at, n, at, n) != n)
        return CloseUndecodable(u"DECRYPTED");
    if (toPayload) {
        m_dwPayloadReceived += static_cast<DWORD>(n);
        return n;
    }
    m_dwLineFill += static_cast<DWORD>(n);
    if (static_cast<DWORD>(n) == space) {
        // More is probably waiting: room for it at once.
        DWORD waiting = 0;
        DWORD extra = kLineBufferGrowth;
        if (IOCtl(FIONREAD, &waiting) && waiting > kLineBufferGrowth)
            extra = waiting;
        GrowLineBuffer(extra);
    }
    return n;
}

int CAsyncSocketEx::ReceiveCompressed()
{
    const BYTE* source = nullptr;
    int length = 0;
    if (!m_bInflatePending) {
        if (m_bCompressedInputFull) {
            // The inflate stream has used every byte of the buffer: it may be replaced now.
            DWORD waiting = 0;
            DWORD extra = kCompressedGrowth;
            if (IOCtl(FIONREAD, &waiting) && waiting > kLineBufferGrowth)
                extra += waiting;
            // What waits on the socket is the peer's to choose: the buffer stays within its bound.
            extra = std::min(extra, kMaxCompressedInput - std::min(kMaxCompressedInput, m_dwCompressedCapacity));
            if (extra > 0) {
                m_CompressedInput.resize(static_cast<size_t>(m_dwCompressedCapacity) + extra);
                m_dwCompressedCapacity += extra;
            }
            m_bCompressedInputFull = false;
        }
        int n = CAsyncSocket::Receive(m_CompressedInput.data(), static_cast<int>(m_dwCompressedCapacity));
        if (n < 1)
            return n == 0 ? 0 : (GetLastError() == WSAEWOULDBLOCK ? -1 : 0);
        if (m_bEncrypt && Decrypt(m_CompressedInput.data(), n, m_CompressedInput.data(), n) != n)
            return CloseUndecodable(u"DECRYPTED");
        m_bCompressedInputFull = static_cast<DWORD>(n) == m_dwCompressedCapacity;
        source = m_CompressedInput.data();
        length = n;
    }
    m_bInflatePending = false;
    int total = 0;
    // The stream may hold more than the space offered: it goes on without new input until it
    // has given everything, or until the line buffer is full at its largest. Then the lines are
    // handled first and the rest follows (so a little input never becomes a lot of memory).
    for (;;) {
        bool toPayload = m_bPayload && m_dwPayloadReceived < m_dwPayloadExpected;
        if (!toPayload) {
            if (total > 0 && m_dwLineStart == 0 && m_dwLineFill == m_dwLineCapacity
                && m_dwLineCapacity >= kMaxLineBuffer) {
                m_bInflatePending = true;
                break;
            }
            MakeLineRoom();
        }
        BYTE* at = toPayload ? m_Payload.data() + m_dwPayloadReceived : m_LineBuffer.data() + m_dwLineFill;
        DWORD space = toPayload ? m_dwPayloadExpected - m_dwPayloadReceived : m_dwLineCapacity - m_dwLineFill;
        int produced = Inflate(source, length, at, static_cast<int>(space));
        source = nullptr;
        length = 0;
        if (produced < 0)
            return CloseUndecodable(u"DECOMPRESSED");
        if (toPayload)
            m_dwPayloadReceived += static_cast<DWORD>(produced);
        else
            m_dwLineFill += static_cast<DWORD>(produced);
        total += produced;
        if (static_cast<DWORD>(produced) < space)
            break;
    }
    // A block whose end has not arrived yet gives no text: nothing to deliver yet, not a close.
    return total > 0 ? total : -1;
}

void CAsyncSocketEx::OnReceive(int error)
{
    std::shared_ptr<CAsyncSocketEx> hold = m_pSelf;
    ReceiveAndDispatch(error);
}

int CAsyncSocketEx::ReceiveAndDispatch(int error)
{
    m_nTurnBudget = m_nCommandsPerTurn;
    bool continued = m_bLinesPending;
    int result = -1;
    int total = 0;
    if (continued) {
        // The lines of earlier input go first: nothing new is read before they are handled.
        m_bLinesPending = false;
        if (!DispatchLines())
            return 0;
    }
    while (!m_bLinesPending && !m_bDeletePending && !m_bStreamBroken) {
        result = Receive();
        if (result < 1)
            break;
        total += result;
        m_dwBytesReceived += static_cast<DWORD>(result);
        // The encoding needs two bytes to be told apart.
        if (m_bDetectEncoding && !m_bEncodingDetected && m_dwLineFill - m_dwLineStart >= 2) {
            m_bUnicode = m_LineBuffer[m_dwLineStart + 1] == 0;
            m_wTerminatorSize = m_bUnicode ? 2 : 1;
            m_bEncodingDetected = true;
        }
        if (!DispatchLines())
            return 0;
        // A little compressed input may stand for a lot of text: a turn decodes a bounded part.
        if (!m_bInflatePending || static_cast<DWORD>(total) >= kMaxLineBuffer)
            break;
    }
    if (total == 0 && !continued)
        return result;
    // Text that the socket will not announce again (it is in the line buffer or the inflate
    // stream already) goes on from the event loop.
    if ((m_bLinesPending || m_bInflatePending) && !m_bStreamBroken && !m_bDeletePending)
        PostReceiveEvent();
    CAsyncSocket::OnReceive(error);
    DeleteWhenIdle();
    return total > 0 ? total : result;
}

bool CAsyncSocketEx::DispatchLines()
{
    bool undecided = m_bDetectEncoding && !m_bEncodingDetected;
    bool more = !undecided && !(m_bPayload && m_dwPayloadReceived < m_dwPayloadExpected);
    // Kept for the whole pass, so that a burst of lines needs no memory for each of them; a
    // handler that receives inside its own loop gets a pass with texts of its own.
    CString word, parameters;
    // The code page is asked once for the lines of a receive: a change of the locale by then
    // holds for all of them. Lines with other bytes ask the converter, which asks at each line.
    AsciiAsIs asciiAsIs = AsciiAsIs::Unknown;
    // The dispatch count stays up from one handler to the next while only the cutting runs
    // between them; it goes down before anything else is called, and when the pass is left.
    struct HeldCount {
        std::atomic<INT>& count;
        bool held = false;
        void Hold()
        {
            if (!held) {
                ++count;
                held = true;
            }
        }
        void Release()
        {
            if (held) {
                --count;
                held = false;
            }
        }
        ~HeldCount() { Release(); }
    } dispatching { m_nDispatchCount };
    while (more && !m_bStreamBroken) {
        if (m_nTurnBudget <= 0) {
            m_bLinesPending = true;
            break;
        }
        LineScan scan;
        if (!m_bUnicode)
            scan = ScanShortLine(m_LineBuffer.data() + m_dwLineStart, m_dwLineFill - m_dwLineStart);
        int lineLength = scan.length >= 0 ? scan.length : FindLineEnd();
        if (lineLength < 0) {
            dispatching.Release();
            if (m_bDroppingLine || m_dwLineFill - m_dwLineStart > kMaxLineLength)
                DropLineBytes();
            break;
        }
        if (m_bDroppingLine || static_cast<DWORD>(lineLength) > kMaxLineLength) {
            dispatching.Release();
            StartDroppingLine();
            m_bDroppingLine = false;
            RemoveLine(lineLength);
            continue;
        }
        const BYTE* text = m_LineBuffer.data() + m_dwLineStart;
        if (!m_bUnicode && scan.length < 0)
            scan = ScanLine(text, lineLength);
        // Plain ASCII is widened as it is; any other line is decoded into the word's text and
        // cut there.
        if (m_bUnicode || !CutAsciiLine(text, scan, asciiAsIs, word, parameters)) {
            if (m_bUnicode)
                DecodeUtf16(text, lineLength, word);
            else
                DecodeAnsi(text, lineLength, word);
            CutCommandLine(word, parameters);
        }

        DWORD consumedBefore = m_dwConsumed;
        bool failedHandler = false;
        dispatching.Hold();
        --m_nTurnBudget;
        // Only a handler that waits for more data stops the loop.
        more = true;
        try {
            DispatchCommand(lineLength, word, parameters, more);
        } catch (const CUserException&) {
            dispatching.Release();
            // The handler ended the pass on purpose; lines after it wait for the next receive.
            DeleteWhenIdle();
            return false;
        } catch (const CException& e) {
            OnCommandException(word, parameters, e.ErrorText().Left(kErrorTextLength));
            failedHandler = true;
        } catch (const std::exception& e) {
            OnCommandException(word, parameters, CString::FromUtf8(e.what()));
            failedHandler = true;
        } catch (...) {
            OnCommandException(word, parameters, CString());
            failedHandler = true;
        }
        if (failedHandler) {
            dispatching.Release();
            // Only the failing line is dropped; the lines received with it still count.
            if (m_dwConsumed == consumedBefore)
                ConsumeLine(lineLength);
            more = !(m_bPayload && m_dwPayloadReceived < m_dwPayloadExpected);
        }
    }
    dispatching.Release();
    TidyLineBuffer();
    return true;
}

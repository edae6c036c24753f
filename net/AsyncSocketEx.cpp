/*
 * A line-oriented command socket on top of CAsyncSocket. Each received line is split into a
 * command word and space-separated parameters and looked up in a word table, which InitCommands
 * fills on the first CreateSocket. The line is then checked against the entry's count rule and
 * handed to a member handler, a C callback or the payload collector, according to the entry's
 * kind. Outgoing text is encoded as UTF-16LE or ANSI, optionally compressed and encrypted in a
 * scratch buffer, and either sent at once or queued; OnSend drains the queue in order.
 * ResetConnection and OnClose restore per-connection state, and OnClose also decides when the
 * object is deleted.
 */
#include "net/AsyncSocketEx.h"

#include "platform/base/Exception.h"
#include "platform/crypt/CryptKey.h"
#include "platform/sys/CodePage.h"
#include "store/StaticTools.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr DWORD kCompressedStart = 1024;
constexpr INT kScratchStart = 1024;
// Reports of an unknown command cut the word and parameters to these lengths, keeping trace lines
// bounded.
constexpr int kWordReportLength = 16;
constexpr int kParametersReportLength = 128;
// The size up to which queued blocks share a buffer.
constexpr int kSendBlockSize = 65536;

// Wire escapes: a lone kEscapedEmpty stands for an empty parameter, kEscapedSpace for a space and
// kEscapedCR for a carriage return, so a parameter never carries a raw space or CR.
constexpr char16_t kEscapedEmpty = 0x0008;
constexpr char16_t kEscapedSpace = 0x000C;
constexpr char16_t kEscapedCR = 0x0007;

// The 8-bit text of the line stream is in the system's ANSI code page.
std::string EncodeAnsi(const CString& text)
{
    if (text.IsEmpty())
        return std::string();
    // The first call measures and the second converts; a zero or negative size (a failed
    // conversion) gives an empty string.
    int size = WideCharToMultiByte(CP_ACP, 0, text.GetString(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text.GetString(), text.GetLength(), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void Unescape(CString& parameter)
{
    // Reverses EscapeParameter. Only a parameter that is exactly one kEscapedEmpty becomes empty;
    // one inside longer text is kept as it is.
    parameter.Replace(kEscapedSpace, u' ');
    parameter.Replace(kEscapedCR, u'\r');
    if (parameter.GetLength() == 1 && parameter[0] == kEscapedEmpty)
        parameter.Empty();
}

} // namespace

// Runs the entry's member handler when it has the signature that its kind expects; an entry
// whose handler does not match does nothing.
template <class H, class... A> void CAsyncSocketEx::CallHandler(const CSocketCommand& command, A&&... args)
{
    // get_if gives null unless the variant holds exactly H, so an entry whose kind and handler do
    // not match is skipped.
    if (const H* handler = std::get_if<H>(&command.m_pfnHandler))
        (this->**handler)(std::forward<A>(args)...);
}

CAsyncSocketEx::CAsyncSocketEx(bool defaultEncrypt, bool defaultCompress)
    : m_LineBuffer(kLineBufferStart)
    , m_dwLineCapacity(kLineBufferStart)
    , m_CompressedInput(kCompressedStart)
    , m_dwCompressedCapacity(kCompressedStart)
    , m_Scratch(static_cast<size_t>(kScratchStart))
    , m_nScratchCapacity(kScratchStart)
    , m_strTraceLineFormat(u"%s : %s\r\n")
    , m_bDefaultEncrypt(defaultEncrypt)
    , m_bDefaultCompress(defaultCompress)
{
    // Set before ResetConnection, so the first reset already starts encoding detection from UTF-16
    // with a 2-byte terminator.
    m_bDetectEncoding = true;
    ResetConnection();
    InitCrypto(m_strPassPhrase);
    InitCompression(-1);
}

CAsyncSocketEx::~CAsyncSocketEx()
{
    ClearSendQueue();
    ReleaseCrypto();
    ReleaseCompression();
    // The pass phrase is overwritten with zeros before its storage is released.
    std::fill(m_strPassPhrase.begin(), m_strPassPhrase.end(), '\0');
}

void CAsyncSocketEx::InitCommands()
{
    // CURTIM and TTSYNC accept only listed parameter counts, HEARTB needs a minimum, and CNPROP
    // takes any count.
    AddCommand(u"CURTIM",
        new CSocketCommand(SocketHandler(&CAsyncSocketEx::OnCURTIM), CMD_ARRAY, false, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"CNPROP",
        new CSocketCommand(SocketHandler(&CAsyncSocketEx::OnCNPROP), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
    AddCommand(u"TTSYNC",
        new CSocketCommand(
            SocketHandler(&CAsyncSocketEx::OnTTSYNC), CMD_ARRAY, false, COUNT_ONE_OF, nullptr, 0, 1, -1));
    AddCommand(u"HEARTB",
        new CSocketCommand(SocketHandler(&CAsyncSocketEx::OnHEARTB), CMD_ARRAY, false, COUNT_MINIMUM, nullptr, 1, -1));
}

void CAsyncSocketEx::AddCommand(LPCTSTR word, CSocketCommand* command)
{
    // Registering a word again replaces and frees the earlier entry; the index is stale until
    // BuildCommandIndex runs.
    m_Commands[CString(word)].reset(command);
    m_bCommandIndexStale = true;
}

void CAsyncSocketEx::BuildCommandIndex()
{
    m_CommandIndex.Build(m_Commands);
    m_bCommandIndexStale = false;
}

BOOL CAsyncSocketEx::CreateSocket(UINT port, int type, long events, LPCTSTR address)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csCommands);
        // The table is filled once per object, under its lock; a later CreateSocket keeps it.
        if (m_Commands.empty())
            InitCommands();
    }
    // Queued bytes and parser state from an earlier connection must not leak into the new one.
    ClearSendQueue();
    ResetConnection();
    if (!Create(port, type, events, address))
        return FALSE;
    SetKeepAlive(true, 60000, 1000);
    return TRUE;
}

void CAsyncSocketEx::ResetConnection()
{
    EmptyLineBuffer();
    m_bInflatePending = false;
    m_bCompressedInputFull = false;
    m_bStreamBroken = false;
    m_bLinesPending = false;
    m_bAuthorised = false;
    // With detection on, each connection again assumes UTF-16 until its encoding is detected; with
    // it off, the last encoding stays.
    if (m_bDetectEncoding) {
        m_bEncodingDetected = false;
        m_bUnicode = true;
        m_wTerminatorSize = 2;
    }
    m_bEncrypt = m_bDefaultEncrypt;
    m_bCompress = m_bDefaultCompress;
    m_bServerSide = false;
    m_nHandshakeState = HS_NONE;
    m_Payload.clear();
    // A large payload buffer from the previous connection is released, not just emptied.
    m_Payload.shrink_to_fit();
    m_bPayload = false;
    m_dwPayloadExpected = 0;
    m_dwPayloadReceived = 0;
}

void CAsyncSocketEx::GetConnectionProperties(bool& encrypt, bool& compress)
{
    encrypt = true;
    compress = false;
}

void CAsyncSocketEx::ClearSendQueue()
{
    std::lock_guard<std::recursive_mutex> lock(m_csSend);
    m_SendQueue.clear();
    m_nSendQueueBytes = 0;
}

void CAsyncSocketEx::OnSend(int error)
{
    // Queued blocks go out before the base class handles the notification.
    FlushSendQueue();
    CAsyncSocket::OnSend(error);
}

void CAsyncSocketEx::SplitCommandLine(const CString& line, CString& word, CString& parameters)
{
    // No space (-1) or a leading space (0) keeps the whole line as the word. Example: "CURTIM 12"
    // gives word "CURTIM" and parameters "12".
    int space = line.Find(u' ');
    if (space <= 0) {
        word = line;
        parameters.Empty();
    } else {
        word = line.Left(space);
        parameters = line.Mid(space + 1);
    }
}

void CAsyncSocketEx::CutCommandLine(CString& line, CString& parameters)
{
    // Works in place: the line keeps only its word. With no space, or a space at position 0, the
    // line is left whole.
    std::u16string& text = line.Str();
    size_t space = text.find(u' ');
    if (space == std::u16string::npos || space == 0) {
        parameters.Empty();
        return;
    }
    parameters.Str().assign(text, space + 1, std::u16string::npos);
    text.resize(space);
}

bool CAsyncSocketEx::RunParametersCheck(
    const CSocketCommand& command, const CString& word, const CString& parameters, CStringArray& split, int& lineLength)
{
    // An empty text gives no parameter.
    if (!parameters.IsEmpty())
        CStaticTools::LireChaineSeparateurString(parameters, u' ', split);
    int number = static_cast<int>(split.GetSize());
    bool pass = true;
    LONG expected = -1;
    // Example: a minimum of {1} fails with 0 parameters and reports expected 1. A list {0, 1}
    // fails with 2 parameters and reports expected -1, because no single count applies.
    switch (command.m_nCountRule) {
    case COUNT_MINIMUM:
        if (command.m_Counts.IsEmpty())
            throw CInvalidArgException();
        expected = command.m_Counts[0];
        pass = number >= expected;
        break;
    case COUNT_ONE_OF:
        pass = std::find(command.m_Counts.begin(), command.m_Counts.end(), number) != command.m_Counts.end();
        expected = command.m_Counts.GetSize() == 1 ? command.m_Counts[0] : -1;
        break;
    default:
        break;
    }
    if (!pass) {
        OnParameterCountError(word, parameters, expected, number);
        // A rejected line is still consumed, so parsing moves past it without calling the handler.
        ConsumeLine(lineLength);
        return false;
    }
    // Parameters are counted on the escaped tokens and unescaped only after the check passes.
    for (CString& parameter : split)
        Unescape(parameter);
    return true;
}

bool CAsyncSocketEx::DispatchCommand(int& lineLength, const CString& word, const CString& parameters, bool& more)
{
    // Cleared on every dispatch; only the kinds that can ask for more data set it again.
    m_bWaiting = false;
    CSocketCommand* found = FindCommand(word);
    if (!found) {
        ConsumeLine(lineLength);
        OnUnknownCommand(word.Left(kWordReportLength), parameters.Left(kParametersReportLength));
        return false;
    }
    CSocketCommand& command = *found;
    if (command.m_bRestricted && !m_bAuthorised) {
        ConsumeLine(lineLength);
        OnCommandNotAllowed(word, parameters);
        return false;
    }
    if (command.m_nKind == CMD_TEXT) {
        // The text kinds get the whole raw parameter text, neither split nor unescaped.
        ConsumeLine(lineLength);
        CallHandler<CSocketCommand::TextHandler>(command, parameters);
        more = true;
        return true;
    }
    if (command.m_nKind == CMD_TEXT_MORE) {
        bool needMore = false;
        // The line is not consumed here: the handler gets lineLength by reference and sets
        // needMore to wait for more data, which stops further dispatch.
        CallHandler<CSocketCommand::TextMoreHandler>(command, parameters, lineLength, needMore);
        more = !needMore;
        m_bWaiting = needMore;
        return true;
    }
    CStringArray split;
    // No parameter passes any number and needs no unescaping.
    if ((!parameters.IsEmpty() || command.m_nCountRule != COUNT_ANY)
        && !RunParametersCheck(command, word, parameters, split, lineLength))
        return false;
    more = true;
    switch (command.m_nKind) {
    case CMD_ARRAY:
        ConsumeLine(lineLength);
        CallHandler<CSocketCommand::ArrayHandler>(command, split);
        break;
    case CMD_ARRAY_MORE: {
        bool needMore = false;
        CallHandler<CSocketCommand::ArrayMoreHandler>(command, split, lineLength, needMore);
        more = !needMore;
        m_bWaiting = needMore;
        break;
    }
    case CMD_CALLBACK:
    case CMD_CALLBACK_MORE:
        CallCallback(command, split, lineLength, more);
        break;
    case CMD_PAYLOAD:
        TakePayload(command, split, lineLength, more);
        break;
    default:
        break;
    }
    return true;
}

// Kept apart from DispatchCommand, so that the common kinds run through a small function.
void CAsyncSocketEx::CallCallback(const CSocketCommand& command, CStringArray& split, int& lineLength, bool& more)
{
    // The callbacks take mutable pointers, so each parameter is copied first. The pointers are
    // collected only after all copies exist, because growing the vector could move the strings and
    // leave earlier pointers dangling.
    std::vector<std::u16string> copies;
    std::vector<TCHAR*> pointers;
    for (const CString& parameter : split)
        copies.push_back(parameter.Str());
    for (std::u16string& copy : copies)
        pointers.push_back(copy.data());
    int count = static_cast<int>(pointers.size());
    if (command.m_nKind == CMD_CALLBACK) {
        ConsumeLine(lineLength);
        if (auto* callback = std::get_if<CSocketCommand::CallbackFn>(&command.m_pfnCallback))
            (*callback)(command.m_pContext, pointers.data(), count);
    } else {
        bool needMore = false;
        long long after = static_cast<long long>(GetLineFill()) - lineLength - m_wTerminatorSize;
        if (auto* callback = std::get_if<CSocketCommand::CallbackMoreFn>(&command.m_pfnCallback))
            (*callback)(command.m_pContext, pointers.data(), count, lineLength, static_cast<int>(std::max(0LL, after)),
                needMore);
        more = !needMore;
        m_bWaiting = needMore;
    }
}

void CAsyncSocketEx::TakePayload(const CSocketCommand& command, CStringArray& split, int& lineLength, bool& more)
{
    // On the first pass the length comes from the parameter at m_nPayloadLengthParam, the buffer
    // is sized, and bytes already behind the line are taken over.
    if (!m_bPayload) {
        int index = command.m_nPayloadLengthParam;
        if (index < 0 || index >= split.GetSize())
            throw CInvalidArgException();
        DWORD length = CStaticTools::ToDWORD(split[index]);
        if (length > kMaxPayloadLength) {
            // Its bytes would follow as lines: nothing after this line can be read.
            TraceIn(u"ERROR - PAYLOAD OF %lu BYTES REFUSED; CONNECTION CLOSED.", length);
            ConsumeLine(lineLength);
            more = false;
            CloseBroken(WSAECONNABORTED);
            return;
        }
        m_Payload.assign(length, 0);
        m_bPayload = true;
        m_dwPayloadExpected = length;
        m_dwPayloadReceived = 0;
        // Example: line start 0, length 20, terminator 2 and fill 50 give lineEnd 22 and behind
        // 28. A payload of 10 takes 10 bytes, shifts the other 18 down to position 22, and leaves
        // fill 40 with 10 received.
        DWORD lineEnd = m_dwLineStart + static_cast<DWORD>(lineLength) + m_wTerminatorSize;
        DWORD behind = m_dwLineFill > lineEnd ? m_dwLineFill - lineEnd : 0;
        DWORD moved = std::min(behind, length);
        std::memcpy(m_Payload.data(), m_LineBuffer.data() + lineEnd, moved);
        std::memmove(m_LineBuffer.data() + lineEnd, m_LineBuffer.data() + lineEnd + moved, behind - moved);
        m_dwLineFill -= moved;
        m_dwPayloadReceived = moved;
    }
    // When the payload is complete, the line is consumed and the state is reset before the handler
    // runs; swap leaves m_Payload empty. Otherwise the line stays in the buffer and reading waits
    // for the rest.
    if (m_dwPayloadReceived == m_dwPayloadExpected) {
        ConsumeLine(lineLength);
        std::vector<BYTE> payload;
        payload.swap(m_Payload);
        DWORD length = m_dwPayloadExpected;
        m_bPayload = false;
        m_dwPayloadExpected = 0;
        m_dwPayloadReceived = 0;
        CallHandler<CSocketCommand::PayloadHandler>(command, split, payload.data(), length);
    } else {
        more = false;
        m_bWaiting = true;
    }
}

void CAsyncSocketEx::OnUnknownCommand(const CString& word, const CString& parameters)
{
    TraceIn(u"ERROR - UNKNOWN COMMAND %s RECEIVED (Parameters: %s).", GetPrintable(word), GetPrintable(parameters));
}

void CAsyncSocketEx::OnCommandNotAllowed(const CString& word, const CString& parameters)
{
    TraceIn(u"ERROR - COMMAND %s NOT ALLOWED (Parameters: %s).", GetPrintable(word), GetPrintable(parameters));
}

void CAsyncSocketEx::OnParameterCountError(const CString& word, const CString& parameters, LONG expected, int received)
{
    // A negative expected count means no single count can be reported.
    if (expected >= 0)
        TraceIn(u"ERROR - COMMAND %s RECEIVED WITH INCORRECT NR OF PARAMETERS (Expected minimum %ld, Received %d, "
                u"Parameters: %s).",
            GetPrintable(word), expected, received, GetPrintable(parameters));
    else
        TraceIn(u"ERROR - COMMAND %s RECEIVED WITH INCORRECT NR OF PARAMETERS (Received %d, Parameters: %s).",
            GetPrintable(word), received, GetPrintable(parameters));
}

void CAsyncSocketEx::OnCommandException(const CString& word, const CString& parameters, const CString& errorText)
{
    TraceIn(u"ERROR - EXCEPTION WHILE PROCESSING COMMAND %s (Parameters: %s). Error: %s", GetPrintable(word),
        GetPrintable(parameters), GetPrintable(errorText));
}

CString CAsyncSocketEx::GetPrintable(const CString& text)
{
    // Any character that is a control character but neither whitespace nor an allowed escape (or
    // 0x20AC) replaces the whole text. Example: "A\tB" is kept, while text holding 0x01 becomes
    // "<invalid string>".
    for (char16_t ch : text.Str()) {
        bool white
            = ch == u' ' || (ch >= 0x09 && ch <= 0x0D) || ch == 0x85 || ch == 0xA0 || ch == 0x2028 || ch == 0x2029;
        bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0xFFFE || ch == 0xFFFF;
        bool allowed = ch == kEscapedCR || ch == kEscapedEmpty || ch == kEscapedSpace || ch == 0x20AC;
        if (!white && control && !allowed)
            return u"<invalid string>";
    }
    return text;
}

CString CAsyncSocketEx::EscapeParameter(const CString& parameter)
{
    // An empty parameter is sent as a lone kEscapedEmpty, so it still counts as one parameter.
    if (parameter.IsEmpty())
        return CString(kEscapedEmpty);
    CString text = parameter;
    text.Replace(u' ', kEscapedSpace);
    text.Replace(u'\r', kEscapedCR);
    return text;
}

void CAsyncSocketEx::SendFormatV(LPCTSTR format, FormatArgList args)
{
    CString text;
    text.FormatV(format, args);
    SendText(text);
}

void CAsyncSocketEx::SendText(const CString& text)
{
    // UTF-16 little-endian, low byte first: u'A' (0x0041) becomes the bytes 41 00.
    if (m_bUnicode) {
        std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()) * 2);
        for (int n = 0; n < text.GetLength(); ++n) {
            bytes[static_cast<size_t>(n) * 2] = static_cast<BYTE>(text[n] & 0xFF);
            bytes[static_cast<size_t>(n) * 2 + 1] = static_cast<BYTE>(text[n] >> 8);
        }
        SendRaw(bytes.data(), static_cast<int>(bytes.size()));
    } else {
        std::string bytes = EncodeAnsi(text);
        SendRaw(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
    }
}

int CAsyncSocketEx::CompressBlock(const BYTE* data, int length)
{
    // The buffer gets 32 bytes of room beyond the input; it is reallocated, and its contents
    // dropped, only when it is too small.
    if (m_nScratchCapacity < length + 32) {
        m_nScratchCapacity = length + 32;
        m_Scratch.assign(static_cast<size_t>(m_nScratchCapacity), 0);
    }
    int total = Deflate(data, length, m_Scratch.data(), m_nScratchCapacity);
    if (total < 0)
        return -1;
    // A block that did not fit is never cut: more room, and the stream goes on flushing.
    while (total == m_nScratchCapacity) {
        // Example: a full buffer of 1056 grows by max(1024, 528) to 2080. Deflate then continues
        // with no new input, and the loop ends once a call leaves room or adds nothing.
        INT grown = m_nScratchCapacity + std::max<INT>(1024, m_nScratchCapacity / 2);
        m_Scratch.resize(static_cast<size_t>(grown));
        m_nScratchCapacity = grown;
        int more = Deflate(nullptr, 0, m_Scratch.data() + total, m_nScratchCapacity - total);
        if (more < 0)
            return -1;
        total += more;
        if (more == 0)
            break;
    }
    return total;
}

void CAsyncSocketEx::SendRaw(const BYTE* data, int length)
{
    if (!data)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_csSend);
    // The connection is being closed: nothing more is compressed or queued for it.
    if (m_bStreamBroken)
        return;
    // The count is taken before compression or encryption; GetBytesSent falls back to it.
    m_dwBytesSent += static_cast<DWORD>(length);
    const BYTE* out = data;
    int outLength = length;
    if (m_bCompress) {
        outLength = CompressBlock(data, length);
        if (outLength < 0)
            return;
        out = m_Scratch.data();
    }
    if (m_bEncrypt) {
        // After compression the capacity already covers outLength, so the buffer is reallocated
        // only when uncompressed data is encrypted.
        if (m_nScratchCapacity < outLength) {
            m_nScratchCapacity = outLength;
            m_Scratch.assign(static_cast<size_t>(outLength), 0);
        }
        // A block whose encrypted length differs from its input length is dropped.
        if (Encrypt(out, outLength, m_Scratch.data(), m_nScratchCapacity) != outLength)
            return;
        out = m_Scratch.data();
    }
    if (outLength <= 0)
        return;
    // Older blocks go first; a block goes out at once only behind an empty queue.
    if (!m_SendQueue.empty())
        FlushSendQueue();
    int sent = 0;
    if (m_SendQueue.empty()) {
        sent = Send(out, outLength);
        if (sent == outLength)
            return;
        sent = std::max(sent, 0);
    }
    QueueBlock(out + sent, outLength - sent);
}

void CAsyncSocketEx::QueueBlock(const BYTE* data, int length)
{
    // Going over the limit closes the connection with WSAENOBUFS instead of queuing the block.
    if (m_nSendQueueBytes + static_cast<size_t>(length) > m_nSendQueueLimit) {
        // A peer that does not read would make the queue grow without end.
        TraceOut(u"ERROR - MORE THAN %lu BYTES WAITING TO BE SENT; CONNECTION CLOSED.",
            static_cast<DWORD>(std::min<size_t>(m_nSendQueueLimit, 0xFFFFFFFFu)));
        CloseBroken(WSAENOBUFS);
        return;
    }
    // Behind the block going out now, small blocks share one buffer: a peer that reads slowly
    // must not cost an allocation for each line.
    CSocketSendBuffer* tail = m_SendQueue.size() > 1 ? m_SendQueue.back().get() : nullptr;
    if (tail && tail->GetLength() + length <= kSendBlockSize)
        tail->Append(data, length, kSendBlockSize);
    else
        m_SendQueue.push_back(std::make_unique<CSocketSendBuffer>(data, length));
    m_nSendQueueBytes += static_cast<size_t>(length);
}

void CAsyncSocketEx::FlushSendQueue()
{
    std::lock_guard<std::recursive_mutex> lock(m_csSend);
    while (!m_SendQueue.empty()) {
        CSocketSendBuffer& head = *m_SendQueue.front();
        // The loop stops at the first partial or failed send; the next OnSend resumes from the
        // unsent part.
        int sent = Send(head.GetUnsent(), head.GetUnsentLength());
        if (sent == head.GetUnsentLength()) {
            m_nSendQueueBytes -= static_cast<size_t>(sent);
            m_SendQueue.pop_front();
            continue;
        }
        if (sent > 0) {
            head.MarkSent(sent);
            m_nSendQueueBytes -= static_cast<size_t>(sent);
        }
        break;
    }
}

CString CAsyncSocketEx::GetDescription(bool reversed)
{
    // If either name is missing, the answer is empty.
    if (m_strLocalName.IsEmpty() || m_strRemoteName.IsEmpty())
        return CString();
    CString text;
    if (reversed)
        text.Format(u"Socket from %s to %s", m_strRemoteName, m_strLocalName);
    else
        text.Format(u"Socket from %s to %s", m_strLocalName, m_strRemoteName);
    return text;
}

CString CAsyncSocketEx::GetLocalAddressText() const
{
    CString address, text;
    UINT port = 0;
    if (!GetSockName(address, port))
        return text;
    // The port is cast to USHORT to match %hu.
    text.Format(u"%s:%hu", address, static_cast<USHORT>(port));
    return text;
}

CString CAsyncSocketEx::GetPeerAddressText() const
{
    CString address, text;
    UINT port = 0;
    if (!GetPeerName(address, port))
        return text;
    text.Format(u"%s:%hu", address, static_cast<USHORT>(port));
    return text;
}

CString CAsyncSocketEx::GetConnectionText() const
{
    CString text;
    text.Format(u"%s (%s) <-> %s (%s)", m_strLocalName, GetLocalAddressText(), m_strRemoteName, GetPeerAddressText());
    return text;
}

DWORD CAsyncSocketEx::GetBytesSent(bool compressed) const
{
    // When the deflate stream is ready, total_in counts the bytes before compression and total_out
    // the bytes after; inflate mirrors this for received data.
    if (m_bCompress && m_bDeflateReady)
        return static_cast<DWORD>(compressed ? m_Deflate.total_out : m_Deflate.total_in);
    return m_dwBytesSent;
}

DWORD CAsyncSocketEx::GetBytesReceived(bool compressed) const
{
    if (m_bCompress && m_bInflateReady)
        return static_cast<DWORD>(compressed ? m_Inflate.total_in : m_Inflate.total_out);
    return m_dwBytesReceived;
}

LONG CAsyncSocketEx::GetSendRatio() const
{
    DWORD after = GetBytesSent(true);
    // Integer ratio: 1000 bytes before and 300 after give 3. Nothing sent after compression gives
    // 0 instead of a division by zero.
    return after == 0 ? 0 : static_cast<LONG>(GetBytesSent(false) / after);
}

LONG CAsyncSocketEx::GetReceiveRatio() const
{
    DWORD before = GetBytesReceived(true);
    return before == 0 ? 0 : static_cast<LONG>(GetBytesReceived(false) / before);
}

void CAsyncSocketEx::TakeSelfReference()
{
    try {
        // shared_from_this throws bad_weak_ptr when no shared pointer owns the object. The
        // reference keeps the object alive until OnClose drops it.
        m_pSelf = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        // Not owned by a shared pointer: no reference to take.
    }
}

void CAsyncSocketEx::OnClose(int error)
{
    if (m_bCompress) {
        TraceIn(u"SOCKET CLOSED (error %d) - Received (uncompressed): %s, Received (compressed): %s, Compression "
                u"ratio: %ld:1",
            error, CStaticTools::FormatBytes(GetBytesReceived(false)),
            CStaticTools::FormatBytes(GetBytesReceived(true)), GetReceiveRatio());
        TraceOut(u"SOCKET CLOSED (error %d) - Sent (uncompressed): %s, Sent (compressed): %s, Compression ratio: %ld:1",
            error, CStaticTools::FormatBytes(GetBytesSent(false)), CStaticTools::FormatBytes(GetBytesSent(true)),
            GetSendRatio());
    } else {
        TraceIn(u"SOCKET CLOSED (error %d) - Received: %s", error, CStaticTools::FormatBytes(GetBytesReceived(false)));
        TraceOut(u"SOCKET CLOSED (error %d) - Sent: %s", error, CStaticTools::FormatBytes(GetBytesSent(false)));
    }
    // The counters are zeroed only after the closing statistics have been traced.
    m_bAuthorised = false;
    m_nHandshakeState = HS_NONE;
    m_dwBytesSent = 0;
    m_dwBytesReceived = 0;
    ClearSendQueue();
    ReleaseCrypto();
    ReleaseCompression();
    CAsyncSocket::OnClose(error);
    // The self reference moves into a local, so the object outlives the rest of this function.
    std::shared_ptr<CAsyncSocketEx> self = std::move(m_pSelf);
    m_pSelf.reset();
    // An object owned by shared pointers is freed by its owners, never by itself.
    if (m_bAutoDelete && weak_from_this().expired()) {
        if (m_nDispatchCount < 1 && m_nAcceptCount < 1)
            DeleteLater();
        else
            m_bDeletePending = true;
    }
    // self goes out of scope last: a shared owner may release the object here.
}

void CAsyncSocketEx::DeleteWhenIdle()
{
    // Deletes only when the conditions OnClose checked still hold and no dispatch or accept is
    // active.
    if (m_bAutoDelete && m_bDeletePending && m_nDispatchCount <= 0 && m_nAcceptCount <= 0
        && weak_from_this().expired()) {
        m_bDeletePending = false;
        DeleteLater();
    }
}

void CAsyncSocketEx::CloseFromAnyThread()
{
    // No thread message is ever set up for this in the program: close here.
    Close();
    // OnClose runs right after Close with error 0, so statistics, state reset and a possible
    // deletion all happen in this call.
    OnClose(0);
}

/*
 * Runs one input through a CNQSocket subclass fed from a ScriptedTransport. Byte 0 sets the link's
 * modes, byte 1 the delivery size, and the rest is prepared as a peer would send it: deflated and
 * RC4-encrypted as the flags ask. FeedLink queues the prepared bytes in pieces, builds a CFeedLink
 * with matching modes and reads until the transport drains. It then pumps the event loop for lines
 * the link put off, and returns the dispatch count, whether the link closed, and the largest line
 * capacity seen. LinkFeedSeeds builds valid inputs in the same layout through Seed.
 */
#include "LinkFeed.h"

#include "net/NQSocket.h"
#include "platform/crypt/MD5.h"
#include "platform/crypt/RC4.h"
#include "platform/net/EventLoop.h"
#include "ScriptedTransport.h"
#include "WireDecoder.h"

#include <algorithm>

namespace {

const std::string kFeedPassPhrase = "Fz3!kP7#wQ1$eR5%tY9&uI2*oA6(sD0)";

enum : uint8_t {
    FEED_ENCRYPT = 0x01,
    FEED_COMPRESS = 0x02,
    FEED_DEFLATE_BODY = 0x04,
    FEED_UTF16 = 0x08,
    FEED_DETECT = 0x10,
    FEED_AUTHORISED = 0x20,
    FEED_HANDSHAKE = 0x40,
    FEED_SHORT_TURNS = 0x80,
};

// Receives at most this many times an input, so that no input can keep the feeder busy.
constexpr int kMaxReceives = 20000;

// Keeps its counters in public fields so FeedLink can read them between passes.
class CFeedLink : public CNQSocket {
public:
    explicit CFeedLink(uint8_t mode)
    {
        // The link lives on FeedLink's stack, so it must not delete itself when it closes.
        m_bAutoDelete = false;
        SetPassPhrase(kFeedPassPhrase);
        // A no-op pause, so the handshake never waits on the clock.
        SetHandshakePause([](DWORD) {});
        {
            // InitCommands runs with m_csCommands held.
            std::lock_guard<std::recursive_mutex> lock(m_csCommands);
            InitCommands();
        }
        m_bDetectEncoding = (mode & FEED_DETECT) != 0;
        m_bUnicode = (mode & FEED_UTF16) != 0;
        // Two bytes end a line in UTF-16, one in 8-bit text.
        m_wTerminatorSize = m_bUnicode ? 2 : 1;
        m_bEncrypt = (mode & FEED_ENCRYPT) != 0;
        m_bCompress = (mode & FEED_COMPRESS) != 0;
        m_bAuthorised = (mode & FEED_AUTHORISED) != 0;
        // At most 3 commands per receive event, so the rest is left to the event loop.
        if (mode & FEED_SHORT_TURNS)
            SetCommandsPerTurn(3);
    }

    bool DispatchCommand(int& lineLength, const CString& word, const CString& parameters, bool& more) override
    {
        // Counted before the base class runs, so refused lines count too; FeedLink's event-loop
        // pass watches this count for progress.
        ++m_nDispatched;
        return CNQSocket::DispatchCommand(lineLength, word, parameters, more);
    }
    void OnClose(int error) override
    {
        // FeedLink stops pumping events once this is set.
        m_bClosed = true;
        CNQSocket::OnClose(error);
    }

    size_t m_nDispatched = 0;
    bool m_bClosed = false;
};

void Encrypt(std::string& bytes)
{
    // The key is the MD5 digest of the pass phrase the link is given. A fresh RC4 state runs over
    // the whole wire as one stream, whatever pieces it is later cut into.
    CMD5::Digest key {};
    CMD5::Hash(kFeedPassPhrase.data(), kFeedPassPhrase.size(), key);
    CRC4 rc4(key.data(), key.size());
    rc4.Process(reinterpret_cast<BYTE*>(bytes.data()), bytes.size());
}

std::string Utf16(const std::string& text)
{
    // Each byte is followed by a zero, which is UTF-16LE only for ASCII: "A\r" becomes 41 00 0D
    // 00.
    std::string bytes;
    for (char ch : text) {
        bytes += ch;
        bytes += '\0';
    }
    return bytes;
}

std::string Seed(uint8_t mode, uint8_t piece, const std::string& body)
{
    // The layout FeedLink reads: mode byte, piece byte, then the body.
    return std::string(1, static_cast<char>(mode)) + std::string(1, static_cast<char>(piece)) + body;
}

} // namespace

LinkFeedResult FeedLink(const uint8_t* data, size_t size)
{
    LinkFeedResult result;
    // Without both header bytes: nothing dispatched, not closed, capacity 0.
    if (size < 2)
        return result;
    const uint8_t mode = data[0];
    // The piece size runs from 1 to 4081 bytes; byte 1 = 3 gives 49.
    const size_t piece = 1 + static_cast<size_t>(data[1]) * 16;
    std::string wire(reinterpret_cast<const char*>(data + 2), size - 2);
    // Without FEED_DEFLATE_BODY, a compressing link gets the body as it stands, so damage hits the
    // compressed stream itself. Deflating comes before encrypting, the reverse of the order in
    // which the link undoes them.
    if ((mode & FEED_COMPRESS) && (mode & FEED_DEFLATE_BODY))
        wire = DeflateAll(wire);
    // The handshake is always encrypted.
    if (mode & (FEED_ENCRYPT | FEED_HANDSHAKE))
        Encrypt(wire);

    ScriptedTransport transport;
    // For example, 100 bytes with a piece size of 49 arrive as 49, 49 and 2.
    for (size_t at = 0; at < wire.size(); at += piece)
        transport.Deliver(wire.substr(at, piece));
    CFeedLink link(mode);
    link.SetTransport(&transport);
    if (mode & FEED_HANDSHAKE)
        link.OnConnect(0);
    // Measured before the first receive as well, in case no receive happens.
    result.peakCapacity = link.GetLineCapacity();
    for (int n = 0; n < kMaxReceives && !transport.Drained(); ++n) {
        int received = link.ReceiveAndDispatch(0);
        result.peakCapacity = std::max(result.peakCapacity, link.GetLineCapacity());
        // A receive that returns 0 ends the reading even if input remains queued.
        if (received == 0)
            break;
    }
    // Lines left for later receive events, and a close that the link decided on, arrive through
    // the event loop.
    for (int n = 0; n < kMaxReceives; ++n) {
        size_t before = link.m_nDispatched;
        CEventLoop::ProcessEvents();
        // A pass that dispatches nothing new ends the pumping, as does a close; kMaxReceives
        // bounds the pumping in any case.
        if (link.m_nDispatched == before || link.m_bClosed)
            break;
    }
    result.dispatched = link.m_nDispatched;
    result.closed = link.m_bClosed;
    return result;
}

std::vector<std::string> LinkFeedSeeds()
{
    const std::string lines = "GSTART 0\rSTATIS 1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16\r"
                              "HEARTB 1 01234567890123456789\rHEARTB 0 01234567890123456789\rHEARTB 1\r"
                              "TTSYNC\rTTSYNC 20240102T030405Z\rCURTIM 2024-01-02T03:04:05+01:30\r"
                              "RELDID 5\rRELTAV 1 2\rRELEXT 3\rGENDSE 0\rGENDSE x\r \x0c\x07\x08\r"
                              "WORDWORDWORDWORDWORD "
        + std::string(200, 'p') + "\r";
    // Most seeds carry this flag so that restricted commands are taken rather than refused.
    const uint8_t accepted = FEED_AUTHORISED;
    return {
        Seed(accepted, 0, lines),
        Seed(0, 3, lines),
        Seed(accepted | FEED_DETECT, 1, Utf16(lines)),
        Seed(accepted | FEED_UTF16, 7, Utf16(lines)),
        Seed(accepted | FEED_ENCRYPT, 2, lines),
        Seed(accepted | FEED_COMPRESS | FEED_DEFLATE_BODY, 4, lines),
        Seed(accepted | FEED_ENCRYPT | FEED_COMPRESS | FEED_DEFLATE_BODY, 1, lines),
        // The compressed stream itself, for mutation below the text.
        Seed(accepted | FEED_COMPRESS, 2, DeflateAll(lines)),
        Seed(accepted | FEED_ENCRYPT | FEED_COMPRESS, 0, DeflateAll(lines + lines)),
        // Few commands a receive event: the rest of a receive waits for the next ones.
        Seed(accepted | FEED_SHORT_TURNS, 9, lines),
        Seed(accepted | FEED_SHORT_TURNS | FEED_COMPRESS, 1, DeflateAll(lines + lines + lines)),
        Seed(FEED_DETECT | FEED_HANDSHAKE, 5, "CNPROP 2024-01-02T03:04:05+00:00 1 0 DOM\\SRV\r" + lines),
        // A later CNPROP changes nothing.
        Seed(FEED_HANDSHAKE, 0,
            "CNPROP 2024-01-02T03:04:05-05:30 1 0\rGSTART 0\rCNPROP 2024-01-02T03:04:05 0 1\r" + lines),
        Seed(accepted, 255, "RELDID " + std::string(5000, '9') + "\rRELDID 1\r"),
    };
}

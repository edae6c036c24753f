/*
 * Tests ZipDeflate, a raw deflate compressor that pulls input through a read callback and pushes
 * output through a flush callback, using a caller-given buffer. Compress wires both callbacks to
 * strings, and Inflate decodes the result with zlib's raw inflate. Inflate also requires the
 * stream to end exactly at its last byte, so each round trip checks both the data and the reported
 * size. The inputs range from empty to incompressible, and are compressed at every level with
 * reads and buffers of many sizes. Other tests cover the exact bytes of edge cases, the level
 * checks with the flags they set, and a flush that fails.
 */
#include "utils/ZipDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One compression run: data is what the flush callback received, result is what ZipDeflate
// returned, and flags is the WORD it filled in.
struct Compressed {
    std::string data;
    ZipDeflateResult result;
    WORD flags = 0;
};

// Compresses input, handing it to the compressor in reads of at most readPiece bytes (a pipe
// delivers short reads) and taking output through a buffer of outSize bytes.
Compressed Compress(const std::string& input, int level, DWORD readPiece = 0xFFFFFFFF, DWORD outSize = 16384)
{
    Compressed c;
    size_t pos = 0;
    // Hands out at most the requested count, at most readPiece, and at most what remains. Once the
    // input is used up it returns 0.
    ZipDeflateRead read = [&](BYTE* buf, DWORD n) -> DWORD {
        const size_t take = std::min<size_t>({ n, readPiece, input.size() - pos });
        std::memcpy(buf, input.data() + pos, take);
        pos += take;
        return static_cast<DWORD>(take);
    };
    // Returns the full count, reporting every byte as written.
    ZipDeflateFlush flush = [&](const BYTE* data, DWORD n) -> DWORD {
        c.data.append(reinterpret_cast<const char*>(data), n);
        return n;
    };
    std::vector<BYTE> out(outSize);
    // The output buffer outlives the call, and c.data collects every flushed piece in order.
    c.result = ZipDeflate(level, read, flush, out.data(), outSize, c.flags);
    return c;
}

// Raw inflate (no header); fails the test unless the stream ends exactly at its last byte.
std::string Inflate(const std::string& deflated)
{
    z_stream zs {};
    // A window-bits value of -15 selects a raw deflate stream with no zlib or gzip header and a 32
    // KiB window.
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    std::string out;
    std::vector<unsigned char> buf(65536);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    zs.avail_in = static_cast<uInt>(deflated.size());
    int rc;
    // Each pass decodes into the 64 KiB buffer and appends what it filled. Z_OK means more may
    // follow, and any other code ends the loop.
    do {
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buf.data()), buf.size() - zs.avail_out);
    } while (rc == Z_OK);
    // Z_STREAM_END only: a stream that is cut short or damaged gives another code here.
    EXPECT_EQ(rc, Z_STREAM_END);
    EXPECT_EQ(zs.avail_in, 0u) << "the stream ends before its reported size";
    inflateEnd(&zs);
    return out;
}

std::string RandomBytes(size_t n, unsigned seed)
{
    // Seeded generators give the same bytes on every run, so streams from different calls can be
    // compared byte for byte.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& ch : s)
        ch = static_cast<char>(rng() & 0xff);
    return s;
}

// Text made of words, so that it compresses like prose and its matches reach far back.
std::string Text(size_t n, unsigned seed)
{
    // Twenty words, matching rng() % 20 below.
    static const char* words[] = { "the", "record", "location", "mailbox", "dialler", "server", "number", "of", "and",
        "restriction", "contact", "web", "internal", "external", "length", "a", "is", "for", "with", "tav" };
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % 20];
        // About one separator in twelve is a full stop with a line break; the rest are spaces.
        s += (rng() % 12 == 0) ? ".\n" : " ";
    }
    // The last word may pass n, so the text is cut to exactly n bytes.
    s.resize(n);
    return s;
}

struct Input {
    const char* name;
    std::string data;
};

// Five inputs: empty, one byte, a single repeated value, text and random bytes.
std::vector<Input> Inputs()
{
    return {
        { "empty", "" },
        { "one byte", "x" },
        { "100000 a", std::string(100000, 'a') },
        { "200 KiB text", Text(200 * 1024, 7) },
        { "70 KiB random", RandomBytes(70 * 1024, 11) },
    };
}

TEST(ZipDeflate, RoundTripsEveryInputAtEveryLevel)
{
    for (const Input& input : Inputs()) {
        // Levels 1 to 8 only; 0 and 9 are refused, as SpeedBitsAndLevelChecks shows.
        for (int level = 1; level <= 8; level++) {
            SCOPED_TRACE(std::string(input.name) + " level " + std::to_string(level));
            const Compressed c = Compress(input.data, level);
            EXPECT_FALSE(c.result.failed);
            // The reported size must match the bytes actually flushed.
            EXPECT_EQ(c.result.compressedSize, c.data.size());
            EXPECT_EQ(Inflate(c.data), input.data);
        }
    }
}

TEST(ZipDeflate, ShortReadsAndATinyOutputBufferGiveTheSameStream)
{
    // One input joining text, random bytes and a run, so that the short reads cross changes of
    // content.
    const std::string input = Text(150000, 3) + RandomBytes(40000, 5) + std::string(5000, 'z');
    for (int level : { 1, 4, 8 }) {
        SCOPED_TRACE(level);
        const Compressed whole = Compress(input, level);
        // Reads of at most 999 bytes and a 7-byte output buffer must give exactly the same stream
        // as single reads into a 16 KiB buffer. So neither the read size nor the buffer size may
        // change the output.
        const Compressed pieces = Compress(input, level, 999, 7);
        EXPECT_FALSE(pieces.result.failed);
        EXPECT_EQ(pieces.data, whole.data);
        EXPECT_EQ(Inflate(pieces.data), input);
    }
}

TEST(ZipDeflate, EmptyInputIsOneFixedBlockWithTheEndCode)
{
    const Compressed c = Compress("", 6);
    EXPECT_EQ(c.data, std::string("\x03\x00", 2));
    EXPECT_EQ(c.result.compressedSize, 2u);
}

TEST(ZipDeflate, IncompressibleInputFallsBackToStoredBlocks)
{
    // 20,000 bytes fit in a single stored block, whose length field holds at most 65,535.
    const std::string input = RandomBytes(20000, 1);
    const Compressed c = Compress(input, 6);
    ASSERT_GE(c.data.size(), 5u);
    // First block: last-block bit 1, type 00, padded to the byte; then length and complement.
    EXPECT_EQ(static_cast<unsigned char>(c.data[0]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(c.data[1]) | static_cast<unsigned char>(c.data[2]) << 8, 20000);
    EXPECT_EQ(static_cast<unsigned char>(c.data[3]) | static_cast<unsigned char>(c.data[4]) << 8, 0xFFFF ^ 20000);
    EXPECT_EQ(c.data.substr(5), input);
    // 5 header bytes plus the 20,000 stored bytes.
    EXPECT_EQ(c.result.compressedSize, 20005u);
}

TEST(ZipDeflate, OneRepeatedValueBecomesLongMatches)
{
    // 100,000 / 258 gives about 388 matches, which at about two bits each come to roughly 100
    // bytes, half the limit checked.
    const Compressed c = Compress(std::string(100000, 'a'), 8);
    // 100,000 bytes in matches of 258 cost about two bits each.
    EXPECT_LT(c.data.size(), 200u);
    EXPECT_EQ(Inflate(c.data), std::string(100000, 'a'));
}

TEST(ZipDeflate, SpeedBitsAndLevelChecks)
{
    struct Row {
        int level;
        WORD flags;
        bool failed;
    };
    // Each row gives a level, the flags expected from it and whether the result reports failure.
    // Only levels 0 and 9 fail.
    const Row rows[] = { { 0, 0, true }, { 1, 4, false }, { 2, 4, false }, { 3, 0, false }, { 5, 0, false },
        { 7, 0, false }, { 8, 2, false }, { 9, 0, true } };
    const std::string input = Text(5000, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const Compressed c = Compress(input, row.level);
        // The flags differ by level: 4 for levels 1 and 2, 2 for level 8 and 0 for the rest.
        EXPECT_EQ(c.flags, row.flags);
        EXPECT_EQ(c.result.failed, row.failed);
        // Even the refused levels produce a valid stream.
        EXPECT_EQ(Inflate(c.data), input);
    }
}

TEST(ZipDeflate, FailedFlushIsSeenAsAnInconsistency)
{
    const std::string input = RandomBytes(50000, 9);
    size_t pos = 0;
    ZipDeflateRead read = [&](BYTE* buf, DWORD n) -> DWORD {
        const size_t take = std::min<size_t>(n, input.size() - pos);
        std::memcpy(buf, input.data() + pos, take);
        pos += take;
        return static_cast<DWORD>(take);
    };
    // Reports that nothing was written on every flush.
    ZipDeflateFlush flush = [](const BYTE*, DWORD) -> DWORD { return 0; };
    std::vector<BYTE> out(16384);
    WORD flags = 0;
    // The result must be failed; the output is never inspected.
    EXPECT_TRUE(ZipDeflate(6, read, flush, out.data(), 16384, flags).failed);
}

TEST(ZipDeflate, MixedDataRoundTripsAcrossManyBlocksAndWindowSlides)
{
    // Several MiB of alternating kinds of content: many blocks, many slides, all block types.
    std::string input;
    // 24 chunks cycle through four kinds: text, random bytes, a run of one letter, and a
    // 20,000-byte text repeated at once. The repeat lets the second copy match data 20,000 bytes
    // back, inside the 32 KiB window.
    for (unsigned i = 0; i < 24; i++) {
        switch (i % 4) {
        case 0:
            input += Text(90000, i);
            break;
        case 1:
            input += RandomBytes(30000, i);
            break;
        case 2:
            input += std::string(70000, static_cast<char>('a' + i));
            break;
        default:
            input += Text(20000, 1) + Text(20000, 1);
            break;
        }
    }
    for (int level : { 1, 3, 4, 6, 8 }) {
        SCOPED_TRACE(level);
        // Reads of at most 12,345 bytes, so the read boundaries fall at odd places within each
        // chunk.
        const Compressed c = Compress(input, level, 12345);
        EXPECT_FALSE(c.result.failed);
        EXPECT_EQ(Inflate(c.data), input);
    }
}

} // namespace

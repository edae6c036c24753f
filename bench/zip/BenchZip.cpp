// Sizes and speed of the archive writer's Deflate compressor beside zlib's deflate, at levels 1, 6
// and 8, over a corpus made here: prose-like text, source code, a binary table and random bytes.
#include "utils/ZipDeflate.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// 4 << 20 = 4,194,304 bytes for each input; every maker cuts or fills to exactly this size.
constexpr size_t kSize = 4 << 20;

// Appends words and separators until the size is reached, then cuts the text at exactly kSize,
// which can split the last word.
std::string MakeText(std::mt19937& rng)
{
    static const char* words[] = { "the", "record", "location", "mailbox", "dialler", "server", "number", "of", "and",
        "restriction", "contact", "web", "internal", "external", "length", "a", "is", "for", "with", "tav", "when",
        "every", "overview", "property", "sheet", "undo", "redo", "database", "connection", "setting" };
    std::string s;
    while (s.size() < kSize) {
        // Zipf-like choice: short common words dominate.
        const unsigned r = rng() % 1000;
        // r below 400 picks from words 0 to 5, r from 400 to 799 picks from words 6 to 17, and the
        // rest pick from 18 to 29. For example, r = 523 gives 6 + 7 = 13, "external".
        const unsigned w = r < 400 ? r % 6 : r < 800 ? 6 + r % 12 : 18 + r % 12;
        s += words[w];
        // The second draw only happens when the first draw does not end a sentence.
        s += (rng() % 15 == 0) ? ".\n" : (rng() % 9 == 0) ? ", " : " ";
    }
    s.resize(kSize);
    return s;
}

// Six line shapes chosen at random; the growing id gives each function header a different class
// name.
std::string MakeSource(std::mt19937& rng)
{
    static const char* names[] = { "m_nSortColumn", "pRecord", "nIndex", "strText", "m_pSocket", "bResult", "nCount",
        "m_listCtrl", "dwFlags", "hItem" };
    std::string s;
    int id = 0;
    while (s.size() < kSize) {
        const char* a = names[rng() % 10];
        const char* b = names[rng() % 10];
        char line[256];
        switch (rng() % 6) {
        case 0:
            std::snprintf(
                line, sizeof line, "    if (%s != nullptr && %s > %u) {\n", a, b, static_cast<unsigned>(rng() % 100));
            break;
        case 1:
            std::snprintf(line, sizeof line, "        %s = %s->GetAt(%s);\n", a, b, a);
            break;
        case 2:
            std::snprintf(line, sizeof line, "    }\n");
            break;
        case 3:
            std::snprintf(line, sizeof line, "    // Keeps %s in step with %s.\n", a, b);
            break;
        case 4:
            std::snprintf(line, sizeof line, "void CItem%d::OnUpdate(CCmdUI* pCmdUI)\n{\n", id++);
            break;
        default:
            std::snprintf(line, sizeof line, "    return %s + %u;\n", b, static_cast<unsigned>(rng() % 10000));
            break;
        }
        s += line;
    }
    s.resize(kSize);
    return s;
}

// Each record is 32 bytes. The id occupies bytes 0 to 3 in native byte order, the count bytes 4
// and 5, and the flag byte 6. Bytes 8 to 23 hold "LOC" and five digits with a terminator, and
// bytes 24 to 27 hold the noise. kSize is exactly 131,072 records, so the resize cuts nothing.
std::string MakeBinary(std::mt19937& rng)
{
    // A table of fixed-size records: small counters, ids that grow, a few flag words and names.
    std::string s;
    uint32_t id = 1000;
    while (s.size() < kSize) {
        unsigned char rec[32] = {};
        id += 1 + rng() % 3;
        std::memcpy(rec, &id, 4);
        const uint16_t count = static_cast<uint16_t>(rng() % 50);
        std::memcpy(rec + 4, &count, 2);
        rec[6] = static_cast<unsigned char>(rng() % 4 == 0 ? 0x80 : 0x01);
        std::snprintf(reinterpret_cast<char*>(rec + 8), 16, "LOC%05u", id % 3000);
        const uint32_t noise = rng();
        // Copies 0 to 3 bytes of noise; the rest of the record stays zero.
        std::memcpy(rec + 24, &noise, rng() % 4);
        s.append(reinterpret_cast<char*>(rec), sizeof rec);
    }
    s.resize(kSize);
    return s;
}

std::string MakeRandom(std::mt19937& rng)
{
    std::string s(kSize, '\0');
    for (auto& ch : s)
        ch = static_cast<char>(rng());
    return s;
}

// Returns the compressed size only: the read callback hands out the input in order, and the flush
// callback counts the bytes without keeping them.
size_t Ours(const std::string& in, int level)
{
    size_t pos = 0;
    size_t out = 0;
    ZipDeflateRead read = [&](BYTE* buf, DWORD n) -> DWORD {
        // Once the input is used up this returns 0.
        const size_t take = std::min<size_t>(n, in.size() - pos);
        std::memcpy(buf, in.data() + pos, take);
        pos += take;
        return static_cast<DWORD>(take);
    };
    ZipDeflateFlush flush = [&](const BYTE*, DWORD n) -> DWORD {
        out += n;
        return n;
    };
    std::vector<BYTE> buf(16384);
    WORD flags = 0;
    ZipDeflate(level, read, flush, buf.data(), 16384, flags);
    return out;
}

// windowBits -15 makes a raw Deflate stream with no zlib header or trailer, matching the writer's
// output. Each call fills a 16 KiB output buffer, and the bytes produced are counted until
// Z_STREAM_END.
size_t Zlib(const std::string& in, int level)
{
    z_stream zs {};
    deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> buf(16384);
    size_t out = 0;
    size_t pos = 0;
    int rc;
    do {
        // The same 64 KiB input pieces as the writer gives its compressor.
        if (zs.avail_in == 0 && pos < in.size()) {
            const size_t take = std::min<size_t>(65536, in.size() - pos);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + pos));
            zs.avail_in = static_cast<uInt>(take);
            pos += take;
        }
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        // Once the last piece has been handed in, Z_FINISH is passed on every call, and the loop
        // keeps supplying fresh output space until deflate reports the end of the stream.
        rc = deflate(&zs, pos == in.size() ? Z_FINISH : Z_NO_FLUSH);
        out += buf.size() - zs.avail_out;
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

// The shortest of three runs; size keeps the last run's result, and the input is the same on every
// run.
template <class F> double BestSeconds(F f, size_t& size)
{
    double best = 1e9;
    for (int i = 0; i < 3; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        size = f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

} // namespace

int main()
{
    // One generator feeds all four makers in turn, so reordering the corpus changes its data.
    std::mt19937 rng(20261216);
    const struct {
        const char* name;
        std::string data;
    } corpus[] = {
        { "text", MakeText(rng) },
        { "source", MakeSource(rng) },
        { "binary", MakeBinary(rng) },
        { "random", MakeRandom(rng) },
    };
    std::printf("%-7s %5s %12s %12s %8s %10s %10s %7s\n", "input", "level", "ours bytes", "zlib bytes", "size %",
        "ours MB/s", "zlib MB/s", "speed");
    for (const auto& c : corpus) {
        for (int level : { 1, 6, 8 }) {
            size_t ours = 0, theirs = 0;
            const double tOurs = BestSeconds([&] { return Ours(c.data, level); }, ours);
            const double tZlib = BestSeconds([&] { return Zlib(c.data, level); }, theirs);
            const double mb = static_cast<double>(c.data.size()) / 1e6;
            // size % = (ours - zlib) / zlib x 100: for example, 1,050,000 against 1,000,000 bytes
            // gives +5.00%. speed = zlib time / our time, so a value above 1 means ours is faster.
            std::printf("%-7s %5d %12zu %12zu %+7.2f%% %10.1f %10.1f %6.2fx\n", c.name, level, ours, theirs,
                100.0 * (static_cast<double>(ours) - static_cast<double>(theirs)) / static_cast<double>(theirs),
                mb / tOurs, mb / tZlib, tZlib / tOurs);
        }
    }
    return 0;
}

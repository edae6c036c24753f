#include "utils/Crc32Fast.h"

#include "utils/Crc32Core.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CRC32_HAVE_FOLDING 1
#else
#define CRC32_HAVE_FOLDING 0
#endif

namespace {

// --- slicing by 16 ---------------------------------------------------------------------------

// Table k holds the CRC of byte n followed by k zero bytes, so that sixteen bytes are taken in
// one step of independent look-ups.
using SlicingTables = std::array<std::array<DWORD, 256>, 16>;

constexpr SlicingTables MakeSlicingTables()
{
    SlicingTables t {};
    t[0] = MakeCrc32Table();
    for (size_t k = 1; k < 16; ++k)
        for (size_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

constexpr SlicingTables kSlicing = MakeSlicingTables();

inline DWORD Load32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16
        | static_cast<DWORD>(p[3]) << 24;
}

// --- folding ---------------------------------------------------------------------------------
//
// A 16-byte block loaded into a vector register holds, in bit j (bit i of byte b is j = 8b + i),
// the coefficient of x^(127 - j): the first bit of the stream is the highest power. Moving such a
// register D bits further down the stream multiplies it by x^D; its low half H (the powers 127 to
// 64) and its high half L (63 to 0) are multiplied by x^(64 + D) and x^D reduced modulo the
// polynomial, and the two products, each below 96 bits, are the new register. A carry-less
// product of two 64-bit values in this bit order comes out one place short (it stands for the
// product divided by x), so the constants are x^(63 + D) and x^(D - 1) instead.

// x^n modulo the CRC polynomial, in the usual order (bit e is the coefficient of x^e).
constexpr uint32_t XPowMod(unsigned n)
{
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i)
        r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    return r;
}

// A polynomial below x^32 as a 64-bit operand of the stream's order: x^e at bit 63 - e.
constexpr uint64_t AsOperand(uint32_t poly)
{
    uint64_t out = 0;
    for (unsigned e = 0; e < 32; ++e)
        if (poly & (1u << e))
            out |= uint64_t { 1 } << (63 - e);
    return out;
}

struct FoldConstants {
    uint64_t high; // for the low half H: x^(63 + D)
    uint64_t low; // for the high half L: x^(D - 1)
};

constexpr FoldConstants MakeFold(unsigned distanceBits)
{
    return { AsOperand(XPowMod(63 + distanceBits)), AsOperand(XPowMod(distanceBits - 1)) };
}

constexpr FoldConstants kFold512 = MakeFold(512); // four registers ahead
constexpr FoldConstants kFold128 = MakeFold(128); // one register ahead

using UpdateFunction = DWORD (*)(DWORD, const BYTE*, size_t);

bool ProcessorCanFold()
{
#if CRC32_HAVE_FOLDING
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#else
    return false;
#endif
}

std::atomic<UpdateFunction>& Active()
{
    static std::atomic<UpdateFunction> active { ProcessorCanFold() ? &Crc32UpdateFolding : &Crc32UpdateSlicing16 };
    return active;
}

#if CRC32_HAVE_FOLDING

#define CRC32_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

CRC32_FOLDING_TARGET inline __m128i Fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

CRC32_FOLDING_TARGET inline __m128i Load(const BYTE* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

CRC32_FOLDING_TARGET DWORD FoldBlocks(DWORD reg, const BYTE* data, size_t length)
{
    // The register joins the stream by being added to its first 32 bits.
    const __m128i k512 = _mm_set_epi64x(static_cast<long long>(kFold512.low), static_cast<long long>(kFold512.high));
    const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.low), static_cast<long long>(kFold128.high));
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(reg)));
    data += 16;
    length -= 16;
    if (length >= 48) {
        __m128i x1 = Load(data);
        __m128i x2 = Load(data + 16);
        __m128i x3 = Load(data + 32);
        data += 48;
        length -= 48;
        while (length >= 64) {
            x0 = _mm_xor_si128(Fold(x0, k512), Load(data));
            x1 = _mm_xor_si128(Fold(x1, k512), Load(data + 16));
            x2 = _mm_xor_si128(Fold(x2, k512), Load(data + 32));
            x3 = _mm_xor_si128(Fold(x3, k512), Load(data + 48));
            data += 64;
            length -= 64;
        }
        x0 = _mm_xor_si128(Fold(x0, k128), x1);
        x0 = _mm_xor_si128(Fold(x0, k128), x2);
        x0 = _mm_xor_si128(Fold(x0, k128), x3);
    }
    while (length >= 16) {
        x0 = _mm_xor_si128(Fold(x0, k128), Load(data));
        data += 16;
        length -= 16;
    }
    // The last register is 128 bits of stream still to be divided: the table kernel does it from
    // an empty register, and goes on over the tail.
    alignas(16) BYTE last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x0);
    reg = Crc32UpdateSlicing16(0, last, sizeof last);
    return Crc32UpdateSlicing16(reg, data, length);
}

#endif

} // namespace

DWORD Crc32UpdateSlicing16(DWORD reg, const BYTE* data, size_t length)
{
    const auto& t = kSlicing;
    while (length >= 16) {
        const DWORD a = Load32(data) ^ reg;
        const DWORD b = Load32(data + 4);
        const DWORD c = Load32(data + 8);
        const DWORD d = Load32(data + 12);
        reg = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF]
            ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF]
            ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF]
            ^ t[0][d >> 24];
        data += 16;
        length -= 16;
    }
    while (length-- > 0)
        reg = (reg >> 8) ^ t[0][(reg ^ *data++) & 0xFF];
    return reg;
}

DWORD Crc32UpdateFolding(DWORD reg, const BYTE* data, size_t length)
{
#if CRC32_HAVE_FOLDING
    if (length >= 16)
        return FoldBlocks(reg, data, length);
#endif
    return Crc32UpdateSlicing16(reg, data, length);
}

DWORD Crc32FastUpdate(DWORD reg, const BYTE* data, size_t length)
{
    return Active().load(std::memory_order_relaxed)(reg, data, length);
}

bool Crc32CanFold()
{
    static const bool canFold = ProcessorCanFold();
    return canFold;
}

Crc32Kernel Crc32ActiveKernel()
{
    return Active().load(std::memory_order_relaxed) == &Crc32UpdateFolding ? Crc32Kernel::Folding
                                                                           : Crc32Kernel::Slicing16;
}

Crc32Kernel Crc32SelectKernel(Crc32Kernel wanted)
{
    const bool fold = wanted == Crc32Kernel::Folding && Crc32CanFold();
    Active().store(fold ? &Crc32UpdateFolding : &Crc32UpdateSlicing16, std::memory_order_relaxed);
    return Crc32ActiveKernel();
}

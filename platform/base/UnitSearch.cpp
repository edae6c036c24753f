#include "platform/base/UnitSearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t npos = std::u16string_view::npos;

// Whether the units between the first and the last of the candidate at s agree with the
// needle's (those two are compared already).
bool InnerMatches(const char16_t* s, const char16_t* needle, size_t m)
{
    if (m <= 2)
        return true;
    if (m <= 8) {
        for (size_t j = 1; j + 1 < m; ++j)
            if (s[j] != needle[j])
                return false;
        return true;
    }
    return std::memcmp(s + 1, needle + 1, (m - 2) * sizeof(char16_t)) == 0;
}

// The first candidate of the mask (two bits per unit, the lowest first) for the units from
// s + i on that matches whole, or npos.
inline size_t FirstMatch(const char16_t* s, size_t i, uint32_t mask, const char16_t* needle, size_t m)
{
    while (mask) {
        const int bit = std::countr_zero(mask); // even: a unit sets both of its bits
        const size_t k = i + static_cast<size_t>(bit) / 2;
        if (InnerMatches(s + k, needle, m))
            return k;
        mask &= ~(uint32_t(3) << bit);
    }
    return npos;
}

#if defined(__SSE2__)
// The candidates among the eight units at s: two bits per unit, the lowest first, where both the
// first and the last unit agree. Both loads stay inside the text when s + 7 + m - 1 is in it.
uint32_t Candidates(const char16_t* s, size_t m, __m128i first, __m128i last)
{
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + m - 1));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(head, first), _mm_cmpeq_epi16(tail, last))));
}

// Sixteen candidates from s on.
uint32_t Candidates16(const char16_t* s, size_t m, __m128i first, __m128i last)
{
    return Candidates(s, m, first, last) | Candidates(s + 8, m, first, last) << 16;
}

// The search from i on where at least eight places are left (stop - i >= 8): in blocks of
// sixteen (or one of eight), the last block reaching back over places looked at already, whose
// bits are dropped from its mask. The places left after the loop thus cost no further branch.
size_t FindSse2(const char16_t* s, size_t i, size_t stop, const char16_t* want, size_t m)
{
    const __m128i first = _mm_set1_epi16(static_cast<short>(want[0]));
    const __m128i last = _mm_set1_epi16(static_cast<short>(want[m - 1]));
    const size_t block = stop - i >= 16 ? 16 : 8;
    for (; stop - i >= block; i += block) {
        const uint32_t mask = block == 16 ? Candidates16(s + i, m, first, last) : Candidates(s + i, m, first, last);
        if (mask)
            if (size_t k = FirstMatch(s, i, mask, want, m); k != npos)
                return k;
    }
    if (i == stop)
        return npos;
    const size_t seen = i - (stop - block);
    i = stop - block;
    const uint32_t mask = block == 16 ? Candidates16(s + i, m, first, last) : Candidates(s + i, m, first, last);
    return FirstMatch(s, i, mask & (~0u << (2 * seen)), want, m);
}
#endif

} // namespace

size_t FindUnits(std::u16string_view text, std::u16string_view needle, size_t from)
{
    const size_t n = text.size();
    const size_t m = needle.size();
    if (from > n)
        return npos;
    if (m == 0)
        return from;
    if (m > n - from)
        return npos;
    const char16_t* s = text.data();
    const char16_t* want = needle.data();
    const size_t stop = n - m + 1; // one past the last index a match can begin at
#if defined(__SSE2__)
    if (stop - from >= 8)
        return FindSse2(s, from, stop, want, m);
#endif
    for (size_t i = from; i < stop; ++i)
        if (s[i] == want[0] && s[i + m - 1] == want[m - 1] && InnerMatches(s + i, want, m))
            return i;
    return npos;
}

#include "controls/NaturalSortKeys.h"

#include "controls/NaturalCompare.h"

#include <algorithm>
#include <cstring>

// How a key is made, so that its bytes compare as NaturalCompare compares the texts:
//   a character     its upper case in UTF-8 form, which keeps the order of the UTF-16 units (never
//                   one of the digits 0x30-0x39)
//   a run of digits 0x30, the run's length, then its digits: a run sorts among the characters as
//                   its first digit would, and before a longer run or after a shorter one, runs of
//                   one length by their digits
//   the end         0x00, which sorts before everything, then the count of zeros that end the text:
//                   texts equal up to there are told apart by it, as NaturalCompare does
// Lengths and counts take one byte below 255, else 0xFF and four bytes, so they keep their order.
// White space and zeros are left out wherever NaturalCompare skips them. Every part of a key
// shows where it ends, so no key is the start of another, and two keys that agree up to a byte
// are at the same kind of part there.

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// White space or a zero, which NaturalCompare skips; printable ASCII is answered at once.
bool IsSkipped(char16_t c)
{
    if (c > u' ' && c < 0x7F)
        return c == u'0';
    return IsNaturalSpace(c);
}

char16_t ToUpper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return ToUpperChar(c);
}

char* PutCount(char* q, size_t n)
{
    if (n < 0xFF) {
        *q++ = static_cast<char>(n);
        return q;
    }
    *q++ = static_cast<char>(0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        *q++ = static_cast<char>((n >> shift) & 0xFF);
    return q;
}

// A UTF-16 unit in UTF-8 form (a surrogate as the three bytes of its own value).
char* PutChar(char* q, char16_t c)
{
    if (c < 0x80) {
        *q++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *q++ = static_cast<char>(0xC0 | (c >> 6));
        *q++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *q++ = static_cast<char>(0xE0 | (c >> 12));
        *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return q;
}

} // namespace

void CNaturalSortKeys::AppendKey(const CString& text, std::string& out)
{
    const char16_t* p = text.GetString();
    size_t n = static_cast<size_t>(text.GetLength());
    n = static_cast<size_t>(std::find(p, p + n, u'\0') - p);

    size_t nEndZeros = 0;
    while (nEndZeros < n && p[n - 1 - nEndZeros] == u'0')
        ++nEndZeros;

    // At most 3 bytes a character (a character beyond U+07FF, or a one-digit run) and 6 for the
    // end; short texts are written on the stack first.
    char local[512];
    std::string large;
    char* pKey = local;
    if (3 * n + 6 > sizeof(local)) {
        large.resize(3 * n + 6);
        pKey = large.data();
    }
    char* q = pKey;
    size_t i = 0;
    for (;;) {
        while (i < n && IsSkipped(p[i]))
            ++i;
        if (i == n)
            break;
        if (IsDigit(p[i])) {
            size_t j = i;
            while (j < n && IsDigit(p[j]))
                ++j;
            *q++ = '0';
            q = PutCount(q, j - i);
            for (; i < j; ++i)
                *q++ = static_cast<char>(p[i]);
            continue;
        }
        q = PutChar(q, ToUpper(p[i]));
        ++i;
    }
    *q++ = '\0';
    q = PutCount(q, nEndZeros);
    out.append(pKey, static_cast<size_t>(q - pKey));
}

std::string CNaturalSortKeys::MakeKey(const CString& text)
{
    std::string key;
    AppendKey(text, key);
    return key;
}

void CNaturalSortKeys::Reserve(size_t nTexts)
{
    m_Offsets.reserve(nTexts);
    // Pages that are reserved but never written cost nothing.
    m_Bytes.reserve(nTexts * 32);
}

void CNaturalSortKeys::Add(const CString& text)
{
    m_Offsets.push_back(static_cast<UINT>(m_Bytes.size()));
    AppendKey(text, m_Bytes);
}

std::vector<UINT> CNaturalSortKeys::SortedOrder() const
{
    const size_t nTexts = m_Offsets.size();
    const BYTE* pBytes = reinterpret_cast<const BYTE*>(m_Bytes.data());
    auto length = [&](UINT nText) {
        size_t nEnd = nText + 1 < nTexts ? m_Offsets[nText + 1] : m_Bytes.size();
        return static_cast<UINT>(nEnd - m_Offsets[nText]);
    };

    // The bytes that every key starts with decide nothing; each key's head is the 8 bytes after
    // them, big-endian and zero-filled, so that most comparisons are one of two numbers.
    UINT nSkip = nTexts ? length(0) : 0;
    for (UINT nText = 1; nText < nTexts && nSkip; ++nText) {
        const BYTE* pFirst = pBytes + m_Offsets[0];
        const BYTE* pKey = pBytes + m_Offsets[nText];
        UINT nMost = std::min(nSkip, length(nText));
        UINT nSame = 0;
        while (nSame < nMost && pKey[nSame] == pFirst[nSame])
            ++nSame;
        nSkip = nSame;
    }

    struct CEntry {
        ULONGLONG m_nHead;
        UINT m_nText;
        UINT m_nLength;
    };
    std::vector<CEntry> entries(nTexts);
    for (UINT nText = 0; nText < nTexts; ++nText) {
        CEntry& entry = entries[nText];
        entry.m_nText = nText;
        entry.m_nLength = length(nText);
        const BYTE* pKey = pBytes + m_Offsets[nText];
        ULONGLONG nHead = 0;
        for (UINT k = nSkip; k < nSkip + 8; ++k)
            nHead = (nHead << 8) | (k < entry.m_nLength ? pKey[k] : 0);
        entry.m_nHead = nHead;
    }

    const std::vector<UINT>& offsets = m_Offsets;
    std::stable_sort(entries.begin(), entries.end(), [&](const CEntry& a, const CEntry& b) {
        if (a.m_nHead != b.m_nHead)
            return a.m_nHead < b.m_nHead;
        // Equal heads of a key that ends within them mean equal keys: no key starts another.
        UINT n = std::min(a.m_nLength, b.m_nLength);
        if (n <= nSkip + 8)
            return false;
        int r = std::memcmp(
            pBytes + offsets[a.m_nText] + nSkip + 8, pBytes + offsets[b.m_nText] + nSkip + 8, n - nSkip - 8);
        return r != 0 ? r < 0 : a.m_nLength < b.m_nLength;
    });

    std::vector<UINT> order(nTexts);
    for (size_t n = 0; n < nTexts; ++n)
        order[n] = entries[n].m_nText;
    return order;
}

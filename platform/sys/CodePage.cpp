#include "platform/sys/CodePage.h"

#include "platform/sys/Composition.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h> // x86 only: UTF-16 units stored little-endian
#endif

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One character set as the conversions need it. UTF-8 is done here; single-byte sets through a
// table built once from iconv; everything else through iconv itself.
class Charset {
public:
    enum Kind { Utf8, SingleByte, Iconv };

    explicit Charset(std::string name)
        : m_name(std::move(name))
    {
        if (m_name == "UTF-8") {
            m_kind = Utf8;
            return;
        }
        m_toWide = iconv_open("UTF-16LE", m_name.c_str());
        if (m_toWide == reinterpret_cast<iconv_t>(-1))
            return;
        m_valid = true;
        m_kind = BuildTable() ? SingleByte : Iconv;
    }
    ~Charset()
    {
        if (m_toWide != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_toWide);
        if (m_fromWide != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_fromWide);
    }
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    bool IsValid() const { return m_kind == Utf8 || m_valid; }
    Kind GetKind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    char16_t TableAt(unsigned char b) const { return m_table[b]; }
    bool TableValid(unsigned char b) const { return m_tableValid[b]; }
    // Whether the table maps every byte below 0x80 to the same unit (not so in EBCDIC sets).
    bool AsciiKept() const { return m_asciiKept; }
    iconv_t ToWide() const { return m_toWide; }

    // The encoder, opened on first use.
    iconv_t FromWide()
    {
        if (m_fromWide == reinterpret_cast<iconv_t>(-1))
            m_fromWide = iconv_open(m_name.c_str(), "UTF-16LE");
        return m_fromWide;
    }

private:
    // A set is single-byte when every byte alone converts to one UTF-16 unit or is invalid; a
    // lead byte that asks for more (EINVAL) or a byte that converts to nothing (a shift) is not.
    bool BuildTable()
    {
        for (int b = 0; b < 256; ++b) {
            iconv(m_toWide, nullptr, nullptr, nullptr, nullptr);
            char in = static_cast<char>(b);
            unsigned char out[8];
            char* pin = &in;
            char* pout = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof(out);
            size_t r = iconv(m_toWide, &pin, &inLeft, &pout, &outLeft);
            size_t produced = sizeof(out) - outLeft;
            if (r == static_cast<size_t>(-1) && errno == EILSEQ) {
                m_table[b] = kReplacement;
                m_tableValid[b] = false;
                continue;
            }
            if (r == static_cast<size_t>(-1) || produced != 2)
                return false;
            m_table[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
            m_tableValid[b] = true;
        }
        iconv(m_toWide, nullptr, nullptr, nullptr, nullptr);
        m_asciiKept = true;
        for (int b = 0; b < 0x80; ++b)
            m_asciiKept = m_asciiKept && m_tableValid[b] && m_table[b] == b;
        return true;
    }

    std::string m_name;
    Kind m_kind = Iconv;
    bool m_valid = false;
    iconv_t m_toWide = reinterpret_cast<iconv_t>(-1);
    iconv_t m_fromWide = reinterpret_cast<iconv_t>(-1);
    char16_t m_table[256] = {};
    bool m_tableValid[256] = {};
    bool m_asciiKept = false;
};

// The iconv name of a code page number, or empty when there is none.
std::string CharsetNameOf(UINT codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 20127:
        return "ANSI_X3.4-1968";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 936:
        return "GBK";
    case 950:
        return "BIG5";
    case 54936:
        return "GB18030";
    case 51932:
    case 20932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 10000:
        return "MACINTOSH";
    case 1200:
    case 1201:
    case 12000:
    case 12001:
        return {}; // UTF-16 and UTF-32 are not 8-bit code pages
    default:
        break;
    }
    char name[32];
    if (codePage >= 28591 && codePage <= 28606)
        std::snprintf(name, sizeof(name), "ISO-8859-%u", codePage - 28590);
    else
        std::snprintf(name, sizeof(name), "CP%u", codePage);
    return name;
}

// The set of the last CP_ACP lookup and where nl_langinfo kept the CODESET it saw (null when
// none is kept). Plain values, read without the cache's set-up.
thread_local const char* t_acpCodesetAt = nullptr;
thread_local Charset* t_acpCharset = nullptr;

struct CharsetCache {
    std::unordered_map<std::string, std::unique_ptr<Charset>> byName;
    std::string acpCodeset; // the locale's CODESET the last CP_ACP lookup saw
    Charset* acp = nullptr;
    // A copy of the locale of that lookup: it holds the locale's data, and with it the text at
    // t_acpCodesetAt, so that no other locale's CODESET can take that address meanwhile.
    locale_t acpLocale = static_cast<locale_t>(nullptr);

    CharsetCache() = default;
    CharsetCache(const CharsetCache&) = delete;
    CharsetCache& operator=(const CharsetCache&) = delete;
    ~CharsetCache()
    {
        t_acpCodesetAt = nullptr;
        t_acpCharset = nullptr;
        if (acpLocale)
            freelocale(acpLocale);
    }
};

thread_local CharsetCache t_cache;

Charset* CharsetByName(const std::string& name)
{
    auto it = t_cache.byName.find(name);
    if (it == t_cache.byName.end())
        it = t_cache.byName.emplace(name, std::make_unique<Charset>(name)).first;
    return it->second->IsValid() ? it->second.get() : nullptr;
}

// The set of the locale's CODESET, as nl_langinfo gave it. Kept out of line, so that the check
// before it costs a caller no more than itself.
[[gnu::noinline]] Charset* FindAcpCharset(const char* given)
{
    const char* codeset = given;
    if (!codeset || !*codeset)
        codeset = "ANSI_X3.4-1968";
    if (!t_cache.acp || t_cache.acpCodeset != codeset) {
        std::string name = codeset;
        // A locale of plain ASCII (C, POSIX) reads and writes UTF-8.
        if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII" || name == "UTF8" || name == "utf8")
            name = "UTF-8";
        t_cache.acp = CharsetByName(name);
        t_cache.acpCodeset = codeset;
    }
    t_acpCodesetAt = nullptr;
    t_acpCharset = nullptr;
    if (t_cache.acpLocale)
        freelocale(t_cache.acpLocale);
    t_cache.acpLocale = given && *given && t_cache.acp ? duplocale(uselocale(static_cast<locale_t>(nullptr)))
                                                       : static_cast<locale_t>(nullptr);
    if (t_cache.acpLocale) {
        t_acpCodesetAt = given;
        t_acpCharset = t_cache.acp;
    }
    return t_cache.acp;
}

[[gnu::noinline]] Charset* FindNumberedCharset(UINT codePage)
{
    std::string name = CharsetNameOf(codePage);
    return name.empty() ? nullptr : CharsetByName(name);
}

inline Charset* FindCharset(UINT codePage)
{
    if (codePage == CP_ACP) {
        // Asked at each conversion, so that a change of the locale takes effect at once. The
        // C library gives the CODESET inside the locale's data, which stays where it is while a
        // locale holds it: the same address, while the cache holds its locale, is the same name.
        const char* given = nl_langinfo(CODESET);
        if (given == t_acpCodesetAt && given)
            return t_acpCharset;
        return FindAcpCharset(given);
    }
    return FindNumberedCharset(codePage);
}

// Decodes UTF-8. dst may be null (counting). Returns the units, or -1 when strict and invalid or
// when dst is too small.
int DecodeUtf8(const unsigned char* s, size_t n, char16_t* dst, size_t cap, bool strict)
{
    size_t i = 0, o = 0;
    auto put = [&](char16_t u) -> bool {
        if (dst) {
            if (o >= cap)
                return false;
            dst[o] = u;
        }
        ++o;
        return true;
    };
    // Every sequence gives at most as many units as it has bytes: with room for all, runs of
    // ASCII are widened without checks.
    const bool roomy = !dst || cap >= n;
    while (i < n) {
        if (roomy && dst) {
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            while (i + 16 <= n) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                if (_mm_movemask_epi8(v))
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + 8), _mm_unpackhi_epi8(v, zero));
                i += 16;
                o += 16;
            }
            if (i < n && n - i < 16 && n >= 16) {
                // Fewer than sixteen bytes left: when the last sixteen of the text are all ASCII,
                // they are widened as one block. Those before i gave one unit each just before o,
                // so they are written again as they are.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
                if (!_mm_movemask_epi8(v)) {
                    char16_t* at = dst + o - (i + 16 - n);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(v, zero));
                    o += n - i;
                    i = n;
                    break;
                }
            }
            if (i + 8 <= n) {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
                if (!_mm_movemask_epi8(v)) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_unpacklo_epi8(v, zero));
                    i += 8;
                    o += 8;
                }
            }
#endif
            while (i + 8 <= n) {
                uint64_t v;
                std::memcpy(&v, s + i, 8);
                if (v & 0x8080808080808080ull)
                    break;
                for (int k = 0; k < 8; ++k)
                    dst[o + k] = s[i + k];
                i += 8;
                o += 8;
            }
            while (i < n && s[i] < 0x80)
                dst[o++] = s[i++];
            if (i >= n)
                break;
        }
        unsigned char b = s[i];
        if (b < 0x80) {
            if (!put(b))
                return -1;
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        uint32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        }
        size_t k = 1;
        if (len) {
            for (; k < len && i + k < n; ++k) {
                unsigned char c = s[i + k];
                if (c < lo || c > hi)
                    break;
                lo = 0x80;
                hi = 0xBF;
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        if (!len || k < len) {
            // The longest valid beginning of a sequence becomes one replacement character.
            if (strict || !put(kReplacement))
                return -1;
            i += k;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            if (!put(static_cast<char16_t>(0xD800 + (cp >> 10))) || !put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF))))
                return -1;
        } else if (!put(static_cast<char16_t>(cp))) {
            return -1;
        }
    }
    return static_cast<int>(o);
}

int DecodeTable(const Charset& cs, const unsigned char* s, size_t n, char16_t* dst, size_t cap, bool strict)
{
    if (strict)
        for (size_t i = 0; i < n; ++i)
            if (!cs.TableValid(s[i]))
                return -1;
    if (!dst)
        return static_cast<int>(n);
    if (cap < n)
        return -1;
    size_t i = 0;
#if defined(__SSE2__)
    if (cs.AsciiKept()) {
        // Blocks of plain ASCII are widened as they are; only the others go through the table.
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(v)) {
                for (size_t k = i; k < i + 16; ++k)
                    dst[k] = cs.TableAt(s[k]);
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        }
        if (i < n && n >= 16) {
            // The last bytes as the end of a block of sixteen, some of them again.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
            if (!_mm_movemask_epi8(v)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 8), _mm_unpackhi_epi8(v, zero));
                i = n;
            }
        }
    }
#endif
    for (; i < n; ++i)
        dst[i] = cs.TableAt(s[i]);
    return static_cast<int>(n);
}

int DecodeIconv(const Charset& cs, const char* s, size_t n, char16_t* dst, size_t cap, bool strict)
{
    iconv_t cd = cs.ToWide();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::u16string out;
    char* pin = const_cast<char*>(s);
    size_t inLeft = n;
    unsigned char chunk[4096];
    while (inLeft > 0) {
        char* pout = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof(chunk);
        size_t r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
        int err = r == static_cast<size_t>(-1) ? errno : 0;
        size_t produced = sizeof(chunk) - outLeft;
        for (size_t k = 0; k + 1 < produced; k += 2)
            out += static_cast<char16_t>(chunk[k] | (chunk[k + 1] << 8));
        if (err == E2BIG || err == 0)
            continue;
        if (strict)
            return -1;
        out += kReplacement;
        if (err == EILSEQ) {
            ++pin;
            --inLeft;
        } else {
            break; // an incomplete character at the end
        }
    }
    if (!dst)
        return static_cast<int>(out.size());
    if (cap < out.size())
        return -1;
    std::memcpy(dst, out.data(), out.size() * sizeof(char16_t));
    return static_cast<int>(out.size());
}

int EncodeUtf8(const char16_t* s, size_t n, char* dst, size_t cap)
{
    size_t o = 0;
    auto put = [&](unsigned char b) -> bool {
        if (dst) {
            if (o >= cap)
                return false;
            dst[o] = static_cast<char>(b);
        }
        ++o;
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        bool ok;
        if (cp < 0x80)
            ok = put(static_cast<unsigned char>(cp));
        else if (cp < 0x800)
            ok = put(0xC0 | (cp >> 6)) && put(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            ok = put(0xE0 | (cp >> 12)) && put(0x80 | ((cp >> 6) & 0x3F)) && put(0x80 | (cp & 0x3F));
        else
            ok = put(0xF0 | (cp >> 18)) && put(0x80 | ((cp >> 12) & 0x3F)) && put(0x80 | ((cp >> 6) & 0x3F))
                && put(0x80 | (cp & 0x3F));
        if (!ok)
            return -1;
    }
    return static_cast<int>(o);
}

// Joins letters and following combining marks where a precomposed character exists.
std::u16string Compose(const char16_t* s, size_t n)
{
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char16_t ch = s[i];
        if (IsComposableMark(ch) && !out.empty()) {
            if (char16_t joined = ComposePair(out.back(), ch)) {
                out.back() = joined;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

int EncodeIconv(Charset& cs, const char16_t* s, size_t n, char* dst, size_t cap, char fallback, BOOL* usedDefault)
{
    iconv_t cd = cs.FromWide();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -1;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<unsigned char> in(n * 2);
    for (size_t i = 0; i < n; ++i) {
        in[2 * i] = static_cast<unsigned char>(s[i] & 0xFF);
        in[2 * i + 1] = static_cast<unsigned char>(s[i] >> 8);
    }
    std::string out;
    char* pin = reinterpret_cast<char*>(in.data());
    size_t inLeft = in.size();
    char chunk[4096];
    bool flushed = false;
    while (!flushed) {
        char* pout = chunk;
        size_t outLeft = sizeof(chunk);
        size_t r;
        if (inLeft > 0) {
            r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
        } else {
            r = iconv(cd, nullptr, nullptr, &pout, &outLeft); // the shift back to the initial state
            flushed = r != static_cast<size_t>(-1);
        }
        int err = r == static_cast<size_t>(-1) ? errno : 0;
        out.append(chunk, sizeof(chunk) - outLeft);
        if (err == 0 || err == E2BIG)
            continue;
        // A character the set lacks (or a lone surrogate): the default character in its place.
        out += fallback;
        if (usedDefault)
            *usedDefault = TRUE;
        size_t skip = 2;
        if (inLeft >= 4) {
            char16_t u
                = static_cast<char16_t>(static_cast<unsigned char>(pin[0]) | (static_cast<unsigned char>(pin[1]) << 8));
            char16_t next
                = static_cast<char16_t>(static_cast<unsigned char>(pin[2]) | (static_cast<unsigned char>(pin[3]) << 8));
            if (u >= 0xD800 && u <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
                skip = 4;
        }
        skip = std::min(skip, inLeft);
        pin += skip;
        inLeft -= skip;
    }
    if (!dst)
        return static_cast<int>(out.size());
    if (cap < out.size())
        return -1;
    std::memcpy(dst, out.data(), out.size());
    return static_cast<int>(out.size());
}

} // namespace

CString CodePageToText(UINT codePage, const std::string& bytes)
{
    CString text;
    const int n = MultiByteToWideChar(codePage, 0, bytes.c_str(), -1, nullptr, 0);
    if (n > 1) {
        MultiByteToWideChar(codePage, 0, bytes.c_str(), -1, text.GetBuffer(n), n);
        text.ReleaseBuffer(n - 1);
    }
    return text;
}

std::string TextToCodePage(UINT codePage, const CString& text)
{
    std::string bytes;
    const int n = WideCharToMultiByte(codePage, 0, text.GetString(), -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        bytes.resize(static_cast<size_t>(n));
        WideCharToMultiByte(codePage, 0, text.GetString(), -1, bytes.data(), n, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(n - 1));
    }
    return bytes;
}

bool IsValidCodePage(UINT codePage)
{
    return FindCharset(codePage) != nullptr;
}

bool IsUtf8CodePage(UINT codePage)
{
    const Charset* cs = FindCharset(codePage);
    return cs && cs->GetKind() == Charset::Utf8;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen)
{
    if (!src || dstLen < 0 || (dstLen > 0 && !dst))
        return 0;
    size_t n = srcLen < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    if (n == 0)
        return 0;
    Charset* cs = FindCharset(codePage);
    if (!cs)
        return 0;
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    char16_t* out = dstLen == 0 ? nullptr : dst;
    size_t cap = static_cast<size_t>(dstLen);
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    int r;
    switch (cs->GetKind()) {
    case Charset::Utf8:
        r = DecodeUtf8(bytes, n, out, cap, strict);
        break;
    case Charset::SingleByte:
        r = DecodeTable(*cs, bytes, n, out, cap, strict);
        break;
    default:
        r = DecodeIconv(*cs, src, n, out, cap, strict);
        break;
    }
    return r < 0 ? 0 : r;
}

int WideCharToMultiByte(
    UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen, LPCSTR defaultChar, BOOL* usedDefault)
{
    if (usedDefault)
        *usedDefault = FALSE;
    if (!src || dstLen < 0 || (dstLen > 0 && !dst))
        return 0;
    size_t n = srcLen < 0 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
    if (n == 0)
        return 0;
    Charset* cs = FindCharset(codePage);
    if (!cs)
        return 0;
    char* out = dstLen == 0 ? nullptr : dst;
    size_t cap = static_cast<size_t>(dstLen);
    int r;
    if (cs->GetKind() == Charset::Utf8) {
        // UTF-8 represents every character, so a default character is never needed.
        r = EncodeUtf8(src, n, out, cap);
    } else {
        char fallback = defaultChar ? defaultChar[0] : '?';
        if (flags & WC_COMPOSITECHECK) {
            std::u16string composed = Compose(src, n);
            r = EncodeIconv(*cs, composed.data(), composed.size(), out, cap, fallback, usedDefault);
        } else {
            r = EncodeIconv(*cs, src, n, out, cap, fallback, usedDefault);
        }
    }
    return r < 0 ? 0 : r;
}

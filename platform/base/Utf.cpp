/*
 * Converts text between UTF-8 and UTF-16 and maps the case of single UTF-16 units. The decoder
 * reads a lead byte, gathers the continuation bytes it announces, and writes U+FFFD for overlong
 * forms, out-of-range values and encoded surrogates. The encoder joins surrogate pairs before
 * writing one to four bytes. The case functions are plain arithmetic applied range by range, and
 * they share two helpers for the ranges where the upper and lower case forms sit in adjacent
 * units.
 */
#include "platform/base/Utf.h"

namespace Utf {

std::u16string Utf8ToUtf16(std::string_view in)
{
    std::u16string out;
    // No byte yields more than one unit, so the input size bounds the output.
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        // extra counts the continuation bytes; min is the smallest value that needs that many
        // bytes, and anything below it is an overlong form.
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(in[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // For C3 A9, cp starts at 0x03, and (0x03 << 6) | 0x29 gives 0xE9.
            cp = (cp << 6) | (static_cast<unsigned char>(in[j]) & 0x3F);
        }
        // For example, C0 80 decodes to 0, which is below min 0x80 and so becomes U+FFFD.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\xFFFD';
            // A complete but invalid sequence is skipped whole; a broken one resumes at the byte
            // that failed, which is read again as a possible lead.
            i = ok ? j : (j > i + 1 ? j : i + 1);
            continue;
        }
        // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD800 + 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in)
{
    std::string out;
    // Each unit gives at least one byte, so this is only a lower bound.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are
        // consumed.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Latin Extended-A alternates upper (even) and lower (odd), except 0x139-0x148 and 0x179-0x17E,
// where the upper case letter is odd.
bool OddUpperRange(char16_t c)
{
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

bool PairedRange(char16_t c)
{
    return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
           (c >= 0x48A && c <= 0x4BF);
}

} // namespace

char16_t SimpleUpper(char16_t c)
{
    // In this block the lower case sits 0x20 above the upper case; 0xF7 is excluded and comes back
    // unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // In these pairs the upper case is even, so clearing bit 0 maps 0x101 to 0x100 and leaves
    // 0x100 as it is.
    if (PairedRange(c))
        return static_cast<char16_t>(c & ~1u);
    // Here the odd unit is upper, so an even unit steps down: 0x13A becomes 0x139.
    if (OddUpperRange(c))
        return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);
    // 0x450-0x45F maps 0x50 down, onto 0x400-0x40F.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A)
        return static_cast<char16_t>(c - 0x20);
    return c;
}

char16_t SimpleLower(char16_t c)
{
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x178)
        return 0xFF;
    // Setting bit 0 maps 0x100 to 0x101 and leaves 0x101 as it is.
    if (PairedRange(c))
        return static_cast<char16_t>(c | 1u);
    // Here an odd unit is upper and steps up to its lower case: 0x139 becomes 0x13A.
    if (OddUpperRange(c))
        return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    if (c >= 0xFF21 && c <= 0xFF3A)
        return static_cast<char16_t>(c + 0x20);
    return c;
}

} // namespace Utf

/*
 * Converts the captured arguments to the number types the conversions ask for, and renders a
 * printf-style format over UTF-16. FormatToString walks the format once and copies plain text. At
 * each '%' it reads flags, width, precision and length modifiers, then takes the next argument in
 * order. Numbers are printed by snprintf from a rebuilt narrow spec that always reads a long long,
 * unsigned long long or double, and its ASCII output is widened. Texts, characters and pointers
 * are padded here instead. '*' widths and precisions use up arguments in the same left-to-right
 * order.
 */
#include "platform/base/FormatArg.h"

#include "platform/base/String.h"
#include "platform/base/Utf.h"

#include <cstdio>

FormatArg::FormatArg(const CString& v) : m_kind(Kind::Wide), m_wide(v.Str()) {}

// A double is truncated toward zero, and texts give 0.
long long FormatArg::AsSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
    case Kind::Pointer:
        return static_cast<long long>(m_unsigned);
    case Kind::Double:
        return static_cast<long long>(m_double);
    default:
        return 0;
    }
}

unsigned long long FormatArg::AsUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed: {
        // A negative value keeps its own width: %x of a LONG -1 is ffffffff.
        unsigned long long v = static_cast<unsigned long long>(m_signed);
        // Masks a negative value to the byte size it was captured with: a 2-byte -2 becomes
        // 0xfffe. A size of 8 keeps all 64 bits, and this check also keeps the shift below 64.
        if (m_size > 0 && m_size < 8)
            v &= (1ull << (m_size * 8)) - 1;
        return v;
    }
    case Kind::Unsigned:
    case Kind::Pointer:
        return m_unsigned;
    case Kind::Double:
        return static_cast<unsigned long long>(m_double);
    default:
        return 0;
    }
}

double FormatArg::AsDouble() const
{
    switch (m_kind) {
    case Kind::Double:
        return m_double;
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
    case Kind::Pointer:
        return static_cast<double>(m_unsigned);
    default:
        return 0;
    }
}

namespace {

void AppendAscii(std::u16string& out, const char* text, int n)
{
    for (int i = 0; i < n; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

void AppendPadded(std::u16string& out, std::u16string_view text, int width, bool left)
{
    int pad = width - static_cast<int>(text.size());
    if (!left && pad > 0)
        out.append(static_cast<size_t>(pad), u' ');
    out.append(text);
    if (left && pad > 0)
        out.append(static_cast<size_t>(pad), u' ');
}

} // namespace

std::u16string FormatToString(std::u16string_view fmt, FormatArgList args)
{
    std::u16string out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;
    // Hands out the arguments in order but keeps counting past the end, so once the list runs out
    // every later conversion and '*' gets null.
    auto take = [&](const FormatArg*& arg) {
        arg = next < args.size() ? &args[next] : nullptr;
        ++next;
    };
    size_t i = 0;
    while (i < fmt.size()) {
        char16_t ch = fmt[i];
        if (ch != u'%') {
            out += ch;
            ++i;
            continue;
        }
        // start keeps the position of the '%', so an incomplete or unknown specification can be
        // copied back exactly as written.
        size_t start = i++;
        if (i < fmt.size() && fmt[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        std::string flags;
        while (i < fmt.size() && (fmt[i] == u'-' || fmt[i] == u'+' || fmt[i] == u' ' || fmt[i] == u'#' || fmt[i] == u'0'))
            flags += static_cast<char>(fmt[i++]);
        int width = -1;
        if (i < fmt.size() && fmt[i] == u'*') {
            const FormatArg* a;
            take(a);
            // As in printf, a negative '*' width means left-justify: -5 becomes width 5 with the
            // '-' flag added.
            width = a ? static_cast<int>(a->AsSigned()) : 0;
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++i;
        } else {
            while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') {
                // width stays -1 when no digits follow, and narrowSpec then leaves the width out.
                width = (width < 0 ? 0 : width) * 10 + (fmt[i] - u'0');
                ++i;
            }
        }
        int precision = -1;
        if (i < fmt.size() && fmt[i] == u'.') {
            ++i;
            // A bare '.' means precision 0, so "%.s" prints no text. A negative '*' precision acts
            // as if none were given, because every later use checks precision >= 0.
            precision = 0;
            if (i < fmt.size() && fmt[i] == u'*') {
                const FormatArg* a;
                take(a);
                precision = a ? static_cast<int>(a->AsSigned()) : 0;
                ++i;
            } else {
                while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') {
                    precision = precision * 10 + (fmt[i] - u'0');
                    ++i;
                }
            }
        }
        bool narrow = false;
        // Length modifiers: the argument's own type decides the size, so they are only skipped.
        while (i < fmt.size()) {
            char16_t m = fmt[i];
            // These modifiers are skipped. 'h' is only recorded, and I64/I32 are skipped as three
            // units.
            if (m == u'l' || m == u'L' || m == u'z' || m == u'j' || m == u't' || m == u'w') {
                ++i;
            } else if (m == u'h') {
                narrow = true;
                ++i;
            } else if (m == u'I' && i + 2 < fmt.size() && fmt[i + 1] == u'6' && fmt[i + 2] == u'4') {
                i += 3;
            } else if (m == u'I' && i + 2 < fmt.size() && fmt[i + 1] == u'3' && fmt[i + 2] == u'2') {
                i += 3;
            } else {
                break;
            }
        }
        // A format that ends inside a specification, such as "50%" or "%-5", is copied to the
        // output as it stands.
        if (i >= fmt.size()) {
            out.append(fmt.substr(start));
            break;
        }
        char16_t conv = fmt[i++];
        const FormatArg* arg = nullptr;
        bool left = flags.find('-') != std::string::npos;
        char spec[64];
        char buf[512];
        // Rebuilds the spec from the parsed parts plus a fixed length modifier, so "%08lx" becomes
        // "%08llx" and always matches the long long that snprintf is given.
        auto narrowSpec = [&](const char* length, char c) {
            std::snprintf(spec, sizeof spec, "%%%s%s%s%s%s%c", flags.c_str(),
                          width >= 0 ? std::to_string(width).c_str() : "", precision >= 0 ? "." : "",
                          precision >= 0 ? std::to_string(precision).c_str() : "", length, c);
        };
        switch (conv) {
        case u'd':
        case u'i': {
            take(arg);
            // A missing argument prints nothing, not even the padding its width asks for.
            if (!arg)
                break;
            narrowSpec("ll", 'd');
            int n = std::snprintf(buf, sizeof buf, spec, arg ? arg->AsSigned() : 0ll);
            // snprintf returns the length it wanted, so clamping to 511 keeps only what really
            // fits in buf, for example when a width of 600 is asked for.
            AppendAscii(out, buf, n < 0 ? 0 : std::min(n, static_cast<int>(sizeof buf) - 1));
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            take(arg);
            if (!arg)
                break;
            narrowSpec("ll", static_cast<char>(conv));
            int n = std::snprintf(buf, sizeof buf, spec, arg ? arg->AsUnsigned() : 0ull);
            AppendAscii(out, buf, n < 0 ? 0 : std::min(n, static_cast<int>(sizeof buf) - 1));
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G': {
            take(arg);
            if (!arg)
                break;
            narrowSpec("", static_cast<char>(conv));
            int n = std::snprintf(buf, sizeof buf, spec, arg ? arg->AsDouble() : 0.0);
            AppendAscii(out, buf, n < 0 ? 0 : std::min(n, static_cast<int>(sizeof buf) - 1));
            break;
        }
        case u'p': {
            take(arg);
            if (!arg)
                break;
            // Always exactly 16 upper-case hex digits. Only the width and the '-' flag are
            // applied.
            std::snprintf(buf, sizeof buf, "%016llX", arg ? arg->AsUnsigned() : 0ull);
            AppendPadded(out, std::u16string(buf, buf + 16), width, left);
            break;
        }
        case u'c':
        case u'C': {
            take(arg);
            if (!arg)
                break;
            // The value is cut to a single UTF-16 unit.
            char16_t c = arg ? static_cast<char16_t>(arg->AsUnsigned()) : 0;
            AppendPadded(out, std::u16string_view(&c, 1), width, left);
            break;
        }
        case u's':
        case u'S': {
            take(arg);
            if (!arg)
                break;
            std::u16string text;
            // The text stays empty for number and pointer arguments. A null char16_t* or char*
            // argument prints "(null)".
            if (arg && arg->kind() == FormatArg::Kind::Wide)
                text = arg->IsNull() ? u"(null)" : std::u16string(arg->Wide());
            else if (arg && arg->kind() == FormatArg::Kind::Narrow)
                text = arg->IsNull() ? u"(null)" : Utf::Utf8ToUtf16(arg->Narrow());
            (void)narrow;
            // Precision counts UTF-16 units, not code points.
            if (precision >= 0 && static_cast<size_t>(precision) < text.size())
                text.resize(static_cast<size_t>(precision));
            AppendPadded(out, text, width, left);
            break;
        }
        default:
            // Not a conversion: keep the text as it stands.
            out.append(fmt.substr(start, i - start));
            break;
        }
    }
    return out;
}

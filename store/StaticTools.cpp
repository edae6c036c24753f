/*
 * Parses and writes the separated lists and whole numbers of CStaticTools. Each number reader goes
 * through ParseWhole, which trims blanks, reads a sign and digits, then tests a range the caller
 * gives. The list readers use SplitNumbers, which cuts at each separator and passes every
 * non-blank field to ParseWhole. FindTokensLong reads back what WriteTokensLong writes.
 */
#include "store/StaticTools.h"

#include "platform/sys/LocalTime.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

bool IsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t';
}

// A whole decimal number with an optional sign and blanks around it, within [low, high].
std::optional<LONGLONG> ParseWhole(std::u16string_view s, LONGLONG low, LONGLONG high)
{
    // Only spaces and tabs are blanks. A blank after the sign, as in "- 5", fails the digit test.
    size_t i = 0, end = s.size();
    while (i < end && IsBlank(s[i]))
        ++i;
    while (end > i && IsBlank(s[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    if (i == end)
        return std::nullopt;
    LONGLONG value = 0;
    for (; i < end; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        value = value * 10 + (s[i] - u'0');
        // Stopping once the magnitude passes 2^33 keeps the multiply far from overflow. Under
        // ToBool's LONGLONG range it makes "10000000000" not a number.
        if (value > (LONGLONG(1) << 33)) // far beyond every range asked for
            return std::nullopt;
    }
    // The sign is applied before the range test, so "-2147483648" passes as a LONG while
    // "2147483648" does not.
    if (negative)
        value = -value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Calls add for each number between separators; false when a non-empty field was not a number.
template <class Add> bool SplitNumbers(const CString& text, char16_t separator, LONGLONG low, LONGLONG high, Add add)
{
    const std::u16string_view s = text;
    bool ok = true;
    size_t start = 0;
    // Looping while start is at most the size gives a final empty field after a trailing
    // separator, or for an empty text; that field is skipped.
    while (start <= s.size()) {
        size_t next = s.find(separator, start);
        if (next == std::u16string_view::npos)
            next = s.size();
        const std::u16string_view field = s.substr(start, next - start);
        if (field.find_first_not_of(u" \t") != std::u16string_view::npos) {
            if (const auto value = ParseWhole(field, low, high))
                add(*value);
            else
                ok = false;
        }
        start = next + 1;
    }
    return ok;
}

constexpr LONGLONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONGLONG kLongMax = std::numeric_limits<LONG>::max();
constexpr LONGLONG kDwordMax = std::numeric_limits<DWORD>::max();

} // namespace

int CStaticTools::LireChaineSeparateurString(const CString& text, char16_t separator, CStringArray& result)
{
    result.RemoveAll();
    if (text.IsEmpty())
        return 0;
    const std::u16string_view s = text;
    size_t start = 0;
    while (true) {
        const size_t next = s.find(separator, start);
        // The text after the last separator is always added, so "a;" gives "a" and an empty
        // element.
        if (next == std::u16string_view::npos) {
            result.Add(CString(s.substr(start)));
            break;
        }
        result.Add(CString(s.substr(start, next - start)));
        start = next + 1;
    }
    return static_cast<int>(result.GetSize());
}

bool CStaticTools::LireChaineSeparateurLong(const CString& text, char16_t separator, CDWordArray& result)
{
    result.RemoveAll();
    // The range starts at 0, so "-1" is refused and makes the result false.
    return SplitNumbers(text, separator, 0, kDwordMax, [&](LONGLONG v) { result.Add(static_cast<DWORD>(v)); });
}

bool CStaticTools::ReadStringSeparatorArrayLong(const CString& text, char16_t separator, CArray<LONG, LONG>& result)
{
    result.RemoveAll();
    return SplitNumbers(text, separator, kLongMin, kLongMax, [&](LONGLONG v) { result.Add(static_cast<LONG>(v)); });
}

bool CStaticTools::FindTokensLong(const CString& text, char16_t separator, std::vector<LONG>& result)
{
    result.clear();
    return SplitNumbers(
        text, separator, kLongMin, kLongMax, [&](LONGLONG v) { result.push_back(static_cast<LONG>(v)); });
}

void CStaticTools::WriteTokensLong(CString& text, char16_t separator, const std::vector<LONG>& values)
{
    // Written digit by digit: this runs for every location at start-up, where a formatted
    // append per id cost more than reading the row.
    text.Empty();
    // Twelve places hold the ten digits of a 32-bit value and its sign, filled from the right.
    char16_t digits[12];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += separator;
        const LONG value = values[i];
        // Negating in unsigned arithmetic keeps -2147483648 from overflowing, since 2147483648
        // fits in uint32_t.
        uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        int at = 12;
        // Example: -45 gives '5', then '4', then '-', appending "-45"; 0 still writes one digit.
        do {
            digits[--at] = static_cast<char16_t>(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0)
            digits[--at] = u'-';
        text.Append(digits + at, 12 - at);
    }
}

bool CStaticTools::EstLong(const CString& text, LONG& value)
{
    const auto parsed = ParseWhole(text, kLongMin, kLongMax);
    if (!parsed)
        return false;
    value = static_cast<LONG>(*parsed);
    return true;
}

bool CStaticTools::ToBool(const CString& text)
{
    // Any non-zero whole number counts, so "2" and "-1" are true like "1".
    const auto parsed = ParseWhole(text, std::numeric_limits<LONGLONG>::min(), std::numeric_limits<LONGLONG>::max());
    return parsed && *parsed != 0;
}

DWORD CStaticTools::ToDWORD(const CString& text)
{
    const auto parsed = ParseWhole(text, 0, kDwordMax);
    // "-1" lies outside [0, DWORD max] and gives 0.
    return parsed ? static_cast<DWORD>(*parsed) : 0;
}

int CStaticTools::ToInt(const CString& text)
{
    const auto parsed = ParseWhole(text, kLongMin, kLongMax);
    return parsed ? static_cast<int>(*parsed) : 0;
}

LONG CStaticTools::GetTimeShiftUTC()
{
    return GetUtcOffsetMinutes();
}

CString CStaticTools::FormatBytes(DWORD bytes)
{
    static const char16_t* const units[] = { u"KB", u"MB", u"GB" };
    CString text;
    // Counts under 1024 are printed exactly, with no decimals.
    if (bytes < 1024) {
        text.Format(u"%u B", bytes);
        return text;
    }
    double value = bytes / 1024.0;
    int unit = 0;
    // The unit stops at GB. Example: 1536 gives 1.5, printed "1.5 KB".
    while (value >= 1024.0 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    text.Format(u"%.1f %s", value, units[unit]);
    return text;
}

/*
 * Implements the out-of-line CString operations on its std::u16string member: searching, slicing,
 * trimming, case mapping, replacement, tokenizing, raw buffer access, formatting and UTF-8 output.
 * Out-of-range int indexes and counts go through Clamp and are not thrown on, and a null char16_t
 * pointer counts as empty text or an empty set. ASCII case mapping is done inline and every other
 * unit is handed to Utf one unit at a time. Formatting delegates to FormatToString, and stream
 * output goes through ToUtf8.
 */
#include "platform/base/String.h"

#include "platform/base/UnitSearch.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <ostream>

namespace {

// The six units that the argument-free Trim, TrimLeft and TrimRight remove.
bool IsWhite(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

// A null set contains nothing. So Trim(nullptr) removes nothing, SpanIncluding(nullptr) is empty,
// and Tokenize with null separators returns the whole rest as one token.
bool InSet(char16_t ch, const char16_t* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == ch)
            return true;
    return false;
}

// A negative value becomes 0 and anything above high becomes high. On "abc", Left(-3) gives "" and
// Left(99) gives "abc".
size_t Clamp(int value, size_t high)
{
    if (value < 0)
        return 0;
    return std::min(static_cast<size_t>(value), high);
}

// Whether the text lies in the string's storage (a text with NULs can hold a piece of itself).
bool Overlaps(std::u16string_view text, const std::u16string& str)
{
    // std::less gives a total order even for pointers into unrelated arrays, where a plain < is
    // unspecified.
    const std::less<const char16_t*> before;
    // The range runs to size()+1 so that it also covers the terminating NUL slot.
    return !before(text.data(), str.data()) && before(text.data(), str.data() + str.size() + 1);
}

} // namespace

char16_t ToUpperChar(char16_t ch)
{
    // ASCII fast path: 'a' (0x61) minus 32 is 'A' (0x41).
    if (ch < 0x80)
        return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
    return Utf::SimpleUpper(ch);
}

char16_t ToLowerChar(char16_t ch)
{
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 32) : ch;
    return Utf::SimpleLower(ch);
}

CString CString::FromUtf8(std::string_view utf8)
{
    return CString(Utf::Utf8ToUtf16(utf8));
}

std::string CString::ToUtf8() const
{
    return Utf::Utf16ToUtf8(m_str);
}

int CString::Compare(const char16_t* other) const
{
    // The result of std::u16string::compare is reduced to -1, 0 or 1.
    int r = m_str.compare(other ? other : u"");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const
{
    const char16_t* a = m_str.c_str();
    const char16_t* b = other ? other : u"";
    // Both sides are read as NUL-terminated, so an embedded NUL in m_str ends the comparison
    // there. A shorter string meets its NUL first and sorts first.
    for (;; ++a, ++b) {
        char16_t ca = ToLowerChar(*a);
        char16_t cb = ToLowerChar(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Find(char16_t ch, int start) const
{
    // A start equal to the length is allowed and simply finds nothing.
    if (start < 0 || static_cast<size_t>(start) > m_str.size())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const
{
    if (!sub || start < 0 || static_cast<size_t>(start) > m_str.size())
        return -1;
    size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char16_t* chars) const
{
    if (!chars)
        return -1;
    size_t pos = m_str.find_first_of(chars);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const
{
    return CString(m_str.substr(0, Clamp(count, m_str.size())));
}

CString CString::Right(int count) const
{
    // Because n is at most the size, the subtraction below cannot wrap.
    size_t n = Clamp(count, m_str.size());
    return CString(m_str.substr(m_str.size() - n));
}

CString CString::Mid(int first) const
{
    size_t f = Clamp(first, m_str.size());
    return CString(m_str.substr(f));
}

CString CString::Mid(int first, int count) const
{
    size_t f = Clamp(first, m_str.size());
    // The count is clamped to what remains after f: "hello".Mid(3, 10) gives f = 3 and count 2, so
    // "lo".
    return CString(m_str.substr(f, Clamp(count, m_str.size() - f)));
}

CString CString::SpanIncluding(const char16_t* chars) const
{
    size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], chars))
        ++n;
    return CString(m_str.substr(0, n));
}

CString CString::SpanExcluding(const char16_t* chars) const
{
    size_t n = 0;
    while (n < m_str.size() && !InSet(m_str[n], chars))
        ++n;
    return CString(m_str.substr(0, n));
}

CString& CString::MakeUpper()
{
    for (auto& ch : m_str)
        ch = ToUpperChar(ch);
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& ch : m_str)
        ch = ToLowerChar(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    // The tail is cut first so that erasing from the front moves fewer units; the result is the
    // same in either order.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char16_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char16_t* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsWhite(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char16_t ch)
{
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == ch)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char16_t* chars)
{
    size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], chars))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsWhite(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char16_t ch)
{
    while (!m_str.empty() && m_str.back() == ch)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char16_t* chars)
{
    while (!m_str.empty() && InSet(m_str.back(), chars))
        m_str.pop_back();
    return *this;
}

int CString::Replace(char16_t oldCh, char16_t newCh)
{
    // A unit already equal to newCh is still counted when it matches oldCh.
    int count = 0;
    for (auto& ch : m_str)
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText)
{
    std::u16string_view from(oldText ? oldText : u"");
    std::u16string_view to(newText ? newText : u"");
    if (from.empty())
        return 0;
    size_t pos = FindUnits(m_str, from);
    if (pos == std::u16string::npos)
        return 0;
    int count = 0;
    // Writing in place is only possible when the lengths match. It also requires that neither
    // argument points into m_str, since a write could otherwise change the text being searched for
    // or copied.
    if (to.size() == from.size() && !Overlaps(from, m_str) && !Overlaps(to, m_str)) {
        // In place: the next search starts behind what was written.
        do {
            std::char_traits<char16_t>::move(m_str.data() + pos, to.data(), to.size());
            ++count;
            // Searching resumes after the written text. For "aaa" with "aa"→"ab", the first write
            // gives "aba", the next search starts at 2 and finds nothing, so the count is 1.
            pos = FindUnits(m_str, from, pos + from.size());
        } while (pos != std::u16string::npos);
        return count;
    }
    // One pass into a new string: linear in the line, whatever the number of hits.
    std::u16string out;
    out.reserve(m_str.size());
    size_t last = 0;
    while (pos != std::u16string::npos) {
        // m_str stays unchanged until the swap, so arguments that point into it are still read
        // intact. Example: "a.b.c" with "."→"--" builds "a--b--c" and returns 2.
        out.append(m_str, last, pos - last);
        out.append(to);
        last = pos + from.size();
        ++count;
        pos = FindUnits(m_str, from, last);
    }
    out.append(m_str, last, std::u16string::npos);
    m_str.swap(out);
    return count;
}

int CString::Remove(char16_t ch)
{
    size_t before = m_str.size();
    // The number removed is taken from the size difference.
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char16_t ch)
{
    // An index past the end clamps to the length, so the unit is appended. The new length is
    // returned.
    m_str.insert(Clamp(index, m_str.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* text)
{
    if (text)
        m_str.insert(Clamp(index, m_str.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    size_t i = Clamp(index, m_str.size());
    // The count is clamped to the units left after i.
    m_str.erase(i, Clamp(count, m_str.size() - i));
    return GetLength();
}

CString CString::Tokenize(const char16_t* separators, int& start) const
{
    // A start beyond the end means the previous call already consumed the last token.
    if (start < 0 || static_cast<size_t>(start) >= m_str.size()) {
        start = -1;
        return CString();
    }
    size_t i = static_cast<size_t>(start);
    while (i < m_str.size() && InSet(m_str[i], separators))
        ++i;
    if (i >= m_str.size()) {
        start = -1;
        return CString();
    }
    size_t j = i;
    while (j < m_str.size() && !InSet(m_str[j], separators))
        ++j;
    // start moves past the separator that ended the token, or to size+1 at the end, which the next
    // call turns into -1. For ",a,,b" with ",": "a" and start 3, then "b" and start 6, then "" and
    // -1.
    start = static_cast<int>(j + 1);
    return CString(m_str.substr(i, j - i));
}

char16_t* CString::GetBuffer(int minLength)
{
    // The buffer only grows, never shrinks; new units are zero-filled by resize. The pointer stays
    // usable only until m_str next changes.
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

char16_t* CString::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // Without a NUL the length is left unchanged.
        size_t nul = m_str.find(u'\0');
        if (nul != std::u16string::npos)
            m_str.resize(nul);
    } else {
        // A length above the current size is capped, so ReleaseBuffer never grows the string.
        m_str.resize(std::min(static_cast<size_t>(newLength), m_str.size()));
    }
}

void CString::FormatV(const char16_t* format, FormatArgList args)
{
    // A null format gives an empty string.
    m_str = FormatToString(format ? format : u"", args);
}

std::ostream& operator<<(std::ostream& out, const CString& text)
{
    return out << text.ToUtf8();
}

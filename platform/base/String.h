// CString: the program's text, a UTF-16 string with value semantics and the operations of the
// original string class that the system calls. Indexes and lengths count UTF-16 units.
#pragma once

#include "platform/base/FormatArg.h"
#include "platform/base/Types.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char16_t* text) : m_str(text ? text : u"") {}
    CString(const char16_t* text, int length) : m_str(text ? std::u16string(text, static_cast<size_t>(length < 0 ? 0 : length)) : std::u16string()) {}
    CString(char16_t ch, int repeat = 1) : m_str(static_cast<size_t>(repeat < 0 ? 0 : repeat), ch) {}
    CString(std::u16string text) : m_str(std::move(text)) {}
    CString(std::u16string_view text) : m_str(text) {}

    // Conversions at the edges: UTF-8 in and out. Invalid UTF-8 bytes become U+FFFD.
    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char16_t GetAt(int index) const { return m_str.at(static_cast<size_t>(index)); }
    void SetAt(int index, char16_t ch) { m_str.at(static_cast<size_t>(index)) = ch; }
    char16_t operator[](int index) const { return GetAt(index); }

    const char16_t* GetString() const { return m_str.c_str(); }
    operator const char16_t*() const { return m_str.c_str(); }
    const std::u16string& Str() const { return m_str; }
    std::u16string& Str() { return m_str; }
    operator std::u16string_view() const { return m_str; }

    CString& operator=(const char16_t* text)
    {
        m_str = text ? text : u"";
        return *this;
    }
    CString& operator=(char16_t ch)
    {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& other)
    {
        m_str += other.m_str;
        return *this;
    }
    CString& operator+=(const char16_t* text)
    {
        if (text)
            m_str += text;
        return *this;
    }
    CString& operator+=(char16_t ch)
    {
        m_str += ch;
        return *this;
    }
    void Append(const char16_t* text, int length) { m_str.append(text, static_cast<size_t>(length)); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char16_t* b) { return CString(a.m_str + (b ? b : u"")); }
    friend CString operator+(const char16_t* a, const CString& b) { return CString((a ? a : u"") + b.m_str); }
    friend CString operator+(const CString& a, char16_t b) { return CString(a.m_str + b); }
    friend CString operator+(char16_t a, const CString& b) { return CString(a + b.m_str); }

    // Ordinal comparison of the UTF-16 units: < 0, 0 or > 0.
    int Compare(const char16_t* other) const;
    // Comparison ignoring case (simple case folding of the Basic Multilingual Plane).
    int CompareNoCase(const char16_t* other) const;

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }

    // Searches return the index found or -1.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* chars) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char16_t* chars) const;
    CString SpanExcluding(const char16_t* chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // Trimming without arguments removes white space (space, tab, CR, LF, VT, FF).
    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* chars);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* chars);

    // Replaces every occurrence, left to right, never searching inside a replacement; an empty
    // find text changes nothing. Returns the number of replacements.
    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    // The next token after position start, skipping leading separators; start becomes -1 and
    // the result empty when none is left.
    CString Tokenize(const char16_t* separators, int& start) const;

    // Raw access to a buffer of at least minLength units; ReleaseBuffer(-1) takes the length up to
    // the first NUL.
    char16_t* GetBuffer(int minLength = 0);
    char16_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    template <class... A>
    void Format(const char16_t* format, const A&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        FormatV(format, FormatArgList(list, sizeof...(A)));
    }
    template <class... A>
    void AppendFormat(const char16_t* format, const A&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        m_str += FormatToString(format ? format : u"", FormatArgList(list, sizeof...(A)));
    }
    void FormatV(const char16_t* format, FormatArgList args);

private:
    std::u16string m_str;
};

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};

// Writes the text as UTF-8 (test output, traces).
std::ostream& operator<<(std::ostream& out, const CString& text);

// Case mapping of one UTF-16 unit, independent of the process locale.
char16_t ToUpperChar(char16_t ch);
char16_t ToLowerChar(char16_t ch);

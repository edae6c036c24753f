/*
 * Reads a CDBValue in the form the caller asks for. AsInt64 is the base that FitsLong and AsLong
 * build on: it returns the stored integer, parses a text, and gives 0 for dates and NULLs. AsLong
 * raises an error rather than cutting a number to 32 bits. AsText formats numbers and dates, and
 * TakeText moves a stored text out instead of copying it.
 */
#include "platform/db/DBValue.h"

#include "platform/db/DBException.h"

namespace {

// The number a text holds ("  -12"), 0 when it holds none; beyond 64 bits it stops at the limit.
LONGLONG ParseInteger(const std::u16string& s)
{
    size_t i = 0;
    // Leading spaces and tabs are skipped, a sign is optional, and parsing ends at the first
    // non-digit, so "12abc" gives 12 and "abc" gives 0.
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    ULONGLONG v = 0;
    // kLimit is 2^63, one past INT64_MAX, so the magnitude of INT64_MIN can be held before the
    // sign is applied.
    constexpr ULONGLONG kLimit = static_cast<ULONGLONG>(INT64_MAX) + 1;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + static_cast<ULONGLONG>(s[i] - u'0');
        if (v >= kLimit) {
            // "-9223372036854775808" reaches exactly kLimit and returns INT64_MIN, while
            // "9223372036854775808" returns INT64_MAX.
            v = kLimit;
            break;
        }
    }
    if (negative)
        return v == kLimit ? INT64_MIN : -static_cast<LONGLONG>(v);
    return v == kLimit ? INT64_MAX : static_cast<LONGLONG>(v);
}

} // namespace

LONGLONG CDBValue::AsInt64() const
{
    switch (m_kind) {
    case Long:
        return m_nValue;
    case Text:
        // Drivers that deliver flags as characters ("1", "0") come this way.
        return ParseInteger(m_strValue.Str());
    default:
        return 0;
    }
}

bool CDBValue::FitsLong() const
{
    // Uses the same conversion as AsLong, so this is true exactly when AsLong would not throw.
    const LONGLONG v = AsInt64();
    return v >= INT32_MIN && v <= INT32_MAX;
}

LONG CDBValue::AsLong() const
{
    const LONGLONG v = AsInt64();
    if (v < INT32_MIN || v > INT32_MAX) {
        CString text;
        // The message carries the full 64-bit value.
        text.Format(u"Numeric value out of range: %lld does not fit in a 32-bit integer", v);
        throw CDBException(u"22003", text);
    }
    return static_cast<LONG>(v);
}

CString CDBValue::AsText() const
{
    switch (m_kind) {
    case Text:
        return m_strValue;
    case Long: {
        CString s;
        s.Format(u"%lld", m_nValue);
        return s;
    }
    case Timestamp: {
        CString s;
        // The fraction field is left out of the text.
        s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", m_tsValue.year, m_tsValue.month, m_tsValue.day, m_tsValue.hour,
            m_tsValue.minute, m_tsValue.second);
        return s;
    }
    default:
        return CString();
    }
}

DBTIMESTAMP CDBValue::AsTimestamp() const
{
    // NULL timestamps and every other kind give the all-zero date.
    return m_kind == Timestamp ? m_tsValue : DBTIMESTAMP();
}

CString CDBValue::TakeText()
{
    if (m_kind == Text)
        return std::move(m_strValue);
    // Other kinds hold no stored text, so a formatted copy is returned.
    return AsText();
}

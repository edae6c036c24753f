#include "app/TextCounter.h"

namespace {

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

} // namespace

CString CTextCounter::Increment(const CString& digits)
{
    std::u16string value = digits.Str();
    const size_t first = value.find_first_not_of(u'0');
    value.erase(0, first == std::u16string::npos ? value.size() : first);
    int pos = static_cast<int>(value.size()) - 1;
    while (pos >= 0 && value[static_cast<size_t>(pos)] == u'9')
        value[static_cast<size_t>(pos--)] = u'0';
    if (pos < 0)
        value.insert(value.begin(), u'1');
    else
        ++value[static_cast<size_t>(pos)];
    return CString(std::move(value));
}

bool CTextCounter::CountUp(CString& text)
{
    const std::u16string& chars = text.Str();
    int last = text.GetLength() - 1;
    while (last >= 0 && !IsDigit(chars[static_cast<size_t>(last)]))
        --last;
    if (last < 0)
        return false;
    int first = last;
    while (first > 0 && IsDigit(chars[static_cast<size_t>(first - 1)]))
        --first;

    // The run's value as "%ld" writes it: no leading zeros, "0" for a run of zeros. Any length is
    // taken as text, so a run beyond 32 bits counts up like any other.
    const CString run = text.Mid(first, last - first + 1);
    const size_t nonZero = run.Str().find_first_not_of(u'0');
    const CString oldValue = nonZero == std::u16string::npos ? CString(u"0") : run.Mid(static_cast<int>(nonZero));
    CString tail = text.Mid(first);
    if (tail.Replace(oldValue, Increment(oldValue)) == 0)
        return false;
    text = text.Left(first) + tail;
    return true;
}

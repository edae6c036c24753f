/*
 * Reads a leading signed decimal number the way atol does, but refuses a value outside 32 bits
 * instead of wrapping it.
 */
#include "app/records/LimitText.h"

#include <cstdint>

bool LimitFromText(const CString& text, LONG& nValue)
{
    int pos = 0;
    const int length = text.GetLength();
    while (pos < length && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r')))
        ++pos;
    bool bNegative = false;
    if (pos < length && (text[pos] == u'-' || text[pos] == u'+'))
        bNegative = text[pos++] == u'-';
    int64_t n = 0;
    for (; pos < length && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        n = n * 10 + (text[pos] - u'0');
        // Stopping once past 2147483648 keeps n from overflowing on a long digit run and still
        // lets "-2147483648" through.
        if (n > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (bNegative)
        n = -n;
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    nValue = static_cast<LONG>(n);
    return true;
}

/*
 * Converts between dotted IP text and the 32-bit number the address control holds, with the first
 * field shifted into the high byte.
 */
#include "app/records/IPAddressText.h"

bool ParseIPAddressText(const CString& text, DWORD& address)
{
    DWORD value = 0;
    int pos = 0;
    const int length = text.GetLength();
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (pos >= length || text[pos] != u'.')
                return false;
            ++pos;
        }
        int digits = 0;
        DWORD n = 0;
        // At most four digits are read, so a fourth digit is caught and refused below
        // ("1234.0.0.0" and "0001.0.0.0" both fail) and n cannot overflow.
        for (; pos < length && text[pos] >= u'0' && text[pos] <= u'9' && digits < 4; ++pos, ++digits)
            n = n * 10 + DWORD(text[pos] - u'0');
        if (digits == 0 || digits > 3 || n > 255)
            return false;
        value = (value << 8) | n;
    }
    if (pos != length)
        return false;
    address = value;
    return true;
}

CString FormatIPAddressText(DWORD address)
{
    CString text;
    text.Format(u"%d.%d.%d.%d", int((address >> 24) & 0xFF), int((address >> 16) & 0xFF), int((address >> 8) & 0xFF),
        int(address & 0xFF));
    return text;
}

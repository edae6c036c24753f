// CStaticTools: the text and number helpers of the utility library that the program calls:
// splitting a text at a separator into texts or numbers, joining numbers, whole-number and
// boolean tests, the local offset from UTC and a readable byte count.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CStaticTools {
public:
    // The texts between separators, in order, into result (emptied first). Texts are kept as they
    // stand, blanks included; an empty text between two separators is an element, so positions
    // keep their meaning ("a;;b" gives three). An empty text gives no element. Returns the count.
    static int LireChaineSeparateurString(const CString& text, char16_t separator, CStringArray& result);

    // The numbers between separators, in order, into result (emptied first). Blanks around a
    // number are allowed ("1, 2" reads as "1,2"); empty fields are skipped. A field that is not a
    // whole number in range is skipped too and makes the result false.
    static bool LireChaineSeparateurLong(const CString& text, char16_t separator, CDWordArray& result);
    static bool ReadStringSeparatorArrayLong(const CString& text, char16_t separator, CArray<LONG, LONG>& result);
    static bool FindTokensLong(const CString& text, char16_t separator, std::vector<LONG>& result);

    // The numbers in decimal joined by the separator into text; none gives an empty text.
    static void WriteTokensLong(CString& text, char16_t separator, const std::vector<LONG>& values);

    // True and the value when text is a whole decimal number (an optional sign, digits, blanks
    // around allowed) within 32 bits; false and value untouched otherwise.
    static bool EstLong(const CString& text, LONG& value);

    // True for a whole number other than 0 ("1"); false for "0" and for anything not a number.
    static bool ToBool(const CString& text);
    // The value of a decimal number of up to 32 bits ("0000012345"); 0 when text is not one.
    static DWORD ToDWORD(const CString& text);
    // The value of a signed decimal number ("-05", "+01", "2024"); 0 when text is not one.
    static int ToInt(const CString& text);

    // The local time's offset from UTC now, in minutes, east of UTC positive.
    static LONG GetTimeShiftUTC();

    // A readable size: "512 B", "1.5 KB", "20.0 MB", "3.2 GB" (units of 1024).
    static CString FormatBytes(DWORD bytes);
};

// CTextCounter: counts a location's number or CLI text up by one, as Paste does to find the next
// free one: the last run of decimal digits and whatever follows it form the tail; every
// occurrence of the run's value in the tail is replaced by the value plus one ("5-10" -> "5-11",
// "099" -> "0100", "12ab" -> "13ab", "00" -> "11"). Runs of any length count as decimal text, so
// "99999999999" becomes "100000000000".
#pragma once

#include "platform/base/String.h"

class CTextCounter {
public:
    // Counts text up in place. False, and text unchanged, when it cannot be counted up (it holds
    // no digit): a search for a free text then has to stop.
    static bool CountUp(CString& text);

    // The decimal text of digits (digits only, no sign) plus one, without leading zeros.
    static CString Increment(const CString& digits);
};

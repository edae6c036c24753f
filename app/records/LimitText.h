// The DID page's limit of incoming calls: its edit holds text, stored as the number it starts with.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The number at the start of text, read as the C library's atol reads it (leading blanks, an
// optional sign, the digits up to the first other character; 0 when there are none) into nValue.
// False, nValue unchanged, when that number lies outside 32 bits: it is refused, never wrapped.
bool LimitFromText(const CString& text, LONG& nValue);

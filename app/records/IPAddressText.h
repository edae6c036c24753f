// The Tav's IP address: stored as dotted text, edited in a four-field address control that holds
// it as one 32-bit number (the first field in the high byte).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The address in text: exactly four numbers of 0 to 255 (one to three digits each) separated by
// dots, nothing else. False, address unchanged, for any other text.
bool ParseIPAddressText(const CString& text, DWORD& address);
// The four fields of address as "a.b.c.d".
CString FormatIPAddressText(DWORD address);

// The order in which every list and snapshot sorts its texts: runs of digits compare by value,
// white space and leading zeros are skipped, case may be ignored. Needs no window.
#pragma once

#include "platform/base/String.h"

// Negative when a sorts before b, 0 when they are equal, positive when a sorts after b; only the
// sign carries meaning. Characters are classified without the process locale.
int NaturalCompare(const CString& a, const CString& b, bool ignoreCase);

// The white space that NaturalCompare skips, fixed so that the process locale plays no part.
bool IsNaturalSpace(char16_t c);

// The computer's name as the original platform gives it: the host name's first label in
// capitals, at most MAX_COMPUTERNAME_LENGTH characters.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

constexpr int MAX_COMPUTERNAME_LENGTH = 15;

// FALSE when the host name cannot be read or is empty.
BOOL GetComputerName(CString& name);

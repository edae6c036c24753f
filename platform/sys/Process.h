// Starting another program.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

// Starts program (looked up in PATH) with the arguments, as a process of its own session that is
// never waited for, with no shell in between: an argument is passed as it is, whatever it holds.
// FALSE when the program could not be started.
BOOL StartDetachedProcess(const CString& program, const std::vector<CString>& arguments);

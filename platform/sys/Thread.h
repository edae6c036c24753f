// The clock and thread identity that the locks need.
#pragma once

#include "platform/base/Types.h"

// Milliseconds since an arbitrary start, monotonic (never goes back with the wall clock).
ULONGLONG GetTickCount64();
// The calling thread's id: never 0, unique among the threads that are alive.
DWORD GetCurrentThreadId();

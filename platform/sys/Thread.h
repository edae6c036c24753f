// The clock and thread identity that the locks need.
#pragma once

#include "platform/base/Types.h"

// Milliseconds since an arbitrary start, monotonic (never goes back with the wall clock).
ULONGLONG GetTickCount64();
// The calling thread's id: never 0, unique among the threads that are alive.
DWORD GetCurrentThreadId();

// Tells the processor that the calling thread spins on a value another thread is about to change.
inline void YieldProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

#include "platform/sys/Thread.h"

#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>

ULONGLONG GetTickCount64()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DWORD GetCurrentThreadId()
{
    // The kernel's thread id is a positive 32-bit number; cache it per thread.
    thread_local DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

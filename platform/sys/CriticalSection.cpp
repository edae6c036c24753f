#include "platform/sys/CriticalSection.h"

#include <thread>

void CCriticalSection::Enter()
{
    for (DWORD i = 0; i < m_dwSpinCount; ++i) {
        if (m_mutex.try_lock())
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    m_mutex.lock();
}

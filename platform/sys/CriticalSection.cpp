/*
 * Enter spins up to m_dwSpinCount times with try_lock and a processor yield, then blocks.
 */
#include "platform/sys/CriticalSection.h"

#include "platform/sys/Thread.h"

void CCriticalSection::Enter()
{
    for (DWORD i = 0; i < m_dwSpinCount; ++i) {
        if (m_mutex.try_lock())
            return;
        YieldProcessor();
    }
    m_mutex.lock();
}

/*
 * Keeps the signal as a flag under the mutex, and waiters sleep on the condition variable with
 * that flag as their predicate, so a spurious wake-up is slept through and a Set before a Wait is
 * not lost.
 */
#include "platform/sys/Event.h"

#include <chrono>

CEvent::CEvent(bool bManualReset)
    : m_bManualReset(bManualReset)
{
}

void CEvent::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_bSignalled = true;
    }
    // The notify comes after the guard is released, so a woken waiter does not block at once on
    // the mutex.
    if (m_bManualReset)
        m_cond.notify_all();
    else
        m_cond.notify_one();
}

void CEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_bSignalled = false;
}

DWORD CEvent::Wait(DWORD dwTimeout)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    auto signalled = [this] { return m_bSignalled; };
    if (dwTimeout == INFINITE)
        m_cond.wait(guard, signalled);
    else if (!m_cond.wait_for(guard, std::chrono::milliseconds(dwTimeout), signalled))
        return WAIT_TIMEOUT;
    // The waiter that saw the flag clears it while still holding the lock, so only one waiter gets
    // each Set.
    if (!m_bManualReset)
        m_bSignalled = false;
    return WAIT_OBJECT_0;
}

// A mutex that spins a number of times before it sleeps, in place of the original platform's
// critical section. Not re-entrant: a thread must not enter it twice.
#pragma once

#include "platform/base/Types.h"

#include <mutex>

class CCriticalSection {
public:
    // dwSpinCount: how many times Enter tries to take the mutex before it blocks.
    explicit CCriticalSection(DWORD dwSpinCount = 0)
        : m_dwSpinCount(dwSpinCount)
    {
    }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // Takes the mutex, waiting without limit.
    void Enter();
    // Takes the mutex when it is free; true when taken.
    bool TryEnter() { return m_mutex.try_lock(); }
    // Gives the mutex back; only the thread that entered it may leave it.
    void Leave() { m_mutex.unlock(); }

private:
    DWORD m_dwSpinCount;
    std::mutex m_mutex;
};

// Holds a read or write hold on a reader/writer lock (INFINITE) until it goes out of scope or
// is released, also when an exception passes through.
#pragma once

#include "store/ReadWriteLock.h"

class CLockScope {
public:
    CLockScope(CReadWriteLock& lock, bool bWrite)
        : m_pLock(&lock)
        , m_bWrite(bWrite)
    {
        m_bTaken = (bWrite ? lock.AcquireWrite(INFINITE) : lock.AcquireRead(INFINITE)) != FALSE;
    }
    ~CLockScope() { Release(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

    // Gives the hold back before the end of the scope.
    void Release()
    {
        if (!m_bTaken)
            return;
        if (m_bWrite)
            m_pLock->ReleaseWrite();
        else
            m_pLock->ReleaseRead();
        m_bTaken = false;
    }

private:
    CReadWriteLock* m_pLock;
    bool m_bWrite;
    bool m_bTaken;
};

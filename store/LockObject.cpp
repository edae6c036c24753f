#include "store/LockObject.h"

#include "platform/sys/Thread.h"

CReadWriteLock* CLockObject::GetLock()
{
    return &m_Lock;
}

bool CLockObject::IsLockedByThisThread(bool& bWrite)
{
    if (!m_Lock.IsHeldByThisThread())
        return false;
    DWORD dwWriter = 0;
    CArray<DWORD, const DWORD&> arrReaders;
    if (!m_Lock.GetHolders(dwWriter, arrReaders))
        return false;
    // Every thread here has an id of its own, so no thread is left out as having no thread object.
    DWORD dwThread = GetCurrentThreadId();
    for (DWORD dwReader : arrReaders) {
        if (dwReader == dwThread) {
            bWrite = false;
            return true;
        }
    }
    if (dwWriter == dwThread) {
        bWrite = true;
        return true;
    }
    return false;
}

bool CLockObject::IsReadLockedByThisThread()
{
    bool bWrite = false;
    return IsLockedByThisThread(bWrite) && !bWrite;
}

void CLockObject::SetLockEnabled(bool bEnable)
{
    m_bLockEnabled = bEnable;
}

bool CLockObject::IsLockEnabled()
{
    return m_bLockEnabled;
}

#include "store/ReadWriteLock.h"

#include "platform/sys/Thread.h"

BOOL CReadWriteLock::AcquireRead(DWORD dwTimeout)
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    BOOL bResult = FALSE;
    auto it = m_Holds.find(dwThread);
    if (it != m_Holds.end()) {
        ++it->second;
        bResult = TRUE;
    } else if (m_nWriters == 0) {
        ++m_nReaders;
        m_Holds.emplace(dwThread, 1);
        bResult = TRUE;
    } else if (dwTimeout != 0) {
        bResult = WaitForRead(dwTimeout);
        if (bResult)
            m_Holds.emplace(dwThread, 1);
    }
    m_cs.Leave();
    return bResult;
}

BOOL CReadWriteLock::AcquireWrite(DWORD dwTimeout)
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    auto it = m_Holds.find(dwThread);
    if (it != m_Holds.end()) {
        if (it->second >= WRITE_HOLD) {
            it->second += WRITE_HOLD;
            m_cs.Leave();
            return TRUE;
        }
        if (m_nReaders == 1) {
            // The only reader becomes the writer at once, also while other writers wait.
            m_nReaders = 0;
            ++m_nWriters;
            it->second += WRITE_HOLD;
            m_cs.Leave();
            return TRUE;
        }
        if (!WaitForUpgrade(dwTimeout))
            return FALSE;
        m_cs.Enter();
        m_Holds[dwThread] += WRITE_HOLD;
        m_cs.Leave();
        return TRUE;
    }

    if (m_nReaders == 0 && m_nWriters == 0) {
        ++m_nWriters;
        m_Holds.emplace(dwThread, WRITE_HOLD);
        m_cs.Leave();
        return TRUE;
    }
    if (dwTimeout == 0 || !WaitForWrite(dwTimeout)) {
        m_cs.Leave();
        return FALSE;
    }
    m_cs.Enter();
    m_Holds.emplace(dwThread, WRITE_HOLD);
    m_cs.Leave();
    return TRUE;
}

void CReadWriteLock::ReleaseRead()
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    auto it = m_Holds.find(dwThread);
    if (it != m_Holds.end() && (it->second & 0xFFFF) != 0) {
        if (--it->second == 0) {
            m_Holds.erase(it);
            ReaderDone();
        }
    }
    m_cs.Leave();
}

void CReadWriteLock::ReleaseWrite()
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    auto it = m_Holds.find(dwThread);
    if (it != m_Holds.end() && it->second >= WRITE_HOLD) {
        it->second -= WRITE_HOLD;
        if (it->second == 0) {
            m_Holds.erase(it);
            WriterDone(false);
        } else if (it->second < WRITE_HOLD) {
            WriterDone(true);
        }
    }
    m_cs.Leave();
}

void CReadWriteLock::ReleaseAll()
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    auto it = m_Holds.find(dwThread);
    if (it != m_Holds.end()) {
        DWORD dwCount = it->second;
        m_Holds.erase(it);
        if (dwCount < WRITE_HOLD)
            ReaderDone();
        else
            WriterDone(false);
    }
    m_cs.Leave();
}

DWORD CReadWriteLock::GetHoldCount()
{
    DWORD dwThread = GetCurrentThreadId();
    m_cs.Enter();
    auto it = m_Holds.find(dwThread);
    DWORD dwCount = it != m_Holds.end() ? it->second : 0;
    m_cs.Leave();
    return dwCount;
}

void CReadWriteLock::GetHoldCounts(DWORD* pReadHolds, DWORD* pWriteHolds)
{
    DWORD dwCount = GetHoldCount();
    if (pReadHolds)
        *pReadHolds = dwCount & 0xFFFF;
    if (pWriteHolds)
        *pWriteHolds = dwCount >> 16;
}

BOOL CReadWriteLock::IsHeldByThisThread()
{
    return GetHoldCount() != 0;
}

BOOL CReadWriteLock::HasReadHold()
{
    return (GetHoldCount() & 0xFFFF) != 0;
}

BOOL CReadWriteLock::HasWriteHold()
{
    return GetHoldCount() >= WRITE_HOLD;
}

bool CReadWriteLock::GetHolders(DWORD& dwWriter, CArray<DWORD, const DWORD&>& arrReaders)
{
    dwWriter = 0;
    arrReaders.RemoveAll();
    m_cs.Enter();
    for (const auto& [dwThread, dwCount] : m_Holds) {
        if (dwCount >= WRITE_HOLD)
            dwWriter = dwThread;
        else
            arrReaders.Add(dwThread);
    }
    m_cs.Leave();
    return !arrReaders.IsEmpty() || dwWriter != 0;
}

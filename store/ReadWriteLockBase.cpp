#include "store/ReadWriteLockBase.h"

#include "platform/sys/Thread.h"

CReadWriteLockBase::CReadWriteLockBase()
    : m_cs(400)
{
}

CReadWriteLockBase::~CReadWriteLockBase()
{
    // Only there when a lock dies while counted writers or waiting readers remain.
    delete m_hWriterEvent;
    delete m_hReaderEvent;
}

BOOL CReadWriteLockBase::LockRead(DWORD dwTimeout)
{
    m_cs.Enter();
    BOOL bResult = FALSE;
    if (m_nWriters == 0) {
        ++m_nReaders;
        bResult = TRUE;
    } else if (dwTimeout != 0) {
        bResult = WaitForRead(dwTimeout);
    }
    m_cs.Leave();
    return bResult;
}

BOOL CReadWriteLockBase::LockWrite(DWORD dwTimeout)
{
    m_cs.Enter();
    if (m_nReaders == 0 && m_nWriters == 0) {
        ++m_nWriters;
        m_cs.Leave();
        return TRUE;
    }
    if (dwTimeout != 0 && WaitForWrite(dwTimeout))
        return TRUE;
    m_cs.Leave();
    return FALSE;
}

void CReadWriteLockBase::UnlockRead()
{
    m_cs.Enter();
    ReaderDone();
    m_cs.Leave();
}

void CReadWriteLockBase::UnlockWrite()
{
    m_cs.Enter();
    WriterDone(false);
    m_cs.Leave();
}

void CReadWriteLockBase::Downgrade()
{
    m_cs.Enter();
    WriterDone(true);
    m_cs.Leave();
}

BOOL CReadWriteLockBase::Upgrade(DWORD dwTimeout)
{
    m_cs.Enter();
    // The only reader would otherwise wait for itself.
    if (m_nReaders == 1) {
        m_nReaders = 0;
        ++m_nWriters;
        m_cs.Leave();
        return TRUE;
    }
    return WaitForUpgrade(dwTimeout);
}

void CReadWriteLockBase::ReaderDone()
{
    if (--m_nReaders == 0 && m_hWriterEvent)
        m_hWriterEvent->Set();
}

void CReadWriteLockBase::WriterDone(bool bStayReader)
{
    if (bStayReader)
        ++m_nReaders;
    if (--m_nWriters == 0) {
        delete m_hWriterEvent;
        m_hWriterEvent = nullptr;
        if (m_hReaderEvent)
            m_hReaderEvent->Set();
    } else if (!bStayReader) {
        m_hWriterEvent->Set();
    }
    // Writers remain and this thread stays a reader: they go on when its last read hold goes.
}

BOOL CReadWriteLockBase::WaitForRead(DWORD dwTimeout)
{
    ++m_nWaitingReaders;
    if (!m_hReaderEvent)
        m_hReaderEvent = new CEvent(true);
    CEvent* pEvent = m_hReaderEvent;

    // The reader event stays set after the last writer left; a writer that came in at once
    // afterwards does not reset it. Reset it before every wait while writers are counted, so
    // that waiting readers sleep instead of spinning; the next Set comes under m_cs, after this.
    BOOL bResult = TRUE;
    if (dwTimeout == INFINITE) {
        while (m_nWriters != 0) {
            pEvent->Reset();
            m_cs.Leave();
            pEvent->Wait(INFINITE);
            m_cs.Enter();
        }
    } else {
        ULONGLONG start = GetTickCount64();
        pEvent->Reset();
        m_cs.Leave();
        DWORD dwWait = pEvent->Wait(dwTimeout);
        m_cs.Enter();
        while (m_nWriters != 0) {
            if (dwWait != WAIT_OBJECT_0) {
                bResult = FALSE;
                break;
            }
            pEvent->Reset();
            m_cs.Leave();
            DWORD dwElapsed = static_cast<DWORD>(GetTickCount64() - start);
            if (dwElapsed > dwTimeout) {
                m_cs.Enter();
                bResult = FALSE;
                break;
            }
            dwWait = pEvent->Wait(dwTimeout - dwElapsed);
            m_cs.Enter();
        }
    }

    if (bResult)
        ++m_nReaders;
    if (--m_nWaitingReaders == 0) {
        delete m_hReaderEvent;
        m_hReaderEvent = nullptr;
    }
    return bResult;
}

BOOL CReadWriteLockBase::WaitForWrite(DWORD dwTimeout)
{
    if (m_nWriters++ == 0 && m_hReaderEvent)
        m_hReaderEvent->Reset();
    if (!m_hWriterEvent)
        m_hWriterEvent = new CEvent(false);
    // This thread is counted in m_nWriters, so the event outlives the wait.
    CEvent* pEvent = m_hWriterEvent;
    m_cs.Leave();

    if (pEvent->Wait(dwTimeout) == WAIT_OBJECT_0)
        return TRUE;

    m_cs.Enter();
    if (--m_nWriters != 0)
        return FALSE;
    delete m_hWriterEvent;
    m_hWriterEvent = nullptr;
    if (m_nReaders == 0) {
        // The lock became free while the wait ran out.
        ++m_nWriters;
        m_cs.Leave();
        return TRUE;
    }
    if (m_hReaderEvent)
        m_hReaderEvent->Set();
    return FALSE;
}

BOOL CReadWriteLockBase::WaitForUpgrade(DWORD dwTimeout)
{
    if (dwTimeout == 0) {
        m_cs.Leave();
        return FALSE;
    }
    --m_nReaders;
    if (WaitForWrite(dwTimeout))
        return TRUE;

    BOOL bResult = FALSE;
    if (m_nWriters == 0) {
        ++m_nReaders;
    } else {
        // Another writer goes first; wait to be a reader again.
        WaitForRead(INFINITE);
        if (m_nReaders == 1) {
            m_nReaders = 0;
            m_nWriters = 1;
            bResult = TRUE;
        }
    }
    m_cs.Leave();
    return bResult;
}

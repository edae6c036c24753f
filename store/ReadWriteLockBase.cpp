#include "store/ReadWriteLockBase.h"

#include "platform/sys/Thread.h"

#include <algorithm>

namespace {

// How often a hold that is not free at once is tried again before the caller sleeps: holds last
// a short while, and waking a sleeping thread costs far more than spinning through one. The pause
// between tries doubles up to a limit, so that spinning threads leave the lock's state word to
// its holder most of the time.
constexpr int SPIN_COUNT = 100;
constexpr int MAX_PAUSE = 64;
// How often the only reader tries again to upgrade before a wait of 0 ms gives up.
constexpr int UPGRADE_TRIES = 16;

} // namespace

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

template <class F> bool CReadWriteLockBase::Spin(F fTry)
{
    int nPause = 1;
    for (int i = 0; i < SPIN_COUNT; ++i) {
        for (int k = 0; k < nPause; ++k)
            YieldProcessor();
        if (fTry())
            return true;
        nPause = std::min(2 * nPause, MAX_PAUSE);
    }
    return false;
}

bool CReadWriteLockBase::LockReadSlowly(DWORD dwTimeout)
{
    if (dwTimeout == 0)
        return false;
    if (Spin([this] { return TryEnterReadWithoutWriters(); }))
        return true;
    m_cs.Enter();
    BOOL bResult = WaitForRead(dwTimeout);
    m_cs.Leave();
    return bResult != FALSE;
}

bool CReadWriteLockBase::LockWriteSlowly(DWORD dwTimeout)
{
    if (dwTimeout == 0)
        return false;
    if (Spin([this] { return TryEnterWrite(); }))
        return true;
    m_cs.Enter();
    if (WaitForWrite(dwTimeout))
        return true;
    m_cs.Leave();
    return false;
}

void CReadWriteLockBase::PassToWriterSlowly()
{
    m_cs.Enter();
    PassToWriter();
    m_cs.Leave();
}

void CReadWriteLockBase::UnlockWriteSlowly(bool bStayReader)
{
    m_cs.Enter();
    WriterDone(bStayReader);
    m_cs.Leave();
}

bool CReadWriteLockBase::UpgradeSlowly(DWORD dwTimeout)
{
    if (dwTimeout == 0) {
        // A new reader thread that turns away from a waiting writer is counted for a moment;
        // the only reader does not fail on its account.
        for (int i = 0; i < UPGRADE_TRIES && WritersOf(GetState()) != 0; ++i) {
            YieldProcessor();
            if (TryUpgrade())
                return true;
        }
    }
    m_cs.Enter();
    return WaitForUpgrade(dwTimeout) != FALSE;
}

void CReadWriteLockBase::PassToWriter()
{
    // Several threads may have counted the readers down to none (one leaving for good, others
    // turning away); the flag lets only one of them wake a writer. A writer whose wait ran out
    // may have taken the lock meanwhile, and the writers may all have given up.
    ULONGLONG state = m_State.load(std::memory_order_relaxed);
    while (ReadersOf(state) == 0 && (state & WRITER_MASK) != 0 && (state & WRITE_HELD) == 0) {
        if (Exchange(state, state | WRITE_HELD)) {
            m_hWriterEvent->Set(); // exists while writers wait
            return;
        }
    }
}

void CReadWriteLockBase::WriterDone(bool bStayReader)
{
    // Handed on to the next writer, the lock stays held; otherwise the next writer waits for the
    // readers, this one among them when it stays a reader.
    ULONGLONG state = m_State.load(std::memory_order_relaxed);
    for (;;) {
        bool bHandOn = WritersOf(state) > 1 && !bStayReader;
        ULONGLONG next = state - ONE_WRITER - (bHandOn ? 0 : WRITE_HELD) + (bStayReader ? ONE_READER : 0);
        if (Exchange(state, next))
            break;
    }
    if (WritersOf(state) == 1) {
        CloseWriterEvent();
        if (m_hReaderEvent)
            m_hReaderEvent->Set();
        EventsClosed();
    } else if (!bStayReader && m_hWriterEvent) {
        m_hWriterEvent->Set();
    }
    // Writers remain and this thread stays a reader: they go on when its last read hold goes.
}

BOOL CReadWriteLockBase::WaitForRead(DWORD dwTimeout)
{
    ++m_nWaitingReaders;
    if (!m_hReaderEvent)
        m_hReaderEvent = new CEvent(true);
    // From here on no writer leaves without m_cs, so the Set after each Reset below is not missed.
    m_State.fetch_or(HAS_EVENTS, std::memory_order_acq_rel);
    CEvent* pEvent = m_hReaderEvent;

    // The reader event stays set after the last writer left; a writer that came in at once
    // afterwards does not reset it. Reset it before every wait while writers are counted, so
    // that waiting readers sleep instead of spinning. A wait that ran out still succeeds when the
    // last writer has left meanwhile.
    ULONGLONG start = GetTickCount64();
    bool bTimedOut = false;
    BOOL bResult = FALSE;
    for (;;) {
        if (TryEnterReadWithoutWriters()) {
            bResult = TRUE;
            break;
        }
        if (bTimedOut)
            break;
        DWORD dwWait = INFINITE;
        if (dwTimeout != INFINITE) {
            DWORD dwElapsed = static_cast<DWORD>(GetTickCount64() - start);
            if (dwElapsed > dwTimeout)
                break;
            dwWait = dwTimeout - dwElapsed;
        }
        pEvent->Reset();
        m_cs.Leave();
        bTimedOut = pEvent->Wait(dwWait) != WAIT_OBJECT_0;
        m_cs.Enter();
    }

    if (--m_nWaitingReaders == 0) {
        delete m_hReaderEvent;
        m_hReaderEvent = nullptr;
        EventsClosed();
    }
    return bResult;
}

BOOL CReadWriteLockBase::WaitForWrite(DWORD dwTimeout)
{
    // The lock may have become free since the caller looked: then the caller takes it at once.
    ULONGLONG state = m_State.load(std::memory_order_relaxed);
    for (;;) {
        bool bFree = (state & (READER_MASK | WRITER_MASK)) == 0;
        if (Exchange(state, (state + ONE_WRITER) | (bFree ? WRITE_HELD : HAS_EVENTS))) {
            if (!bFree)
                break;
            m_cs.Leave();
            return TRUE;
        }
    }
    if (WaitAsWriter(state, dwTimeout))
        return TRUE;
    return WriterTimedOut(false) == TimedOut::TAKEN;
}

BOOL CReadWriteLockBase::WaitAsWriter(ULONGLONG before, DWORD dwTimeout)
{
    if (WritersOf(before) == 0 && m_hReaderEvent)
        m_hReaderEvent->Reset();
    if (!m_hWriterEvent) {
        m_hWriterEvent = new CEvent(false);
        m_bWritersWait.store(true, std::memory_order_relaxed);
    }
    // This thread is counted as a writer, so the event outlives the wait.
    CEvent* pEvent = m_hWriterEvent;
    m_cs.Leave();
    if (pEvent->Wait(dwTimeout) == WAIT_OBJECT_0)
        return TRUE;
    m_cs.Enter();
    return FALSE;
}

CReadWriteLockBase::TimedOut CReadWriteLockBase::WriterTimedOut(bool bUpgrade)
{
    // The last counted writer takes the lock when it became free while the wait ran out or was
    // handed to it just then; an upgrading reader that is the last writer is a reader again.
    // Threads that turn away count as readers for a moment: the wait ran out all the same.
    ULONGLONG state = m_State.load(std::memory_order_relaxed);
    bool bLast;
    bool bTaken;
    for (;;) {
        bLast = WritersOf(state) == 1;
        bTaken = bLast && ((state & WRITE_HELD) != 0 || ReadersOf(state) == 0);
        ULONGLONG next = state | WRITE_HELD;
        if (!bTaken)
            next = state - ONE_WRITER + (bLast && bUpgrade ? ONE_READER : 0);
        if (Exchange(state, next))
            break;
    }
    if (!bLast)
        return TimedOut::OTHERS_REMAIN;
    CloseWriterEvent();
    if (bTaken) {
        EventsClosed();
        m_cs.Leave();
        return TimedOut::TAKEN;
    }
    // The waiting readers need not wait for this writer any longer.
    if (m_hReaderEvent)
        m_hReaderEvent->Set();
    EventsClosed();
    return TimedOut::NO_WRITER_LEFT;
}

BOOL CReadWriteLockBase::WaitForUpgrade(DWORD dwTimeout)
{
    // The caller gives up its place as a reader and counts as a writer; it may have become the
    // only reader since it looked, and then it is the writer at once.
    ULONGLONG state = m_State.load(std::memory_order_relaxed);
    bool bOnly;
    for (;;) {
        bOnly = ReadersOf(state) == 1;
        if (!bOnly && dwTimeout == 0) {
            m_cs.Leave();
            return FALSE;
        }
        if (Exchange(state, (state - ONE_READER + ONE_WRITER) | (bOnly ? WRITE_HELD : HAS_EVENTS)))
            break;
    }
    if (bOnly) {
        m_cs.Leave();
        return TRUE;
    }
    if (WaitAsWriter(state, dwTimeout))
        return TRUE;

    BOOL bResult = FALSE;
    switch (WriterTimedOut(true)) {
    case TimedOut::TAKEN:
        return TRUE;
    case TimedOut::NO_WRITER_LEFT: // a reader again
        break;
    case TimedOut::OTHERS_REMAIN:
        // Another writer goes first; wait to be a reader again, then upgrade when alone.
        WaitForRead(INFINITE);
        bResult = TryUpgrade();
        break;
    }
    m_cs.Leave();
    return bResult;
}

void CReadWriteLockBase::CloseWriterEvent()
{
    delete m_hWriterEvent;
    m_hWriterEvent = nullptr;
    m_bWritersWait.store(false, std::memory_order_relaxed);
}

void CReadWriteLockBase::EventsClosed()
{
    if (!m_hReaderEvent && !m_hWriterEvent)
        m_State.fetch_and(~HAS_EVENTS, std::memory_order_acq_rel);
}

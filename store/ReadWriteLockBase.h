// The counters, mutex and wake-up events of the reader/writer lock, with anonymous holds that
// are not re-entrant and keep no record of which thread holds what. The program uses the
// re-entrant CReadWriteLock built on it; the anonymous operations are offered for completeness.
//
// The counters live in one atomic state word, which every thread changes; what the threads only
// read lies a cache line away from it. A reader comes and goes with one atomic add each, without
// the mutex: a new reader counts itself first and looks afterwards, and turns away again when a
// writer holds or waits. Writers change the word by compare-and-swap. Every change that may have
// to wait, signal, create or close an event is made under m_cs. While an event exists the state
// word says so, which sends every writer's release that might have to signal it through m_cs.
#pragma once

#include "platform/base/Types.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

#include <atomic>

class CReadWriteLockBase {
public:
    CReadWriteLockBase();
    ~CReadWriteLockBase();
    CReadWriteLockBase(const CReadWriteLockBase&) = delete;
    CReadWriteLockBase& operator=(const CReadWriteLockBase&) = delete;

    // Takes a read hold: at once while no writer holds or waits, else waits at most dwTimeout ms
    // (0: never waits). TRUE when taken.
    BOOL LockRead(DWORD dwTimeout) { return TryEnterRead() || LockReadSlowly(dwTimeout); }
    // Takes the write hold: at once while nobody holds the lock, else waits at most dwTimeout ms.
    BOOL LockWrite(DWORD dwTimeout) { return TryEnterWrite() || LockWriteSlowly(dwTimeout); }
    // Gives back a hold taken with LockRead / LockWrite.
    void UnlockRead() { LeaveRead(); }
    void UnlockWrite()
    {
        if (!TryLeaveWrite(false))
            UnlockWriteSlowly(false);
    }
    // The writer becomes a reader without letting another writer in between.
    void Downgrade()
    {
        if (!TryLeaveWrite(true))
            UnlockWriteSlowly(true);
    }
    // A reader asks to become the writer; TRUE when it is, FALSE when it stays a reader. The only
    // reader would otherwise wait for itself: it becomes the writer at once.
    BOOL Upgrade(DWORD dwTimeout) { return TryUpgrade() || UpgradeSlowly(dwTimeout); }

protected:
    // The state word:
    //   bits 0-19   reader threads, each counted once (a writer is not counted here); for a
    //               moment also a thread that turns away because a writer holds or waits
    //   bits 20-39  writers: the active writer plus every waiting writer
    //   bit 40      an event exists
    //   bit 41      a writer holds the lock, or it has been handed to one of the waiting writers
    //   bits 42-63  a change count, stepped by every change of the counters
    static constexpr ULONGLONG ONE_READER = 1;
    static constexpr ULONGLONG READER_MASK = 0xFFFFFull;
    static constexpr ULONGLONG ONE_WRITER = 1ull << 20;
    static constexpr ULONGLONG WRITER_MASK = 0xFFFFFull << 20;
    static constexpr ULONGLONG HAS_EVENTS = 1ull << 40;
    static constexpr ULONGLONG WRITE_HELD = 1ull << 41;
    static constexpr ULONGLONG ONE_CHANGE = 1ull << 42;

    static DWORD ReadersOf(ULONGLONG state) { return static_cast<DWORD>(state & READER_MASK); }
    static DWORD WritersOf(ULONGLONG state) { return static_cast<DWORD>((state & WRITER_MASK) >> 20); }
    ULONGLONG GetState() const { return m_State.load(std::memory_order_acquire); }

    // The changes made without m_cs; each gives false, changing nothing for good, when it would
    // have to wait or wake a thread.
    // A new reader: no writer holds or waits. Counts itself and looks at what was there; a thread
    // that finds a writer leaves again at once.
    bool TryEnterRead()
    {
        if (m_bWritersWait.load(std::memory_order_relaxed))
            return false;
        ULONGLONG before = m_State.fetch_add(ONE_READER + ONE_CHANGE, std::memory_order_acq_rel);
        if ((before & WRITER_MASK) == 0)
            return true;
        LeaveRead();
        return false;
    }
    // A new reader, counted only when no writer is: for the threads that wait, which would
    // otherwise count themselves in and out over and over.
    bool TryEnterReadWithoutWriters()
    {
        ULONGLONG state = m_State.load(std::memory_order_relaxed);
        while ((state & WRITER_MASK) == 0) {
            if (Exchange(state, state + ONE_READER))
                return true;
        }
        return false;
    }
    // A new writer: nobody holds or waits.
    bool TryEnterWrite()
    {
        ULONGLONG state = m_State.load(std::memory_order_relaxed);
        while ((state & (READER_MASK | WRITER_MASK)) == 0) {
            if (Exchange(state, state + ONE_WRITER + WRITE_HELD))
                return true;
        }
        return false;
    }
    // A reader thread leaves; the last one while writers wait hands the lock to one of them.
    void LeaveRead()
    {
        ULONGLONG before = m_State.fetch_add(ONE_CHANGE - ONE_READER, std::memory_order_acq_rel);
        if (ReadersOf(before) == 1 && (before & WRITER_MASK) != 0 && (before & WRITE_HELD) == 0)
            PassToWriterSlowly();
    }
    // The writer leaves (bStayReader: and stays a reader) when that wakes nobody: no other
    // writer is counted and no event exists, or other writers wait and it stays a reader.
    bool TryLeaveWrite(bool bStayReader)
    {
        ULONGLONG state = m_State.load(std::memory_order_relaxed);
        for (;;) {
            DWORD nWriters = WritersOf(state);
            bool bQuiet = nWriters == 1 ? (state & HAS_EVENTS) == 0 : bStayReader;
            if (!bQuiet)
                return false;
            if (Exchange(state, state - ONE_WRITER - WRITE_HELD + (bStayReader ? ONE_READER : 0)))
                return true;
        }
    }
    // The only reader becomes the writer, also while other writers wait.
    bool TryUpgrade()
    {
        ULONGLONG state = m_State.load(std::memory_order_relaxed);
        while (ReadersOf(state) == 1) {
            if (Exchange(state, state - ONE_READER + ONE_WRITER + WRITE_HELD))
                return true;
        }
        return false;
    }

    // The steps below are entered with m_cs held.
    // The last reader has left while writers wait: one of them gets the lock, unless a writer
    // has it already.
    void PassToWriter();
    // One writer less; bStayReader: the leaving writer keeps read holds and counts as a reader.
    void WriterDone(bool bStayReader);
    // Waits until no writer is counted; returns with m_cs held. TRUE: counted as a reader.
    BOOL WaitForRead(DWORD dwTimeout);
    // Counts the caller as a writer and waits for its turn. TRUE: the caller is the writer and
    // m_cs is released; FALSE: not the writer, m_cs held.
    BOOL WaitForWrite(DWORD dwTimeout);
    // A reader among other readers waits to become the writer; returns with m_cs released.
    // FALSE: the caller is a reader again.
    BOOL WaitForUpgrade(DWORD dwTimeout);

    // The members in this order: what a new reader reads, then 64 bytes only used while a thread
    // waits or wakes another, then the state word. So the reader's cache line and the state
    // word's are never the same, wherever the lock lies; aligning the lock instead would grow
    // every record by more than the lock's own size.
    // Set while the writer event exists: new readers go straight to waiting and leave the state
    // word alone. Only a hint: the state word decides.
    std::atomic<bool> m_bWritersWait { false };
    CEvent* m_hWriterEvent = nullptr; // auto-reset, exists while writers are counted and one had to wait
    CEvent* m_hReaderEvent = nullptr; // manual-reset, exists while readers wait
    CCriticalSection m_cs;

private:
    // Changed by every thread that takes or leaves the lock.
    std::atomic<ULONGLONG> m_State { 0 };

protected:
    DWORD m_nWaitingReaders = 0; // threads inside WaitForRead

private:
    // The operations above when their change is not made at once.
    bool LockReadSlowly(DWORD dwTimeout);
    bool LockWriteSlowly(DWORD dwTimeout);
    void PassToWriterSlowly();
    void UnlockWriteSlowly(bool bStayReader);
    bool UpgradeSlowly(DWORD dwTimeout);

    // Replaces the state word when it still holds state (the change count stepped); otherwise
    // state receives what it holds now. False when it did not hold state.
    bool Exchange(ULONGLONG& state, ULONGLONG next)
    {
        return m_State.compare_exchange_weak(
            state, next + ONE_CHANGE, std::memory_order_acq_rel, std::memory_order_relaxed);
    }
    // Tries fTry (one of the Try steps) for a short while before a caller goes to sleep.
    template <class F> static bool Spin(F fTry);
    // With m_cs held: the writer's wait for its turn once counted, and the end of a wait that ran out.
    BOOL WaitAsWriter(ULONGLONG before, DWORD dwTimeout);
    // One counted writer whose wait ran out gives up its place (bUpgrade: an upgrading reader,
    // which becomes a reader again when no writer is left). TAKEN: the lock became free, the
    // caller is the writer and m_cs is released; otherwise m_cs stays held.
    enum class TimedOut { TAKEN, NO_WRITER_LEFT, OTHERS_REMAIN };
    TimedOut WriterTimedOut(bool bUpgrade);
    // With m_cs held: the writer event is gone, no writer waits any more.
    void CloseWriterEvent();
    // Clears the event flag once neither event exists.
    void EventsClosed();
};

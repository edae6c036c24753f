// The reader/writer lock of every record and cache: re-entrant per thread (a thread nests read
// and write holds freely, a writer may also read), the only reader may turn into the writer at
// once, and new reader threads give way to waiting writers. A thread's hold count is its read
// holds plus 0x10000 per write hold. Time-outs are in ms: INFINITE waits without limit, 0 never.
//
// Each thread that takes the lock has a slot of its own holding its hold count; only that thread
// writes it, and only a thread's first hold and its last release change the lock's state word.
// The first thread's slot is in the lock beside the state word, every other thread's on a cache
// line of its own. The slot is found through the lock's first slot or a small per-thread cache
// keyed by the lock's serial number, which no other lock ever has (a lock built at the address of
// a destroyed one is not mistaken for it).
#pragma once

#include "platform/base/Array.h"
#include "store/ReadWriteLockBase.h"

#include <atomic>

// Where a lock finds the hold count of each thread that takes it: read by every thread on each
// hold and changed seldom. A base of its own, so that it lies before the lock's counters, apart
// from the state word that every thread changes.
class CReadWriteLockIndex {
protected:
    explicit CReadWriteLockIndex(ULONGLONG nSerial)
        : m_nSerial(nSerial)
    {
    }

    // A thread's hold count on the lock (0: it holds nothing); written only by that thread.
    using CHoldCount = std::atomic<DWORD>;
    // The hold count of a thread other than the first one, on a cache line of its own.
    struct alignas(64) CHoldSlot {
        std::atomic<DWORD> m_dwThread { 0 };
        CHoldCount m_dwCount { 0 };
        CHoldSlot* m_pNext = nullptr;
    };

    const ULONGLONG m_nSerial;
    std::atomic<DWORD> m_dwFirstThread { 0 }; // the first thread that takes the lock; 0 until then
    std::atomic<CHoldSlot*> m_pMoreSlots { nullptr }; // every other thread's, newest first
};

class CReadWriteLock : private CReadWriteLockIndex, public CReadWriteLockBase {
public:
    CReadWriteLock();
    // Frees the slots of the threads that used the lock; nobody may use it any more.
    ~CReadWriteLock();

    // One more read hold for the calling thread; a thread that already holds the lock gets it at
    // once, even while writers wait. TRUE when taken within the time-out.
    BOOL AcquireRead(DWORD dwTimeout);
    // One more write hold for the calling thread; TRUE when taken within the time-out. A reader
    // that cannot be upgraded keeps its read holds.
    BOOL AcquireWrite(DWORD dwTimeout);
    // Drop one read / write hold of the calling thread; a call without such a hold does nothing.
    void ReleaseRead();
    void ReleaseWrite();
    // Drops every hold of the calling thread.
    void ReleaseAll();

    // The calling thread's hold count, 0 when it holds nothing.
    DWORD GetHoldCount();
    // Stores the calling thread's read and write hold counts into the pointers that are not NULL.
    void GetHoldCounts(DWORD* pReadHolds, DWORD* pWriteHolds);
    BOOL IsHeldByThisThread();
    // The calling thread has read holds (as reader or as writer).
    BOOL HasReadHold();
    BOOL HasWriteHold();
    // The writer thread (0 for none) and the reader threads in ascending id order; true when
    // anybody holds the lock. Exact for the calling thread's own holds; the other threads' holds
    // are read at one moment while the lock's counters stood still, unless they never do.
    bool GetHolders(DWORD& dwWriter, CArray<DWORD, const DWORD&>& arrReaders);

private:
    static constexpr DWORD WRITE_HOLD = 0x10000;

    // The calling thread's hold count; with bCreate a slot is made on its first use, otherwise
    // NULL then.
    CHoldCount* FindCount(bool bCreate);

    // The first thread's count, beside the state word: that thread changes both together.
    CHoldCount m_dwFirstCount { 0 };
};

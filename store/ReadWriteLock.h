// The reader/writer lock of every record and cache: re-entrant per thread (a thread nests read
// and write holds freely, a writer may also read), the only reader may turn into the writer at
// once, and new reader threads give way to waiting writers. A thread's hold count is its read
// holds plus 0x10000 per write hold. Time-outs are in ms: INFINITE waits without limit, 0 never.
#pragma once

#include "platform/base/Array.h"
#include "store/ReadWriteLockBase.h"

#include <map>

class CReadWriteLock : public CReadWriteLockBase {
public:
    CReadWriteLock() = default;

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
    // anybody holds the lock.
    bool GetHolders(DWORD& dwWriter, CArray<DWORD, const DWORD&>& arrReaders);

private:
    static constexpr DWORD WRITE_HOLD = 0x10000;

    // Thread id to hold count; an entry exists exactly while its thread holds the lock.
    std::map<DWORD, DWORD> m_Holds;
};

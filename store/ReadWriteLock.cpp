#include "store/ReadWriteLock.h"

#include "platform/sys/Thread.h"

#include <algorithm>
#include <vector>

namespace {

std::atomic<ULONGLONG> g_nNextSerial { 1 };

// The calling thread's id, asked once.
thread_local DWORD t_dwThread = 0;

DWORD ThisThread()
{
    DWORD dwThread = t_dwThread;
    if (dwThread == 0)
        t_dwThread = dwThread = GetCurrentThreadId();
    return dwThread;
}

// Per thread: the hold counts found last, by the serial of their lock (0: empty). An entry is
// only used when the serial matches the lock asked about, so it may outlive its lock.
struct CSlotCacheEntry {
    ULONGLONG m_nSerial;
    void* m_pCount;
};
constexpr size_t SLOT_CACHE_SIZE = 64;
thread_local CSlotCacheEntry t_SlotCache[SLOT_CACHE_SIZE];

// How many times GetHolders walks the slots again when the counters changed during a walk.
constexpr int HOLDERS_TRIES = 100;

} // namespace

CReadWriteLock::CReadWriteLock()
    : CReadWriteLockIndex(g_nNextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

CReadWriteLock::~CReadWriteLock()
{
    CHoldSlot* pSlot = m_pMoreSlots.load(std::memory_order_acquire);
    while (pSlot) {
        CHoldSlot* pNext = pSlot->m_pNext;
        delete pSlot;
        pSlot = pNext;
    }
}

CReadWriteLock::CHoldCount* CReadWriteLock::FindCount(bool bCreate)
{
    DWORD dwThread = ThisThread();
    if (m_dwFirstThread.load(std::memory_order_relaxed) == dwThread)
        return &m_dwFirstCount;
    CSlotCacheEntry& entry = t_SlotCache[m_nSerial % SLOT_CACHE_SIZE];
    if (entry.m_nSerial == m_nSerial)
        return static_cast<CHoldCount*>(entry.m_pCount);

    // Only this thread adds a slot for itself, so none is added twice. A slot left by an ended
    // thread whose id the system gave again is taken over, as an entry keyed by id would be.
    CHoldSlot* pSlot = m_pMoreSlots.load(std::memory_order_acquire);
    while (pSlot && pSlot->m_dwThread.load(std::memory_order_relaxed) != dwThread)
        pSlot = pSlot->m_pNext;
    if (!pSlot) {
        if (!bCreate)
            return nullptr;
        DWORD dwUnclaimed = 0;
        if (m_dwFirstThread.compare_exchange_strong(dwUnclaimed, dwThread, std::memory_order_relaxed))
            return &m_dwFirstCount;
        pSlot = new CHoldSlot;
        pSlot->m_dwThread.store(dwThread, std::memory_order_relaxed);
        CHoldSlot* pHead = m_pMoreSlots.load(std::memory_order_relaxed);
        do {
            pSlot->m_pNext = pHead;
        } while (
            !m_pMoreSlots.compare_exchange_weak(pHead, pSlot, std::memory_order_release, std::memory_order_relaxed));
    }
    entry.m_nSerial = m_nSerial;
    entry.m_pCount = &pSlot->m_dwCount;
    return &pSlot->m_dwCount;
}

// A thread's first hold changes the state word before its count shows it, its last release
// clears the count before the state word changes: a count that shows a hold is a hold taken.

BOOL CReadWriteLock::AcquireRead(DWORD dwTimeout)
{
    CHoldCount* pCount = FindCount(true);
    DWORD dwCount = pCount->load(std::memory_order_relaxed);
    if (dwCount == 0 && !LockRead(dwTimeout))
        return FALSE;
    pCount->store(dwCount + 1, std::memory_order_release);
    return TRUE;
}

BOOL CReadWriteLock::AcquireWrite(DWORD dwTimeout)
{
    CHoldCount* pCount = FindCount(true);
    DWORD dwCount = pCount->load(std::memory_order_relaxed);
    if (dwCount < WRITE_HOLD) {
        // A reader's read holds stay in the low half when it becomes the writer.
        if (!(dwCount == 0 ? LockWrite(dwTimeout) : Upgrade(dwTimeout)))
            return FALSE;
    }
    pCount->store(dwCount + WRITE_HOLD, std::memory_order_release);
    return TRUE;
}

void CReadWriteLock::ReleaseRead()
{
    CHoldCount* pCount = FindCount(false);
    if (!pCount)
        return;
    DWORD dwCount = pCount->load(std::memory_order_relaxed);
    if ((dwCount & 0xFFFF) == 0)
        return;
    pCount->store(dwCount - 1, std::memory_order_release);
    if (dwCount == 1)
        UnlockRead();
}

void CReadWriteLock::ReleaseWrite()
{
    CHoldCount* pCount = FindCount(false);
    if (!pCount)
        return;
    DWORD dwCount = pCount->load(std::memory_order_relaxed);
    if (dwCount < WRITE_HOLD)
        return;
    dwCount -= WRITE_HOLD;
    pCount->store(dwCount, std::memory_order_release);
    if (dwCount == 0)
        UnlockWrite();
    else if (dwCount < WRITE_HOLD)
        Downgrade(); // only read holds remain: the thread stays as a reader
}

void CReadWriteLock::ReleaseAll()
{
    CHoldCount* pCount = FindCount(false);
    if (!pCount)
        return;
    DWORD dwCount = pCount->load(std::memory_order_relaxed);
    if (dwCount == 0)
        return;
    pCount->store(0, std::memory_order_release);
    if (dwCount < WRITE_HOLD)
        UnlockRead();
    else
        UnlockWrite();
}

DWORD CReadWriteLock::GetHoldCount()
{
    CHoldCount* pCount = FindCount(false);
    return pCount ? pCount->load(std::memory_order_relaxed) : 0;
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
    std::vector<DWORD> readers;
    for (int nTry = 1;; ++nTry) {
        ULONGLONG before = GetState() & ~HAS_EVENTS;
        dwWriter = 0;
        readers.clear();
        auto note = [&](const std::atomic<DWORD>& dwThread, const CHoldCount& count) {
            DWORD dwCount = count.load(std::memory_order_acquire);
            if (dwCount >= WRITE_HOLD)
                dwWriter = dwThread.load(std::memory_order_relaxed);
            else if (dwCount != 0)
                readers.push_back(dwThread.load(std::memory_order_relaxed));
        };
        note(m_dwFirstThread, m_dwFirstCount);
        for (const CHoldSlot* pSlot = m_pMoreSlots.load(std::memory_order_acquire); pSlot; pSlot = pSlot->m_pNext)
            note(pSlot->m_dwThread, pSlot->m_dwCount);
        if ((GetState() & ~HAS_EVENTS) == before || nTry == HOLDERS_TRIES)
            break;
    }
    std::sort(readers.begin(), readers.end());
    for (DWORD dwReader : readers)
        arrReaders.Add(dwReader);
    return !arrReaders.IsEmpty() || dwWriter != 0;
}

// Several threads take random nested read and write holds on one lock, upgrade, fall back to
// reading and give everything back, with waits that never end, end at once or run out; after
// every step each thread checks what it holds against the lock's answers and against what the
// others hold. Whether a timed wait succeeds depends on the moment; the rules do not.
#include "platform/sys/Thread.h"
#include "store/ReadWriteLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD WRITE_HOLD = 0x10000;

// Threads inside the lock as writer / as pure reader, by the threads' own account. A thread
// counts itself in after a hold is taken and out before it is given back, so that another
// thread's check never sees a stale count of its own making.
// nData is plain memory that only the lock guards: writers change it, readers read it, so that
// ThreadSanitizer sees any hold that does not order them. The counts are relaxed, so that they
// order nothing themselves.
struct CInside {
    std::atomic<int> nWriters { 0 };
    std::atomic<int> nReaders { 0 };
    int nData = 0;
};

class CStressThread {
public:
    CStressThread(CReadWriteLock& lock, CInside& inside, unsigned seed)
        : m_Lock(lock)
        , m_Inside(inside)
        , m_Random(seed)
    {
    }

    void Run(int nSteps)
    {
        for (int step = 0; step < nSteps && m_strFault.empty(); ++step) {
            DoOneStep();
            CheckAnswers();
        }
        if (m_nReads || m_nWrites)
            Leave(0, 0, [this] { m_Lock.ReleaseAll(); });
        CheckAnswers();
    }

    const std::string& Fault() const { return m_strFault; }

private:
    DWORD RandomTimeout()
    {
        static const DWORD timeouts[] = { 0, 1, 2, INFINITE, INFINITE };
        return timeouts[m_Random() % std::size(timeouts)];
    }

    void DoOneStep()
    {
        // Deep nests are given back, so that waiting threads get their turn.
        bool bDeep = m_nReads + m_nWrites >= 6;
        switch (m_Random() % (bDeep ? 3 : 7)) {
        case 0:
            if (m_nReads)
                Leave(m_nReads - 1, m_nWrites, [this] { m_Lock.ReleaseRead(); });
            else
                m_Lock.ReleaseRead(); // holds no read: does nothing
            break;
        case 1:
            if (m_nWrites)
                Leave(m_nReads, m_nWrites - 1, [this] { m_Lock.ReleaseWrite(); });
            else
                m_Lock.ReleaseWrite(); // holds no write: does nothing
            break;
        case 2:
            if (m_Random() % 3 == 0)
                Leave(0, 0, [this] { m_Lock.ReleaseAll(); });
            break;
        case 3:
        case 4:
            AcquireRead(RandomTimeout());
            break;
        default:
            AcquireWrite(RandomTimeout());
            break;
        }
        if (m_nWrites)
            ++m_Inside.nData;
        else if (m_nReads)
            m_nSeen += m_Inside.nData;
        if (m_Random() % 8 == 0)
            std::this_thread::yield(); // a hold that lasts a while
    }

    void AcquireRead(DWORD dwTimeout)
    {
        bool bHeld = m_nReads || m_nWrites;
        BOOL bTaken = m_Lock.AcquireRead(dwTimeout);
        if (bHeld && !bTaken)
            Fail("a thread that holds the lock was refused a read hold");
        if (!bTaken)
            return;
        ++m_nReads;
        if (!bHeld)
            EnterAsReader();
    }

    void AcquireWrite(DWORD dwTimeout)
    {
        if (m_nWrites) {
            if (!m_Lock.AcquireWrite(dwTimeout))
                Fail("the writer was refused another write hold");
            ++m_nWrites;
            return;
        }
        // An upgrading reader may let another writer go first while it waits: it does not count
        // itself as a reader during the call.
        if (m_nReads)
            m_Inside.nReaders.fetch_sub(1, std::memory_order_relaxed);
        if (m_Lock.AcquireWrite(dwTimeout)) {
            ++m_nWrites;
            EnterAsWriter();
        } else if (m_nReads) {
            EnterAsReader();
        }
    }

    void EnterAsWriter()
    {
        if (m_Inside.nWriters.fetch_add(1, std::memory_order_relaxed) != 0)
            Fail("two writers at once");
        if (m_Inside.nReaders.load(std::memory_order_relaxed) != 0)
            Fail("a writer while a reader reads");
    }

    void EnterAsReader()
    {
        m_Inside.nReaders.fetch_add(1, std::memory_order_relaxed);
        if (m_Inside.nWriters.load(std::memory_order_relaxed) != 0)
            Fail("a reader while a writer writes");
    }

    // Gives holds back through release, ending with nReads / nWrites; the thread counts itself
    // out (or from writer to reader) while it still holds what it had.
    template <class F> void Leave(DWORD nReads, DWORD nWrites, F release)
    {
        bool bWasWriter = m_nWrites != 0;
        bool bWasReader = !bWasWriter && m_nReads != 0;
        bool bWriter = nWrites != 0;
        bool bReader = !bWriter && nReads != 0;
        if (bWasWriter && bReader)
            m_Inside.nReaders.fetch_add(1, std::memory_order_relaxed);
        if (bWasWriter && !bWriter)
            m_Inside.nWriters.fetch_sub(1, std::memory_order_relaxed);
        if (bWasReader && !bReader)
            m_Inside.nReaders.fetch_sub(1, std::memory_order_relaxed);
        m_nReads = nReads;
        m_nWrites = nWrites;
        release();
    }

    void CheckAnswers()
    {
        DWORD dwExpected = m_nReads + m_nWrites * WRITE_HOLD;
        if (m_Lock.GetHoldCount() != dwExpected)
            Fail("hold count " + std::to_string(m_Lock.GetHoldCount()) + ", expected " + std::to_string(dwExpected));
        DWORD dwReads = 99;
        DWORD dwWrites = 99;
        m_Lock.GetHoldCounts(&dwReads, &dwWrites);
        if (dwReads != m_nReads || dwWrites != m_nWrites)
            Fail("read and write counts");
        if ((m_Lock.HasReadHold() != FALSE) != (m_nReads != 0) || (m_Lock.HasWriteHold() != FALSE) != (m_nWrites != 0)
            || (m_Lock.IsHeldByThisThread() != FALSE) != (dwExpected != 0))
            Fail("hold queries");

        DWORD dwWriter = 0;
        CArray<DWORD, const DWORD&> arrReaders;
        bool bAnybody = m_Lock.GetHolders(dwWriter, arrReaders);
        DWORD dwSelf = GetCurrentThreadId();
        bool bListed = std::find(arrReaders.begin(), arrReaders.end(), dwSelf) != arrReaders.end();
        if (!std::is_sorted(arrReaders.begin(), arrReaders.end()))
            Fail("readers not in ascending order");
        // A reader that waits to upgrade keeps its read holds and is named as a reader, also
        // while another thread writes.
        if (m_nWrites) {
            if (dwWriter != dwSelf || bListed || !bAnybody)
                Fail("holders of a writer");
        } else if (m_nReads) {
            if (!bListed || dwWriter != 0 || !bAnybody)
                Fail("holders of a reader");
        } else if (bListed || dwWriter == dwSelf) {
            Fail("holders of a thread that holds nothing");
        }
    }

    void Fail(const std::string& what)
    {
        if (m_strFault.empty())
            m_strFault = what;
    }

    CReadWriteLock& m_Lock;
    CInside& m_Inside;
    std::mt19937 m_Random;
    DWORD m_nReads = 0;
    DWORD m_nWrites = 0;
    long m_nSeen = 0;
    std::string m_strFault;
};

// A lock whose new readers may behave as if they had looked before a writer began to wait, so
// that they count themselves in and out again beside the waiting writers.
class CLateLookingLock : public CReadWriteLock {
public:
    void LookLate() { m_bWritersWait.store(false); }
};

class ReadWriteLockStress : public testing::TestWithParam<bool> { };

TEST_P(ReadWriteLockStress, RandomNestedHoldsKeepTheRules)
{
    const bool bLookLate = GetParam();
    CLateLookingLock lock;
    CInside inside;
    const int nThreads = 6;
    std::vector<CStressThread> workers;
    for (int t = 0; t < nThreads; ++t)
        workers.emplace_back(lock, inside, 1000u + static_cast<unsigned>(t));
    std::vector<std::thread> threads;
    for (auto& worker : workers)
        threads.emplace_back([&worker] { worker.Run(5000); });
    std::atomic<bool> bDone { false };
    std::thread late([&] {
        while (bLookLate && !bDone) {
            lock.LookLate();
            std::this_thread::yield();
        }
    });
    for (auto& thread : threads)
        thread.join();
    bDone = true;
    late.join();
    for (int t = 0; t < nThreads; ++t)
        EXPECT_EQ(workers[t].Fault(), "") << "thread " << t;
    EXPECT_EQ(inside.nWriters.load(), 0);
    EXPECT_EQ(inside.nReaders.load(), 0);

    // Everything was given back: the lock is free for a writer at once.
    ASSERT_TRUE(lock.AcquireWrite(0));
    DWORD dwWriter = 0;
    CArray<DWORD, const DWORD&> arrReaders;
    EXPECT_TRUE(lock.GetHolders(dwWriter, arrReaders));
    EXPECT_TRUE(arrReaders.IsEmpty());
    lock.ReleaseWrite();
    EXPECT_FALSE(lock.GetHolders(dwWriter, arrReaders));
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadWriteLockStress, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "LookLate" : "LookInTime"; });

} // namespace

#include "store/ReadWriteLock.h"
#include "platform/sys/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Shows the lock's counters, so that a test can wait until a thread is really waiting.
class CObservedLock : public CReadWriteLock {
public:
    DWORD Writers() { return WritersOf(GetState()); }
    DWORD Readers() { return ReadersOf(GetState()); }
    DWORD WaitingReaders() { return Read(m_nWaitingReaders); }
    // New readers from here on behave as if they had looked before a writer began to wait:
    // they count themselves in before they find it.
    void LookLate() { m_bWritersWait.store(false); }
    bool HasEvents()
    {
        m_cs.Enter();
        bool b = m_hReaderEvent || m_hWriterEvent;
        m_cs.Leave();
        return b;
    }

private:
    DWORD Read(const DWORD& n)
    {
        m_cs.Enter();
        DWORD v = n;
        m_cs.Leave();
        return v;
    }
};

// Polls until pred holds (the other thread has reached its wait); fails the test after 10 s.
template <class Pred> void WaitUntil(Pred pred)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the other thread never got there";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Gives a thread that should stay blocked a chance to run (only used to show it did not go on).
void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

TEST(ReadWriteLock, ReadUnderWriteIsReentrantAndLeavesAReader)
{
    CObservedLock lock;
    ASSERT_TRUE(lock.AcquireWrite(INFINITE));
    ASSERT_TRUE(lock.AcquireRead(0));
    EXPECT_EQ(lock.GetHoldCount(), 0x10001u);
    EXPECT_TRUE(lock.HasReadHold());
    EXPECT_TRUE(lock.HasWriteHold());
    ASSERT_TRUE(lock.AcquireWrite(0));
    EXPECT_EQ(lock.GetHoldCount(), 0x20001u);

    DWORD r = 99, w = 99;
    lock.GetHoldCounts(&r, &w);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(w, 2u);
    DWORD onlyWrites = 99;
    lock.GetHoldCounts(nullptr, &onlyWrites);
    EXPECT_EQ(onlyWrites, 2u);

    lock.ReleaseWrite();
    EXPECT_EQ(lock.Readers(), 0u);
    lock.ReleaseWrite();
    // Only the read hold is left: the thread is a reader now.
    EXPECT_EQ(lock.GetHoldCount(), 1u);
    EXPECT_EQ(lock.Readers(), 1u);
    EXPECT_EQ(lock.Writers(), 0u);
    EXPECT_FALSE(lock.HasWriteHold());
    lock.ReleaseRead();
    EXPECT_FALSE(lock.IsHeldByThisThread());
    EXPECT_EQ(lock.Readers(), 0u);
}

TEST(ReadWriteLock, QueriesOnAnIdleLockAndOnAWriter)
{
    CReadWriteLock lock;
    DWORD dwWriter = 7;
    CArray<DWORD, const DWORD&> arrReaders;
    arrReaders.Add(1);
    EXPECT_FALSE(lock.GetHolders(dwWriter, arrReaders));
    EXPECT_EQ(dwWriter, 0u);
    EXPECT_TRUE(arrReaders.IsEmpty());

    lock.ReleaseAll(); // holds nothing: nothing changes
    lock.ReleaseRead();
    lock.ReleaseWrite();
    EXPECT_EQ(lock.GetHoldCount(), 0u);

    ASSERT_TRUE(lock.AcquireWrite(0));
    EXPECT_FALSE(lock.HasReadHold());
    EXPECT_TRUE(lock.GetHolders(dwWriter, arrReaders));
    EXPECT_NE(dwWriter, 0u);
    EXPECT_TRUE(arrReaders.IsEmpty());
    lock.ReleaseAll();
    EXPECT_FALSE(lock.IsHeldByThisThread());
    ASSERT_TRUE(lock.AcquireWrite(0)); // really free again
    lock.ReleaseWrite();
}

TEST(ReadWriteLock, NewReaderFailsAtOnceWhileAnotherThreadWrites)
{
    CObservedLock lock;
    std::atomic<bool> release { false };
    std::atomic<bool> holding { false };
    std::thread writer([&] {
        lock.AcquireWrite(INFINITE);
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.ReleaseWrite();
    });
    WaitUntil([&] { return holding.load(); });

    EXPECT_FALSE(lock.AcquireRead(0));
    EXPECT_FALSE(lock.AcquireWrite(0));
    EXPECT_FALSE(lock.IsHeldByThisThread());
    EXPECT_EQ(lock.Writers(), 1u);
    EXPECT_EQ(lock.WaitingReaders(), 0u);
    EXPECT_FALSE(lock.HasEvents());

    release = true;
    writer.join();
    EXPECT_TRUE(lock.AcquireRead(0));
    lock.ReleaseRead();
}

TEST(ReadWriteLock, WriterWaitsForTheLastReadHoldOfALeavingWriter)
{
    CObservedLock lock;
    ASSERT_TRUE(lock.AcquireWrite(INFINITE));
    ASSERT_TRUE(lock.AcquireRead(INFINITE));

    std::atomic<bool> got { false };
    std::thread other([&] {
        lock.AcquireWrite(INFINITE);
        got = true;
        lock.ReleaseWrite();
    });
    WaitUntil([&] { return lock.Writers() == 2; });

    lock.ReleaseWrite();
    EXPECT_EQ(lock.GetHoldCount(), 1u);
    EXPECT_EQ(lock.Readers(), 1u);
    Pause();
    EXPECT_FALSE(got);
    lock.ReleaseRead();
    other.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(lock.HasEvents());
}

TEST(ReadWriteLock, SoleReaderUpgradesAtOnceWhileAWriterWaits)
{
    CObservedLock lock;
    ASSERT_TRUE(lock.AcquireRead(INFINITE));
    std::atomic<bool> got { false };
    std::thread writer([&] {
        lock.AcquireWrite(INFINITE);
        got = true;
        lock.ReleaseWrite();
    });
    WaitUntil([&] { return lock.Writers() == 1; });

    ASSERT_TRUE(lock.AcquireWrite(0));
    EXPECT_EQ(lock.GetHoldCount(), 0x10001u);
    EXPECT_TRUE(lock.HasWriteHold());
    // Another read hold of a thread that holds the lock never waits.
    ASSERT_TRUE(lock.AcquireRead(0));
    lock.ReleaseRead();
    Pause();
    EXPECT_FALSE(got);
    lock.ReleaseAll();
    writer.join();
    EXPECT_TRUE(got);
}

TEST(ReadWriteLock, OfTwoUpgradingReadersTheSecondGoesFirst)
{
    CObservedLock lock;
    std::atomic<bool> firstHoldsRead { false };
    std::atomic<bool> firstGotWrite { false };
    std::atomic<DWORD> firstCount { 0 };
    std::thread first([&] {
        lock.AcquireRead(INFINITE);
        firstHoldsRead = true;
        while (lock.Readers() != 2)
            std::this_thread::yield();
        lock.AcquireWrite(INFINITE);
        firstCount = lock.GetHoldCount();
        firstGotWrite = true;
        lock.ReleaseAll();
    });
    WaitUntil([&] { return firstHoldsRead.load(); });
    ASSERT_TRUE(lock.AcquireRead(INFINITE));
    // The first reader gives up its reader place and waits as a writer.
    WaitUntil([&] { return lock.Writers() == 1 && lock.Readers() == 1; });

    ASSERT_TRUE(lock.AcquireWrite(0)); // now the only reader
    Pause();
    EXPECT_FALSE(firstGotWrite);
    lock.ReleaseWrite();
    EXPECT_FALSE(firstGotWrite);
    lock.ReleaseRead();
    first.join();
    EXPECT_TRUE(firstGotWrite);
    EXPECT_EQ(firstCount.load(), 0x10001u); // its read hold stayed in the low half
    EXPECT_EQ(lock.Writers(), 0u);
    EXPECT_EQ(lock.Readers(), 0u);
}

TEST(ReadWriteLock, WaitingWriterGoesBeforeNewReaders)
{
    CObservedLock lock;
    std::mutex orderMutex;
    std::vector<char> order;
    auto note = [&](char c) {
        std::lock_guard<std::mutex> guard(orderMutex);
        order.push_back(c);
    };

    ASSERT_TRUE(lock.AcquireRead(INFINITE));
    std::thread writer([&] {
        lock.AcquireWrite(INFINITE);
        note('W');
        lock.ReleaseWrite();
    });
    WaitUntil([&] { return lock.Writers() == 1; });

    // A thread that already reads gets more read holds at once, even now.
    ASSERT_TRUE(lock.AcquireRead(0));
    lock.ReleaseRead();

    std::atomic<BOOL> immediate { TRUE };
    std::thread reader([&] {
        immediate = lock.AcquireRead(0);
        lock.AcquireRead(INFINITE);
        note('R');
        lock.ReleaseRead();
    });
    WaitUntil([&] { return lock.WaitingReaders() == 1; });
    EXPECT_FALSE(immediate);

    lock.ReleaseRead();
    writer.join();
    reader.join();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], 'W');
    EXPECT_EQ(order[1], 'R');
    EXPECT_FALSE(lock.HasEvents());
}

TEST(ReadWriteLock, TimeOutsGiveFalseAndLeaveTheLockAsItWas)
{
    CObservedLock lock;
    std::atomic<int> step { 0 };
    std::thread reader([&] {
        lock.AcquireRead(INFINITE);
        step = 1;
        while (step != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.ReleaseRead();
    });
    WaitUntil([&] { return step == 1; });

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.AcquireWrite(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));
    EXPECT_EQ(lock.Writers(), 0u);
    EXPECT_EQ(lock.Readers(), 1u);
    EXPECT_FALSE(lock.HasEvents());

    // A second reader among others: the upgrade times out and the read hold stays.
    ASSERT_TRUE(lock.AcquireRead(0));
    EXPECT_FALSE(lock.AcquireWrite(0));
    EXPECT_FALSE(lock.AcquireWrite(30));
    EXPECT_EQ(lock.GetHoldCount(), 1u);
    EXPECT_EQ(lock.Readers(), 2u);
    EXPECT_EQ(lock.Writers(), 0u);
    lock.ReleaseRead();

    step = 2;
    reader.join();

    // A reader that times out behind a writer.
    std::atomic<bool> writing { false };
    std::atomic<bool> release { false };
    std::thread writer([&] {
        lock.AcquireWrite(INFINITE);
        writing = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.ReleaseWrite();
    });
    WaitUntil([&] { return writing.load(); });
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.AcquireRead(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));
    EXPECT_EQ(lock.WaitingReaders(), 0u);
    EXPECT_FALSE(lock.IsHeldByThisThread());
    release = true;
    writer.join();
    EXPECT_FALSE(lock.HasEvents());
}

TEST(ReadWriteLock, TimedWaitsSucceedWhenTheLockFreesInTime)
{
    CObservedLock lock;
    ASSERT_TRUE(lock.AcquireWrite(INFINITE));
    std::atomic<BOOL> readResult { FALSE };
    std::thread reader([&] {
        readResult = lock.AcquireRead(10000);
        lock.ReleaseAll();
    });
    WaitUntil([&] { return lock.WaitingReaders() == 1; });
    lock.ReleaseWrite();
    reader.join();
    EXPECT_TRUE(readResult);

    ASSERT_TRUE(lock.AcquireRead(INFINITE));
    std::atomic<BOOL> writeResult { FALSE };
    std::thread writer([&] {
        writeResult = lock.AcquireWrite(10000);
        lock.ReleaseAll();
    });
    WaitUntil([&] { return lock.Writers() == 1; });
    lock.ReleaseRead();
    writer.join();
    EXPECT_TRUE(writeResult);
    EXPECT_FALSE(lock.HasEvents());
}

TEST(ReadWriteLock, WritersExcludeEveryoneUnderLoad)
{
    CReadWriteLock lock;
    std::atomic<int> writers { 0 };
    std::atomic<int> readers { 0 };
    std::atomic<bool> broken { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 4 == 0) {
                    lock.AcquireWrite(INFINITE);
                    lock.AcquireRead(INFINITE); // nested under the write hold
                    if (++writers != 1 || readers != 0)
                        broken = true;
                    --writers;
                    lock.ReleaseRead();
                    lock.ReleaseWrite();
                } else {
                    lock.AcquireRead(INFINITE);
                    ++readers;
                    if (writers != 0)
                        broken = true;
                    if (i % 7 == 0 && lock.AcquireWrite(0)) { // upgrade only when alone
                        --readers;
                        if (++writers != 1 || readers != 0)
                            broken = true;
                        --writers;
                        ++readers;
                        lock.ReleaseWrite();
                    }
                    --readers;
                    lock.ReleaseRead();
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(broken);
    EXPECT_TRUE(lock.AcquireWrite(0));
    lock.ReleaseWrite();
}

// Reader threads that try again and again with a wait of 0 ms; each counts itself as inside
// while it holds the lock and notes when it found a writer inside.
class CTryingReaders {
public:
    CTryingReaders(CObservedLock& lock, bool bLookLate)
    {
        for (int t = 0; t < 3; ++t) {
            m_threads.emplace_back([this, &lock, bLookLate] {
                while (!m_bStop) {
                    if (bLookLate)
                        lock.LookLate();
                    if (lock.AcquireRead(0)) {
                        ++m_nInside;
                        if (m_bWriting)
                            m_bBroken = true;
                        --m_nInside;
                        lock.ReleaseRead();
                    }
                }
            });
        }
    }
    ~CTryingReaders()
    {
        m_bStop = true;
        for (auto& thread : m_threads)
            thread.join();
    }
    // Called by a writer: marks it inside, fails when a reader is.
    void BeginWriting()
    {
        m_bWriting = true;
        if (m_nInside != 0)
            m_bBroken = true;
    }
    void EndWriting() { m_bWriting = false; }
    bool Broken() const { return m_bBroken; }

private:
    std::atomic<bool> m_bStop { false };
    std::atomic<bool> m_bWriting { false };
    std::atomic<bool> m_bBroken { false };
    std::atomic<int> m_nInside { 0 };
    std::vector<std::thread> m_threads;
};

TEST(ReadWriteLock, ReadersThatTurnAwayLetAWaitingWriterIn)
{
    // The readers that come while a writer waits for the last reader count themselves in for a
    // moment; when the last reader leaves, one of them may be the last to count itself out, and
    // then it has to hand the lock to the writer.
    CObservedLock lock;
    const int nRounds = 100;
    std::atomic<int> nAsked { 0 };
    std::atomic<int> nDone { 0 };
    {
        CTryingReaders readers(lock, true);
        std::thread writer([&] {
            for (int round = 1; round <= nRounds; ++round) {
                while (nAsked < round)
                    std::this_thread::yield();
                lock.AcquireWrite(INFINITE);
                readers.BeginWriting();
                std::this_thread::yield();
                readers.EndWriting();
                lock.ReleaseWrite();
                nDone = round;
            }
        });
        for (int round = 1; round <= nRounds; ++round) {
            lock.AcquireRead(INFINITE);
            nAsked = round;
            while (lock.Writers() == 0)
                std::this_thread::yield();
            lock.ReleaseRead();
            WaitUntil([&] { return nDone == round; });
        }
        writer.join();
        EXPECT_FALSE(readers.Broken());
    }
    EXPECT_EQ(lock.Readers(), 0u);
    EXPECT_EQ(lock.Writers(), 0u);
    EXPECT_FALSE(lock.HasEvents());
}

TEST(ReadWriteLock, SoleReaderUpgradesAtOnceWhileNewReadersAreTurnedAway)
{
    CObservedLock lock;
    CTryingReaders readers(lock, false);
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(lock.AcquireRead(INFINITE));
        std::thread writer([&] {
            lock.AcquireWrite(INFINITE);
            readers.BeginWriting();
            readers.EndWriting();
            lock.ReleaseWrite();
        });
        // Once the writer waits, the readers that came in before it leave, and no new one comes in.
        WaitUntil([&] { return lock.HasEvents() && lock.Readers() == 1; });
        EXPECT_TRUE(lock.AcquireWrite(0)) << round;
        readers.BeginWriting();
        readers.EndWriting();
        lock.ReleaseAll();
        writer.join();
    }
    EXPECT_FALSE(readers.Broken());
}

// The readers a lock names, with the calling thread's place among them.
bool ListsReader(CReadWriteLock& lock, DWORD dwThread)
{
    DWORD dwWriter = 0;
    CArray<DWORD, const DWORD&> arrReaders;
    lock.GetHolders(dwWriter, arrReaders);
    return std::find(arrReaders.begin(), arrReaders.end(), dwThread) != arrReaders.end();
}

TEST(ReadWriteLock, ALockBuiltWhereAnotherDiedKnowsNothingOfItsHolds)
{
    // Another thread takes each lock first, so this thread's hold counts are found through its
    // own per-thread cache, which still knows the dead lock at the same address.
    alignas(CReadWriteLock) unsigned char storage[sizeof(CReadWriteLock)];
    DWORD dwSelf = GetCurrentThreadId();
    for (int round = 0; round < 3; ++round) {
        auto* pLock = new (storage) CReadWriteLock;
        std::thread([pLock] {
            pLock->AcquireRead(0);
            pLock->ReleaseRead();
        }).join();
        EXPECT_EQ(pLock->GetHoldCount(), 0u);
        ASSERT_TRUE(pLock->AcquireRead(0));
        ASSERT_TRUE(pLock->AcquireRead(0));
        EXPECT_EQ(pLock->GetHoldCount(), 2u);
        EXPECT_TRUE(ListsReader(*pLock, dwSelf));
        std::thread([pLock] { EXPECT_FALSE(pLock->AcquireWrite(0)); }).join();
        pLock->ReleaseAll();
        EXPECT_FALSE(ListsReader(*pLock, dwSelf));
        pLock->~CReadWriteLock();
    }
}

TEST(ReadWriteLock, HoldsOnManyLocksAtOnceAreKeptApart)
{
    // More locks than a thread remembers, all taken first by another thread.
    std::vector<std::unique_ptr<CReadWriteLock>> locks;
    for (int n = 0; n < 300; ++n)
        locks.push_back(std::make_unique<CReadWriteLock>());
    std::thread([&] {
        for (auto& lock : locks) {
            lock->AcquireWrite(0);
            lock->ReleaseWrite();
        }
    }).join();
    for (size_t n = 0; n < locks.size(); ++n) {
        for (size_t k = 0; k <= n % 3; ++k) {
            ASSERT_TRUE(locks[n]->AcquireRead(0));
        }
        if (n % 2) {
            ASSERT_TRUE(locks[n]->AcquireWrite(0)); // the only reader
        }
    }
    for (size_t n = 0; n < locks.size(); ++n)
        EXPECT_EQ(locks[n]->GetHoldCount(), n % 3 + 1 + (n % 2 ? 0x10000u : 0u)) << n;
    for (auto& lock : locks)
        lock->ReleaseAll();
    for (auto& lock : locks)
        EXPECT_TRUE(lock->AcquireWrite(0));
    for (auto& lock : locks)
        lock->ReleaseWrite();
}

TEST(ReadWriteLockBase, AnonymousHolds)
{
    CReadWriteLockBase lock;
    ASSERT_TRUE(lock.LockRead(0));
    ASSERT_TRUE(lock.LockRead(0));
    EXPECT_FALSE(lock.LockWrite(0));
    lock.UnlockRead();
    EXPECT_TRUE(lock.Upgrade(0)); // the only reader
    EXPECT_FALSE(lock.LockRead(0));
    lock.Downgrade();
    EXPECT_TRUE(lock.LockRead(0));
    lock.UnlockRead();
    lock.UnlockRead();
    EXPECT_TRUE(lock.LockWrite(0));
    lock.UnlockWrite();
}

} // namespace

// Figures for the record store: the reader/writer lock beside std::shared_mutex, uncontended and
// contended, and a sorted snapshot of a large cache.
#include "store/DIDObject.h"
#include "store/LocObject.h"
#include "store/ReadWriteLock.h"

#include <chrono>
#include <cstdio>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double NsPerOp(Clock::duration d, long ops)
{
    return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(ops);
}

struct RwLockAdapter {
    CReadWriteLock lock;
    void Read()
    {
        lock.AcquireRead(INFINITE);
        lock.ReleaseRead();
    }
    void Write()
    {
        lock.AcquireWrite(INFINITE);
        lock.ReleaseWrite();
    }
};

struct SharedMutexAdapter {
    std::shared_mutex mutex;
    void Read()
    {
        mutex.lock_shared();
        mutex.unlock_shared();
    }
    void Write()
    {
        mutex.lock();
        mutex.unlock();
    }
};

// ns per acquire+release with nThreads threads, each doing ops operations; every writeEvery-th a write.
template <class Lock> double Run(Lock& lock, int nThreads, long ops, int writeEvery)
{
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int t = 0; t < nThreads; ++t) {
        threads.emplace_back([&lock, ops, writeEvery] {
            for (long i = 0; i < ops; ++i) {
                if (writeEvery && i % writeEvery == 0)
                    lock.Write();
                else
                    lock.Read();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    return NsPerOp(Clock::now() - start, ops * nThreads);
}

void CompareLocks()
{
    struct Scenario {
        const char* name;
        int nThreads;
        long ops;
        int writeEvery;
    };
    const Scenario scenarios[] = {
        { "uncontended read", 1, 2000000, 0 },
        { "uncontended write", 1, 2000000, 1 },
        { "4 threads, reads only", 4, 200000, 0 },
        { "4 threads, 1 write in 10", 4, 200000, 10 },
        { "4 threads, writes only", 4, 100000, 1 },
    };
    std::printf("%-28s %14s %18s %8s\n", "acquire+release", "CReadWriteLock", "std::shared_mutex", "ratio");
    for (const Scenario& s : scenarios) {
        RwLockAdapter ours;
        SharedMutexAdapter std;
        double a = Run(ours, s.nThreads, s.ops, s.writeEvery);
        double b = Run(std, s.nThreads, s.ops, s.writeEvery);
        std::printf("%-28s %11.1f ns %15.1f ns %7.2fx\n", s.name, a, b, a / b);
    }
}

template <class T> void SnapshotAndSort(const char* what, int nRecords, void (*fill)(T&, int))
{
    for (int n = 0; n < nRecords; ++n) {
        T* p = new T;
        p->m_nID = static_cast<LONG>((static_cast<long long>(n) * 7919) % nRecords); // ids in no particular order
        fill(*p, n);
        T::m_Map.Add(p);
    }
    auto start = Clock::now();
    typename T::Loop loop;
    auto filled = Clock::now();
    loop.Sort();
    auto sorted = Clock::now();
    std::printf("%-36s %8lld records  snapshot %7.1f ms  sort %7.1f ms\n", what,
        static_cast<long long>(loop.GetCount()), std::chrono::duration<double, std::milli>(filled - start).count(),
        std::chrono::duration<double, std::milli>(sorted - filled).count());
    T::m_Map.RemoveAll();
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CompareLocks();
    std::printf("\n");
    SnapshotAndSort<CDIDObject>("DIDs by number (natural order)", 100000, [](CDIDObject& did, int n) {
        did.m_strDID.Format(u"+49 30 %d", static_cast<LONG>((static_cast<long long>(n) * 104729) % 1000003));
    });
    SnapshotAndSort<CLocObject>(
        "locations by id", 100000, [](CLocObject& loc, int n) { loc.m_strName.Format(u"Loc %d", n); });
    return 0;
}

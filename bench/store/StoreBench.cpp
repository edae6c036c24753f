// Figures for the record store: the reader/writer lock beside std::shared_mutex, uncontended and
// contended, and a sorted snapshot of a large cache beside the sort that compared through the
// records.
#include "controls/NaturalCompare.h"
#include "store/DIDObject.h"
#include "store/LocObject.h"
#include "store/ReadWriteLock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// The calling thread's processor time in ns.
double ThreadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// ns per acquire+release, elapsed and of processor time summed over the threads.
struct Timing {
    double wall;
    double cpu;
};

// nThreads threads, each doing ops operations; every writeEvery-th a write. The threads start
// together, once all of them are ready.
template <class Lock> Timing Run(Lock& lock, int nThreads, long ops, int writeEvery)
{
    std::vector<std::thread> threads;
    std::atomic<int> nReady { 0 };
    std::atomic<bool> bGo { false };
    std::vector<double> cpu(nThreads);
    for (int t = 0; t < nThreads; ++t) {
        threads.emplace_back([&lock, &nReady, &bGo, &cpu, t, ops, writeEvery] {
            ++nReady;
            while (!bGo.load())
                std::this_thread::yield();
            double start = ThreadCpuNs();
            for (long i = 0; i < ops; ++i) {
                if (writeEvery && i % writeEvery == 0)
                    lock.Write();
                else
                    lock.Read();
            }
            cpu[t] = ThreadCpuNs() - start;
        });
    }
    while (nReady.load() != nThreads)
        std::this_thread::yield();
    auto start = Clock::now();
    bGo = true;
    for (auto& thread : threads)
        thread.join();
    double total = 0;
    for (double ns : cpu)
        total += ns;
    return { NsPerOp(Clock::now() - start, ops * nThreads), total / static_cast<double>(ops * nThreads) };
}

void CompareLocks(int nTurns)
{
    struct Scenario {
        const char* name;
        int nThreads;
        long ops;
        int writeEvery;
        double goal; // the ratio to reach, 0 for none
    };
    const Scenario scenarios[] = {
        { "uncontended read", 1, 2000000, 0, 0 },
        { "uncontended write", 1, 2000000, 1, 0 },
        { "4 threads, reads only", 4, 200000, 0, 1.5 },
        { "4 threads, 1 write in 10", 4, 200000, 10, 0 },
        { "4 threads, writes only", 4, 100000, 1, 0 },
    };
    // The best of several turns each, taken in turn, so that a moment when the machine is busy
    // elsewhere does not count against one of them. The processor time summed over the threads
    // beside it: the time spent waiting for the lock's cache lines is in it, the time spent waiting
    // for a processor is not.
    std::printf("%-28s %14s %18s %8s %26s   (best of %d)\n", "acquire+release", "CReadWriteLock", "std::shared_mutex",
        "ratio", "processor time, ratio", nTurns);
    for (const Scenario& s : scenarios) {
        Timing a { 1e30, 1e30 };
        Timing b { 1e30, 1e30 };
        for (int turn = 0; turn < nTurns; ++turn) {
            RwLockAdapter ours;
            SharedMutexAdapter std;
            Timing ta = Run(ours, s.nThreads, s.ops, s.writeEvery);
            Timing tb = Run(std, s.nThreads, s.ops, s.writeEvery);
            a = { std::min(a.wall, ta.wall), std::min(a.cpu, ta.cpu) };
            b = { std::min(b.wall, tb.wall), std::min(b.cpu, tb.cpu) };
        }
        std::printf("%-28s %11.1f ns %15.1f ns %7.2fx %7.1f / %5.1f ns %5.2fx", s.name, a.wall, b.wall, a.wall / b.wall,
            a.cpu, b.cpu, a.cpu / b.cpu);
        if (s.goal != 0)
            std::printf("   goal <= %.1fx: %s", s.goal, a.wall / b.wall <= s.goal ? "reached" : "NOT reached");
        std::printf("\n");
    }
}

// The sort as it was before its keys were made once: every record read-locked for the whole
// sort, the records compared through their fields.
template <class T> void CompareThroughRecords(std::vector<T*>& records)
{
    for (T* p : records)
        p->GetLock()->AcquireRead(INFINITE);
    std::stable_sort(records.begin(), records.end(),
        [](T* a, T* b) { return NaturalCompare(GetSortKey(*a), GetSortKey(*b), true) < 0; });
    for (T* p : records)
        p->GetLock()->ReleaseRead();
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class T> void SnapshotAndSort(const char* what, int nRecords, void (*fill)(T&, int), bool bPeer)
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
    std::vector<T*> before = loop.m_listObjects.Vector();
    loop.Sort();
    auto sorted = Clock::now();
    std::printf("%-32s %7lld records  snapshot %6.1f ms  sort %6.1f ms", what, static_cast<long long>(loop.GetCount()),
        Ms(filled - start), Ms(sorted - filled));
    if (bPeer) {
        auto peerStart = Clock::now();
        CompareThroughRecords(before);
        double peer = Ms(Clock::now() - peerStart);
        std::printf("  (comparing through the records %6.1f ms, %s order)", peer,
            before == loop.m_listObjects.Vector() ? "same" : "DIFFERENT");
    }
    std::printf("\n");
    T::m_Map.RemoveAll();
}

} // namespace

// Arguments: "locks" for the lock figures only, then the number of turns (5 when not given).
int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bool bLocksOnly = argc > 1 && std::strcmp(argv[1], "locks") == 0;
    int nTurns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    CompareLocks(nTurns);
    if (bLocksOnly)
        return 0;
    std::printf("\n");
    SnapshotAndSort<CDIDObject>(
        "DIDs by number (natural order)", 100000,
        [](CDIDObject& did, int n) {
            did.m_strDID.Format(u"+49 30 %d", static_cast<LONG>((static_cast<long long>(n) * 104729) % 1000003));
        },
        true);
    SnapshotAndSort<CLocObject>(
        "locations by id", 100000, [](CLocObject& loc, int n) { loc.m_strName.Format(u"Loc %d", n); }, false);
    return 0;
}

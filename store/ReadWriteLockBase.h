// The counters, mutex and wake-up events of the reader/writer lock, with anonymous holds that
// are not re-entrant and keep no record of which thread holds what. The program uses the
// re-entrant CReadWriteLock built on it; the anonymous operations are offered for completeness.
#pragma once

#include "platform/base/Types.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

class CReadWriteLockBase {
public:
    CReadWriteLockBase();
    ~CReadWriteLockBase();
    CReadWriteLockBase(const CReadWriteLockBase&) = delete;
    CReadWriteLockBase& operator=(const CReadWriteLockBase&) = delete;

    // Takes a read hold: at once while no writer holds or waits, else waits at most dwTimeout ms
    // (0: never waits). TRUE when taken.
    BOOL LockRead(DWORD dwTimeout);
    // Takes the write hold: at once while nobody holds the lock, else waits at most dwTimeout ms.
    BOOL LockWrite(DWORD dwTimeout);
    // Gives back a hold taken with LockRead / LockWrite.
    void UnlockRead();
    void UnlockWrite();
    // The writer becomes a reader without letting another writer in between.
    void Downgrade();
    // A reader asks to become the writer; TRUE when it is, FALSE when it stays a reader.
    BOOL Upgrade(DWORD dwTimeout);

protected:
    // The steps below are entered with m_cs held.
    // One reader thread less; the last one lets a waiting writer go on.
    void ReaderDone();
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

    CCriticalSection m_cs;
    CEvent* m_hWriterEvent = nullptr; // auto-reset, exists while writers are counted and one had to wait
    CEvent* m_hReaderEvent = nullptr; // manual-reset, exists while readers wait
    DWORD m_nWriters = 0; // the active writer plus every waiting writer
    DWORD m_nReaders = 0; // reader threads, each counted once
    DWORD m_nWaitingReaders = 0; // threads inside WaitForRead
};

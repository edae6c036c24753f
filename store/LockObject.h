// The lock part of every stored record: the record's own reader/writer lock and the flag that
// the record cache sets while the record is cached. Copying never copies the lock or its holds.
#pragma once

#include "store/ReadWriteLock.h"

class CLockObject {
public:
    // The record's lock.
    virtual CReadWriteLock* GetLock();
    // True when the calling thread holds the lock; bWrite then tells whether as the writer.
    // bWrite is left untouched when the result is false.
    virtual bool IsLockedByThisThread(bool& bWrite);
    // True when the calling thread holds the lock as a reader, not as the writer.
    virtual bool IsReadLockedByThisThread();
    // The flag only records whether the cache has taken the record in; no lock operation reads it.
    virtual void SetLockEnabled(bool bEnable);
    virtual bool IsLockEnabled();

    bool m_bLockEnabled = false;
    CReadWriteLock m_Lock;

protected:
    CLockObject() = default;
    // A copy gets a fresh lock that nobody holds, not enabled.
    CLockObject(const CLockObject&) { }
    // The lock and its flag stay as they are.
    CLockObject& operator=(const CLockObject&) { return *this; }
    virtual ~CLockObject() = default;
};

// A pointer to one lockable record that holds a read or a write hold on the record's lock for
// as long as it lives or until Unlock. A null pointer points to no record and works on
// g_NullObjectLock, so locking and unlocking it is harmless. A pointer belongs to the thread
// that built it: its holds are that thread's holds.
#pragma once

#include "store/LockHolder.h"
#include "store/LockObject.h"

// The dummy lock of every null locking pointer.
extern CReadWriteLock g_NullObjectLock;

class CObjectPtrBase {
public:
    // Points to pObject (NULL gives a null pointer); when bLockNow, takes the hold at once.
    CObjectPtrBase(CLockObject* pObject, bool bReadOnly, bool bLockNow, DWORD dwTimeout);
    // A null pointer, not locked.
    explicit CObjectPtrBase(bool bReadOnly);
    // The same record; takes a hold of its own (of the same kind) when other holds one.
    CObjectPtrBase(const CObjectPtrBase& other);
    // Releases this pointer's hold, then points where other points and takes a hold of other's
    // kind when other holds one.
    CObjectPtrBase& operator=(const CObjectPtrBase& other);
    // Releases the hold.
    virtual ~CObjectPtrBase();

    // Takes a read (bReadOnly) or write hold within the time-out; true when held. A hold this
    // pointer had before is released first.
    virtual bool Lock(bool bReadOnly, DWORD dwTimeout);
    // Releases the hold, if any; the pointer may be locked again.
    void Unlock();

    bool IsLocked() const { return m_pHolder->m_bLocked; }
    bool IsReadOnly() const { return m_pHolder->m_bReadOnly; }
    bool IsNull() const { return m_pObject == nullptr; }

    CLockHolder* m_pHolder; // owned
    CLockObject* m_pObject; // the record, NULL for a null pointer; not owned

private:
    static CLockHolder* NewHolder(CLockObject* pObject, bool bReadOnly);
};

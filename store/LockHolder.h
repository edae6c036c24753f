// What a locking pointer holds: the lock it takes and whether, and how, it holds it.
#pragma once

class CReadWriteLock;

struct CLockHolder {
    CReadWriteLock* m_pLock; // the record's lock, or g_NullObjectLock for a null pointer
    bool m_bLocked; // a hold is taken
    bool m_bReadOnly; // the hold is (or would be) a read hold; false: a write hold
};

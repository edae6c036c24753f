/*
 * Keeps a read or write hold on one record's lock through a holder allocated on the heap, which
 * records the lock, whether it is held and of which kind. Each constructor makes a fresh holder,
 * so copies never share one. Lock always releases any earlier hold before it acquires. Unlock
 * releases by the kind recorded in the holder, so that kind must match the last acquire.
 */
#include "store/ObjectPtrBase.h"

CLockHolder* CObjectPtrBase::NewHolder(CLockObject* pObject, bool bReadOnly)
{
    // A null record gets the shared dummy lock, so Lock and Unlock never test for null. Each
    // holder starts unlocked.
    return new CLockHolder { pObject ? pObject->GetLock() : &g_NullObjectLock, false, bReadOnly };
}

CObjectPtrBase::CObjectPtrBase(CLockObject* pObject, bool bReadOnly, bool bLockNow, DWORD dwTimeout)
    : m_pHolder(NewHolder(pObject, bReadOnly))
    , m_pObject(pObject)
{
    if (bLockNow)
        CObjectPtrBase::Lock(bReadOnly, dwTimeout);
}

CObjectPtrBase::CObjectPtrBase(bool bReadOnly)
    : m_pHolder(NewHolder(nullptr, bReadOnly))
    , m_pObject(nullptr)
{
}

CObjectPtrBase::CObjectPtrBase(const CObjectPtrBase& other)
    : m_pHolder(NewHolder(other.m_pObject, other.m_pHolder->m_bReadOnly))
    , m_pObject(other.m_pObject)
{
    // A copy of a locked pointer takes a hold of its own and waits with no time-out.
    if (other.m_pHolder->m_bLocked)
        CObjectPtrBase::Lock(m_pHolder->m_bReadOnly, INFINITE);
}

CObjectPtrBase& CObjectPtrBase::operator=(const CObjectPtrBase& other)
{
    if (this == &other)
        return *this;
    // The old hold is released while its holder still exists, because Unlock reads the lock and
    // kind from it.
    if (m_pHolder->m_bLocked)
        Unlock();
    delete m_pHolder;
    m_pHolder = NewHolder(other.m_pObject, other.m_pHolder->m_bReadOnly);
    m_pObject = other.m_pObject;
    if (other.m_pHolder->m_bLocked)
        Lock(m_pHolder->m_bReadOnly, INFINITE);
    return *this;
}

CObjectPtrBase::~CObjectPtrBase()
{
    // Unlock must run before the delete, since it reads the holder.
    Unlock();
    delete m_pHolder;
}

bool CObjectPtrBase::Lock(bool bReadOnly, DWORD dwTimeout)
{
    // Releasing first means the pointer never keeps two holds, and the recorded kind always
    // describes the single hold.
    Unlock();
    m_pHolder->m_bReadOnly = bReadOnly;
    // Comparing with FALSE turns the acquire result into bool. On a time-out m_bLocked stays
    // false, but the new kind is still recorded.
    m_pHolder->m_bLocked = bReadOnly ? m_pHolder->m_pLock->AcquireRead(dwTimeout) != FALSE
                                     : m_pHolder->m_pLock->AcquireWrite(dwTimeout) != FALSE;
    return m_pHolder->m_bLocked;
}

void CObjectPtrBase::Unlock()
{
    if (!m_pHolder->m_bLocked)
        return;
    if (m_pHolder->m_bReadOnly)
        m_pHolder->m_pLock->ReleaseRead();
    else
        m_pHolder->m_pLock->ReleaseWrite();
    m_pHolder->m_bLocked = false;
}

// A snapshot of one record cache: the record pointers taken under the cache's read hold, walked
// afterwards without the cache's lock. The records stay owned by the cache; their addresses hold
// because records are deleted only by RemoveAll.
//
//     CDIDObject::Loop loop;
//     loop.Sort();
//     while (loop.m_pos) { CDIDObject* pDID = loop.Next(); ... }
#pragma once

#include "platform/base/Array.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMap.h"

#include <algorithm>

// The sort order of a record type, given by an overload beside each record class:
//     int CompareForSort(const CDIDObject& a, const CDIDObject& b);
// Both records are read-locked by the caller.
template <class T> int CompareObjects(T* pA, T* pB)
{
    if (!pA || !pB)
        return 0;
    CObjectPtr<T> pReadA(pA, true, true, INFINITE);
    CObjectPtr<T> pReadB(pB, true, true, INFINITE);
    return CompareForSort(*pA, *pB);
}

template <class T, class U = T> class CObjectLoop {
public:
    // Snapshot of pMap, deleted records only with bIncludeDeleted, positioned at the start.
    CObjectLoop(CObjectMap<T, U>* pMap, bool bIncludeDeleted)
    {
        pMap->FillList(m_listObjects, bIncludeDeleted);
        Reset();
    }
    virtual ~CObjectLoop() = default;

    // Back to the first record (m_pos NULL for an empty snapshot).
    void Reset() { m_pos = m_listObjects.IsEmpty() ? nullptr : m_listObjects.GetData(); }

    // The record at m_pos, then m_pos moves on (NULL after the last). Call only while m_pos is
    // not NULL.
    T* Next()
    {
        T* pObject = *m_pos;
        ++m_pos;
        if (m_pos == m_listObjects.GetData() + m_listObjects.GetSize())
            m_pos = nullptr;
        return pObject;
    }

    // As Next, the record coming as a locking pointer built with these arguments.
    typename CLockPtrObject<T>::Ptr NextPtr(bool bReadOnly, bool bLockNow, DWORD dwTimeout)
    {
        return typename CLockPtrObject<T>::Ptr(Next(), bReadOnly, bLockNow, dwTimeout);
    }

    // Orders the snapshot by the type's CompareForSort, then Reset. Every record is read-locked
    // while the sort runs (once each, not once per comparison). Records with equal keys keep
    // their snapshot order.
    void Sort()
    {
        if (m_listObjects.IsEmpty())
            return;
        for (T* pObject : m_listObjects)
            if (pObject)
                pObject->GetLock()->AcquireRead(INFINITE);
        std::stable_sort(m_listObjects.begin(), m_listObjects.end(),
            [](T* pA, T* pB) { return pA && pB && CompareForSort(*pA, *pB) < 0; });
        for (T* pObject : m_listObjects)
            if (pObject)
                pObject->GetLock()->ReleaseRead();
        Reset();
    }

    // Number of records in the snapshot.
    INT_PTR GetCount() const { return m_listObjects.GetSize(); }

    CArray<T*, T*> m_listObjects;
    T** m_pos = nullptr;
};

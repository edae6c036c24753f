// A snapshot of one record cache: the record pointers taken under the cache's read hold, walked
// afterwards without the cache's lock. The records stay owned by the cache; their addresses hold
// because records are deleted only by RemoveAll.
//
//     CDIDObject::Loop loop;
//     loop.Sort();
//     while (loop.m_pos) { CDIDObject* pDID = loop.Next(); ... }
#pragma once

#include "controls/NaturalSortKeys.h"
#include "platform/base/Array.h"
#include "store/LockPtrObject.h"
#include "store/LockScope.h"
#include "store/ObjectMap.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

// The sort key of a record type, given by an overload beside each record class: a text sorted in
// natural order with case ignored, or an id sorted ascending.
//     const CString& GetSortKey(const CDIDObject& record);
//     LONG GetSortKey(const CLocObject& loc);
// Orders records by their type's key. Each record's key is read once, under a read hold on the
// record's lock; the keys are sorted, not the records. Records with equal keys keep their order.
template <class T> void SortByKey(std::vector<T*>& records)
{
    using Key = std::decay_t<decltype(GetSortKey(std::declval<const T&>()))>;
    std::vector<UINT> order;
    if constexpr (std::is_same_v<Key, CString>) {
        CNaturalSortKeys keys;
        keys.Reserve(records.size());
        for (T* pObject : records) {
            CLockScope hold(*pObject->GetLock(), false);
            keys.Add(GetSortKey(*pObject));
        }
        order = keys.SortedOrder();
    } else {
        std::vector<std::pair<Key, UINT>> keys;
        keys.reserve(records.size());
        for (T* pObject : records) {
            CLockScope hold(*pObject->GetLock(), false);
            keys.emplace_back(GetSortKey(*pObject), static_cast<UINT>(keys.size()));
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& key : keys)
            order.push_back(key.second);
    }
    std::vector<T*> sorted;
    sorted.reserve(records.size());
    for (UINT n : order)
        sorted.push_back(records[n]);
    records.swap(sorted);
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

    // Orders the snapshot by the type's sort key (SortByKey), then Reset. Records with equal
    // keys keep their snapshot order. An empty snapshot is left as it is.
    void Sort()
    {
        if (m_listObjects.IsEmpty())
            return;
        SortByKey(m_listObjects.Vector());
        Reset();
    }

    // Number of records in the snapshot.
    INT_PTR GetCount() const { return m_listObjects.GetSize(); }

    CArray<T*, T*> m_listObjects;
    T** m_pos = nullptr;
};

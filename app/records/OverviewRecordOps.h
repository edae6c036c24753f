// The record-type side of the overview tables: the first-fill order, the copy of a record, the
// apply function and the "still used by" queries of the delete refusals, each written once over
// the record class. Internal to the overview tables.
#pragma once

#include "app/records/OverviewType.h"
#include "store/LockScope.h"

#include <memory>
#include <vector>

// The ids of the records of T that are not deleted, sorted by T's snapshot order. A cached
// record's id is its cache key and never changes, so it is read without the record's lock.
template <class T> std::vector<LONG> SortedIDs()
{
    typename T::Loop loop;
    loop.Sort();
    std::vector<LONG> ids;
    ids.reserve(static_cast<size_t>(loop.GetCount()));
    while (loop.m_pos)
        ids.push_back(loop.Next()->m_nID);
    return ids;
}

// A copy of the cached record nID taken under its read lock, or of the deleted default record
// that GetOrDeleted makes for an id without one.
template <class T> std::unique_ptr<CDBaseObject> CopyOf(LONG nID)
{
    auto record = T::m_Map.GetOrDeleted(nID);
    CLockScope hold(*record->GetLock(), false);
    return std::make_unique<T>(*record);
}

template <class T, bool (CMerivaneApp::*Apply)(T&)> bool ApplyAs(CMerivaneApp& app, CDBaseObject& record)
{
    return (app.*Apply)(static_cast<T&>(record));
}

// The operations of record class T with its apply function.
template <class T, bool (CMerivaneApp::*Apply)(T&)>
inline constexpr COverviewRecordOps kRecordOps = { &SortedIDs<T>, &CopyOf<T>, &ApplyAs<T, Apply> };

template <class M> struct MemberPointer;
template <class T, class F> struct MemberPointer<F T::*> {
    using Class = T;
    using Field = F;
};

// True when a record of the field's class that is not deleted has nID in the field.
template <auto Field> bool IsUsedBy(LONG nID)
{
    using T = typename MemberPointer<decltype(Field)>::Class;
    typename T::Loop loop;
    while (loop.m_pos) {
        T* pRecord = loop.Next();
        CLockScope hold(*pRecord->GetLock(), false);
        if (pRecord->*Field == nID)
            return true;
    }
    return false;
}

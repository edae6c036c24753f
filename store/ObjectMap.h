// The process-wide cache of one record type: record id to record, owned by the cache, guarded
// by the cache's own lock; each record's lock guards its fields. A cache's lock is always taken
// before a record's lock. A cached record keeps its address until RemoveAll. Its fields change
// through Add and Assign, which keep the cache's key index in step.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "store/LockScope.h"
#include "store/ObjectOrPlaceholder.h"
#include "store/ObjectPtr.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

template <class T, class U> class CObjectMapClass;

template <class T, class U = T> class CObjectMap {
public:
    CObjectMap() { m_mapObjects.reserve(17); }
    // Frees what is still cached (normally emptied by RemoveAll before).
    virtual ~CObjectMap()
    {
        for (auto& entry : m_mapObjects)
            delete entry.second;
    }
    CObjectMap(const CObjectMap&) = delete;
    CObjectMap& operator=(const CObjectMap&) = delete;

    // Takes pObject into the cache under its id; the cache owns it from then on. When the id is
    // cached already, the cached record stays (its address is kept): pObject's fields are
    // assigned into it and pObject is deleted. Returns the cached record (NULL for NULL).
    T* Add(T* pObject)
    {
        if (!pObject)
            return nullptr;
        CLockScope hold(m_Lock, true);
        T* pCached = pObject;
        auto it = m_mapObjects.find(pObject->m_nID);
        if (it == m_mapObjects.end() || !it->second) {
            m_mapObjects[pObject->m_nID] = pObject;
            IndexRecord(pObject);
        } else if (it->second != pObject) {
            pCached = it->second;
            UnindexRecord(pCached);
            {
                CObjectPtr<T> pWrite(pCached, false, true, INFINITE);
                *pCached = *pObject;
            }
            IndexRecord(pCached);
            delete pObject;
        }
        if (CObjectMapClass<T, U>::m_bLockEnabled)
            pCached->SetLockEnabled(true);
        return pCached;
    }

    // Assigns value to pCached, a record of this cache, under the record's write hold.
    void Assign(T* pCached, const T& value)
    {
        CLockScope hold(m_Lock, true);
        UnindexRecord(pCached);
        {
            CObjectPtr<T> pWrite(pCached, false, true, INFINITE);
            *pCached = value;
        }
        IndexRecord(pCached);
    }

    // How a key text is hashed for the key index: texts the caller takes for one key hash alike.
    using KeyHash = size_t (*)(const CString&);

    // Whether a cached record (deleted ones too) whose text member pKey hashes by hash as key
    // does satisfies match; match sees each such record under its read hold, until one satisfies
    // it. No pass over the cache: the first call for a member and hash indexes the records by
    // them, and Add, Assign and RemoveAll keep that index from then on (another member or hash
    // replaces it).
    template <class Match> bool AnyWithKey(CString T::*pKey, KeyHash hash, const CString& key, Match&& match)
    {
        {
            CLockScope hold(m_Lock, false);
            if (m_pIndexedKey == pKey && m_pKeyHash == hash)
                return AnyIndexed(key, match);
        }
        CLockScope hold(m_Lock, true);
        if (m_pIndexedKey != pKey || m_pKeyHash != hash) {
            m_pIndexedKey = pKey;
            m_pKeyHash = hash;
            m_keyIndex.clear();
            m_keyIndex.reserve(m_mapObjects.size());
            for (auto& entry : m_mapObjects)
                IndexRecord(entry.second);
        }
        return AnyIndexed(key, match);
    }

    // The cached record of nID, or NULL; the record stays owned by the cache.
    T* GetAt(LONG nID)
    {
        CLockScope hold(m_Lock, false);
        auto it = m_mapObjects.find(nID);
        return it != m_mapObjects.end() ? it->second : nullptr;
    }

    // The cached record of nID, or, when there is none, a new default record flagged deleted
    // (id -1) that the returned handle owns; the cache is not changed.
    CObjectOrPlaceholder<T> GetOrDeleted(LONG nID)
    {
        {
            CLockScope hold(m_Lock, false);
            auto it = m_mapObjects.find(nID);
            if (it != m_mapObjects.end() && it->second)
                return CObjectOrPlaceholder<T>(it->second);
        }
        auto pPlaceholder = std::make_unique<T>();
        pPlaceholder->m_bDeleted = true;
        return CObjectOrPlaceholder<T>(std::move(pPlaceholder));
    }

    // True when nID has a cached record, deleted or not.
    bool Exists(LONG nID)
    {
        CLockScope hold(m_Lock, false);
        auto it = m_mapObjects.find(nID);
        return it != m_mapObjects.end() && it->second;
    }

    // True when nID has a cached record that is not deleted.
    bool IsActive(LONG nID)
    {
        CLockScope hold(m_Lock, false);
        auto it = m_mapObjects.find(nID);
        if (it == m_mapObjects.end() || !it->second)
            return false;
        CObjectPtr<T> pRead(it->second, true, true, INFINITE);
        return !it->second->m_bDeleted;
    }

    // Deletes every cached record and empties the cache.
    void RemoveAll()
    {
        CLockScope hold(m_Lock, true);
        for (auto& entry : m_mapObjects) {
            if (entry.second) {
                entry.second->SetLockEnabled(false);
                delete entry.second;
            }
        }
        m_mapObjects.clear();
        m_keyIndex.clear();
    }

    // Number of cached records, deleted ones included.
    INT_PTR GetCount()
    {
        CLockScope hold(m_Lock, false);
        return static_cast<INT_PTR>(m_mapObjects.size());
    }

    // Replaces list's content with the cached records (deleted ones only with bIncludeDeleted),
    // in no defined order; the records stay owned by the cache.
    void FillList(CArray<T*, T*>& list, bool bIncludeDeleted)
    {
        CLockScope hold(m_Lock, false);
        list.RemoveAll();
        list.Vector().reserve(m_mapObjects.size());
        for (auto& entry : m_mapObjects) {
            T* pObject = entry.second;
            if (!pObject)
                continue;
            if (bIncludeDeleted) {
                list.Add(pObject);
                continue;
            }
            CReadWriteLock* pLock = pObject->GetLock();
            pLock->AcquireRead(INFINITE);
            bool bDeleted = pObject->m_bDeleted;
            pLock->ReleaseRead();
            if (!bDeleted)
                list.Add(pObject);
        }
    }

    CReadWriteLock m_Lock;
    std::unordered_map<LONG, T*> m_mapObjects;

private:
    // The key index's entry of a record, made and dropped under the cache's write hold; the key
    // is read under the record's read hold.
    size_t KeyHashOf(T* pObject)
    {
        CLockScope hold(*pObject->GetLock(), false);
        return m_pKeyHash(pObject->*m_pIndexedKey);
    }
    void IndexRecord(T* pObject)
    {
        if (m_pKeyHash && pObject)
            m_keyIndex.emplace(KeyHashOf(pObject), pObject);
    }
    void UnindexRecord(T* pObject)
    {
        if (!m_pKeyHash || !pObject)
            return;
        auto range = m_keyIndex.equal_range(KeyHashOf(pObject));
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == pObject) {
                m_keyIndex.erase(it);
                return;
            }
        }
    }
    // Under the cache's hold.
    template <class Match> bool AnyIndexed(const CString& key, Match& match)
    {
        auto range = m_keyIndex.equal_range(m_pKeyHash(key));
        for (auto it = range.first; it != range.second; ++it) {
            CLockScope hold(*it->second->GetLock(), false);
            if (match(static_cast<const T&>(*it->second)))
                return true;
        }
        return false;
    }

    CString T::*m_pIndexedKey = nullptr;
    KeyHash m_pKeyHash = nullptr;
    // The records by the hash of their key.
    std::unordered_multimap<size_t, T*> m_keyIndex;
};

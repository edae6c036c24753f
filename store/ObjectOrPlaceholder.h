// What CObjectMap::GetOrDeleted answers: the cached record, or a deleted placeholder that this
// handle owns and frees. Use it like a pointer while the handle lives; never keep the address
// of a placeholder beyond it.
#pragma once

#include <memory>

template <class T> class CObjectOrPlaceholder {
public:
    // The cached record (not owned).
    explicit CObjectOrPlaceholder(T* pCached)
        : m_pObject(pCached)
    {
    }
    // A placeholder, owned by the handle.
    explicit CObjectOrPlaceholder(std::unique_ptr<T> pPlaceholder)
        : m_pObject(pPlaceholder.get())
        , m_pPlaceholder(std::move(pPlaceholder))
    {
    }

    // Never NULL.
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    // True when the id had no cached record.
    bool IsPlaceholder() const { return m_pPlaceholder != nullptr; }

private:
    T* m_pObject;
    std::unique_ptr<T> m_pPlaceholder;
};

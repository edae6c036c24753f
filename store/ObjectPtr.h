// A locking pointer with typed access to its record.
#pragma once

#include "store/ObjectPtrBase.h"

template <class T> class CObjectPtr : public CObjectPtrBase {
public:
    CObjectPtr(T* pObject, bool bReadOnly, bool bLockNow, DWORD dwTimeout)
        : CObjectPtrBase(pObject, bReadOnly, bLockNow, dwTimeout)
    {
    }
    explicit CObjectPtr(bool bReadOnly)
        : CObjectPtrBase(bReadOnly)
    {
    }

    // The record, NULL for a null pointer.
    T* Get() const { return static_cast<T*>(m_pObject); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
};

// The empty base that gives a record class its two locking pointer types: Ptr, whose hold kind
// its builder chooses, and ReadPtr, which always holds a read hold from its construction.
#pragma once

#include "store/ObjectPtr.h"

template <class T> class CLockPtrObject {
public:
    class Ptr : public CObjectPtr<T> {
    public:
        Ptr(T* pObject, bool bReadOnly, bool bLockNow, DWORD dwTimeout)
            : CObjectPtr<T>(pObject, bReadOnly, bLockNow, dwTimeout)
        {
        }
        // A null pointer.
        explicit Ptr(bool bReadOnly)
            : CObjectPtr<T>(bReadOnly)
        {
        }
        Ptr(const Ptr&) = default;
        Ptr& operator=(const Ptr&) = default;
        ~Ptr() override = default;
    };

    class ReadPtr : public CObjectPtr<T> {
    public:
        // Takes a read hold on pObject at once (NULL: a null pointer holding the dummy lock).
        explicit ReadPtr(T* pObject, DWORD dwTimeout = INFINITE)
            : CObjectPtr<T>(pObject, true, true, dwTimeout)
        {
        }
        ReadPtr(const ReadPtr&) = default;
        ReadPtr& operator=(const ReadPtr&) = default;
        ~ReadPtr() override = default;
    };
};

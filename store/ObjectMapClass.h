// The base that ties a record class T to its process-wide cache, and the snapshot loop over it.
// The caches themselves are defined in one place (Globals.cpp), in a fixed order; each record
// header declares its cache after the class.
#pragma once

#include "store/ObjectLoop.h"
#include "store/ObjectMap.h"

template <class T, class U = T> class CObjectMapClass {
public:
    virtual ~CObjectMapClass() = default;

    // The cache of the type.
    static CObjectMap<T, U> m_Map;
    // Set by every constructor of T; Add enables the lock of a record it takes in when set.
    static inline bool m_bLockEnabled = false;

    // A snapshot of the type's cache; deleted records only with bIncludeDeleted.
    class Loop : public CObjectLoop<T, U> {
    public:
        explicit Loop(bool bIncludeDeleted = false)
            : CObjectLoop<T, U>(&CObjectMapClass<T, U>::m_Map, bIncludeDeleted)
        {
        }
        ~Loop() override = default;
    };
};

// One web contact variable DID: an external DID and the internal DID it maps to.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CWebBoxVarDidObject : public CDBaseObject,
                            public CObjectMapClass<CWebBoxVarDidObject>,
                            public CLockPtrObject<CWebBoxVarDidObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CWebBoxVarDidObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CWebBoxVarDidObject(const CWebBoxVarDidObject& other);
    ~CWebBoxVarDidObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CWebBoxVarDidObject& operator=(const CWebBoxVarDidObject& other);

    CString m_strExternalDID; // external DID
    CString m_strInternalDID; // internal DID
};

template <>
CObjectMap<CWebBoxVarDidObject, CWebBoxVarDidObject> CObjectMapClass<CWebBoxVarDidObject, CWebBoxVarDidObject>::m_Map;

// The key snapshots sort by: the external DID, in natural order with case ignored.
const CString& GetSortKey(const CWebBoxVarDidObject& record);

// One internal number, assigned to a Tav installation.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CIntNrObject : public CDBaseObject, public CObjectMapClass<CIntNrObject>, public CLockPtrObject<CIntNrObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CIntNrObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CIntNrObject(const CIntNrObject& other);
    ~CIntNrObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CIntNrObject& operator=(const CIntNrObject& other);

    CString m_strNumber; // the internal number
    LONG m_nTavID; // Tav installation it belongs to, -1 for none
};

template <> CObjectMap<CIntNrObject, CIntNrObject> CObjectMapClass<CIntNrObject, CIntNrObject>::m_Map;

// The key snapshots sort by: the number, in natural order with case ignored.
const CString& GetSortKey(const CIntNrObject& record);

// The allowed lengths of external numbers that start with a prefix.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CExtLengthObject : public CDBaseObject,
                         public CObjectMapClass<CExtLengthObject>,
                         public CLockPtrObject<CExtLengthObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CExtLengthObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CExtLengthObject(const CExtLengthObject& other);
    ~CExtLengthObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CExtLengthObject& operator=(const CExtLengthObject& other);

    CString m_strPrefix; // the first digits
    LONG m_nMinLength; // minimum length
    LONG m_nMaxLength; // maximum length
};

template <> CObjectMap<CExtLengthObject, CExtLengthObject> CObjectMapClass<CExtLengthObject, CExtLengthObject>::m_Map;

// The key snapshots sort by: the prefix, in natural order with case ignored.
const CString& GetSortKey(const CExtLengthObject& record);

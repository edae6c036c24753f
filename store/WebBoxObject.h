// One web contact, assigned to a Tav installation.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CWebBoxObject : public CDBaseObject, public CObjectMapClass<CWebBoxObject>, public CLockPtrObject<CWebBoxObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CWebBoxObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CWebBoxObject(const CWebBoxObject& other);
    ~CWebBoxObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CWebBoxObject& operator=(const CWebBoxObject& other);

    CString m_strSubject; // subject
    LONG m_nTavID; // Tav installation it belongs to, -1 for none
};

template <> CObjectMap<CWebBoxObject, CWebBoxObject> CObjectMapClass<CWebBoxObject, CWebBoxObject>::m_Map;

// The key snapshots sort by: the subject, in natural order with case ignored.
const CString& GetSortKey(const CWebBoxObject& record);

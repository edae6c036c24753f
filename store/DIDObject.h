// One inbound number (DID), assigned to a Tav installation.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CDIDObject : public CDBaseObject, public CObjectMapClass<CDIDObject>, public CLockPtrObject<CDIDObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CDIDObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CDIDObject(const CDIDObject& other);
    ~CDIDObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CDIDObject& operator=(const CDIDObject& other);

    CString m_strDID; // the DID number
    LONG m_nTavID; // Tav installation it belongs to, -1 for none
    bool m_bIsMaxDID; // incoming calls to this number are limited
    LONG m_nMaxDID; // the limit of incoming calls
};

template <> CObjectMap<CDIDObject, CDIDObject> CObjectMapClass<CDIDObject, CDIDObject>::m_Map;

// The key snapshots sort by: the DID number, in natural order with case ignored.
const CString& GetSortKey(const CDIDObject& record);

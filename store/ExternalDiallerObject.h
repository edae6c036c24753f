// One external dialler and the account Merivane's locations use on it.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CExternalDiallerObject : public CDBaseObject,
                               public CObjectMapClass<CExternalDiallerObject>,
                               public CLockPtrObject<CExternalDiallerObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CExternalDiallerObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CExternalDiallerObject(const CExternalDiallerObject& other);
    ~CExternalDiallerObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CExternalDiallerObject& operator=(const CExternalDiallerObject& other);

    CString m_strName; // name
    CString m_strServer; // server
    LONG m_nPort; // port
    CString m_strTenant; // tenant
    CString m_strUser; // user name
    CString m_strPassword; // password, held as text
};

template <>
CObjectMap<CExternalDiallerObject, CExternalDiallerObject>
    CObjectMapClass<CExternalDiallerObject, CExternalDiallerObject>::m_Map;

// The key snapshots sort by: the name, in natural order with case ignored.
const CString& GetSortKey(const CExternalDiallerObject& record);

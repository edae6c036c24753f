// One Tav installation of the product family.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CTavObject : public CDBaseObject, public CObjectMapClass<CTavObject>, public CLockPtrObject<CTavObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CTavObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CTavObject(const CTavObject& other);
    ~CTavObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CTavObject& operator=(const CTavObject& other);

    CString m_strName; // display name
    CString m_strDescription; // description
    CString m_strDSN; // data source name of the installation's own database, or a whole connect string
    CString m_strIPAddress; // IPv4 address as dotted text
    LONG m_nMaxLoggedIn; // maximum number of agents logged in
    LONG m_nApplicationID; // application id
    LONG m_nLCRTable; // LCR table id
};

template <> CObjectMap<CTavObject, CTavObject> CObjectMapClass<CTavObject, CTavObject>::m_Map;

// The key snapshots sort by: the name, in natural order with case ignored.
const CString& GetSortKey(const CTavObject& record);

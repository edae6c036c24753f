// One mailbox of a Tav installation.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CMailboxObject : public CDBaseObject,
                       public CObjectMapClass<CMailboxObject>,
                       public CLockPtrObject<CMailboxObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CMailboxObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CMailboxObject(const CMailboxObject& other);
    ~CMailboxObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CMailboxObject& operator=(const CMailboxObject& other);

    CString m_strName; // mailbox name
    CString m_strPassword; // mailbox password, held as text
    LONG m_nTavID; // Tav installation it belongs to, -1 for none
};

template <> CObjectMap<CMailboxObject, CMailboxObject> CObjectMapClass<CMailboxObject, CMailboxObject>::m_Map;

// The key snapshots sort by: the mailbox name, in natural order with case ignored.
const CString& GetSortKey(const CMailboxObject& record);

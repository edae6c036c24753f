// One location restriction: which kinds of calls its locations may make, and the destinations
// it forbids. The restriction owns its forbidden destinations; a copy has copies of its own.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/ForbiddenDestination.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CLocResObject : public CDBaseObject, public CObjectMapClass<CLocResObject>, public CLockPtrObject<CLocResObject> {
public:
    // No forbidden destinations, every kind of call allowed, id -1.
    CLocResObject();
    // Copies the id, the deleted flag, the name and the flags, and every forbidden destination
    // into a new object of the copy's own.
    CLocResObject(const CLocResObject& other);
    // Deletes the forbidden destinations.
    ~CLocResObject() override;
    // As the copy: this restriction's own destinations are deleted first. The lock stays.
    CLocResObject& operator=(const CLocResObject& other);

    // Appends pDestination (owned by the restriction from then on); returns its index.
    INT_PTR AddForbiddenDestination(CForbiddenDestination* pDestination);
    // The destination at nIndex; an index outside 0..count-1 throws std::invalid_argument.
    CForbiddenDestination* GetForbiddenDestination(int nIndex);
    const CForbiddenDestination* GetForbiddenDestination(int nIndex) const;
    INT_PTR GetForbiddenDestinationCount() const;

    CObArray m_arrForbiddenDestinations; // of CForbiddenDestination*, owned
    CString m_strName; // restriction name
    BOOL m_bInternalCalls; // internal calls allowed
    BOOL m_bExternalCalls; // external calls allowed
    BOOL m_bInternationalCalls; // international calls allowed

private:
    void AppendCopiesOf(const CLocResObject& other);
};

template <> CObjectMap<CLocResObject, CLocResObject> CObjectMapClass<CLocResObject, CLocResObject>::m_Map;

// The key snapshots sort by: the restriction name, in natural order with case ignored.
const CString& GetSortKey(const CLocResObject& record);

/*
 * Builds, copies and frees base records: a copy takes only the id and deleted flag, and each
 * object keeps a lock of its own.
 */
#include "store/DBaseObject.h"

CDBaseObject::CDBaseObject()
    : m_nID(-1)
    , m_bDeleted(false)
{
}

CDBaseObject::CDBaseObject(const CDBaseObject& other)
    : CObject()
    , CLockObject()
    , m_nID(other.m_nID)
    , m_bDeleted(other.m_bDeleted)
{
}

CDBaseObject& CDBaseObject::operator=(const CDBaseObject& other)
{
    if (this != &other) {
        m_nID = other.m_nID;
        m_bDeleted = other.m_bDeleted;
    }
    return *this;
}

CDBaseObject::~CDBaseObject() = default;

void CDBaseObject::DeleteAllObjects(CObArray& arr)
{
    for (CObject* pObject : arr)
        delete pObject;
    // Emptied after the deletes, so arr keeps no pointers to freed objects.
    arr.RemoveAll();
}

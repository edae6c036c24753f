/*
 * Implements a mailbox record whose Tav id defaults to -1 for none. Copy and assignment copy the
 * base, name, password and Tav id; the lock stays with the base classes.
 */
#include "store/MailboxObject.h"

CMailboxObject::CMailboxObject()
    : CDBaseObject()
    , m_nTavID(-1)
{
    // Static flag: CObjectMap::Add then enables the lock of each mailbox it caches.
    CObjectMapClass<CMailboxObject>::m_bLockEnabled = true;
}

CMailboxObject::CMailboxObject(const CMailboxObject& other)
    : CDBaseObject(other)
    , m_strName(other.m_strName)
    , m_strPassword(other.m_strPassword)
    , m_nTavID(other.m_nTavID)
{
    CObjectMapClass<CMailboxObject>::m_bLockEnabled = true;
}

CMailboxObject::~CMailboxObject() = default;

CMailboxObject& CMailboxObject::operator=(const CMailboxObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strName = other.m_strName;
        m_strPassword = other.m_strPassword;
        m_nTavID = other.m_nTavID;
    }
    return *this;
}

const CString& GetSortKey(const CMailboxObject& record)
{
    // Sorted naturally, case ignored.
    return record.m_strName;
}

/*
 * Builds and copies DID records field by field, each constructor, the copy one included, setting
 * CObjectMapClass's lock flag, and hands snapshots the DID number to sort by.
 */
#include "store/DIDObject.h"

CDIDObject::CDIDObject()
    : CDBaseObject()
    , m_nTavID(-1)
    , m_bIsMaxDID(false)
    , m_nMaxDID(0)
{
    CObjectMapClass<CDIDObject>::m_bLockEnabled = true;
}

CDIDObject::CDIDObject(const CDIDObject& other)
    : CDBaseObject(other)
    , m_strDID(other.m_strDID)
    , m_nTavID(other.m_nTavID)
    , m_bIsMaxDID(other.m_bIsMaxDID)
    , m_nMaxDID(other.m_nMaxDID)
{
    CObjectMapClass<CDIDObject>::m_bLockEnabled = true;
}

CDIDObject::~CDIDObject() = default;

CDIDObject& CDIDObject::operator=(const CDIDObject& other)
{
    if (this != &other) {
        // The base part first: the id and deleted flag, leaving this record's lock as it is.
        CDBaseObject::operator=(other);
        m_strDID = other.m_strDID;
        m_nTavID = other.m_nTavID;
        m_bIsMaxDID = other.m_bIsMaxDID;
        m_nMaxDID = other.m_nMaxDID;
    }
    return *this;
}

const CString& GetSortKey(const CDIDObject& record)
{
    return record.m_strDID;
}

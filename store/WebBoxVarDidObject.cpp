/*
 * Builds, copies and assigns variable DID records and gives the external DID as their sort key;
 * both constructors set m_bLockEnabled of the cache base.
 */
#include "store/WebBoxVarDidObject.h"

// Both DID texts start empty; the id and the deleted flag come from CDBaseObject.
CWebBoxVarDidObject::CWebBoxVarDidObject()
    : CDBaseObject()
{
    CObjectMapClass<CWebBoxVarDidObject>::m_bLockEnabled = true;
}

CWebBoxVarDidObject::CWebBoxVarDidObject(const CWebBoxVarDidObject& other)
    : CDBaseObject(other)
    , m_strExternalDID(other.m_strExternalDID)
    , m_strInternalDID(other.m_strInternalDID)
{
    CObjectMapClass<CWebBoxVarDidObject>::m_bLockEnabled = true;
}

CWebBoxVarDidObject::~CWebBoxVarDidObject() = default;

CWebBoxVarDidObject& CWebBoxVarDidObject::operator=(const CWebBoxVarDidObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strExternalDID = other.m_strExternalDID;
        m_strInternalDID = other.m_strInternalDID;
    }
    return *this;
}

const CString& GetSortKey(const CWebBoxVarDidObject& record)
{
    return record.m_strExternalDID;
}

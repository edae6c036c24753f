/*
 * Builds and copies internal number records and gives the number as their sort key. m_nTavID
 * starts at -1, meaning no installation.
 */
#include "store/IntNrObject.h"

CIntNrObject::CIntNrObject()
    : CDBaseObject()
    , m_nTavID(-1)
{
    CObjectMapClass<CIntNrObject>::m_bLockEnabled = true;
}

CIntNrObject::CIntNrObject(const CIntNrObject& other)
    : CDBaseObject(other)
    , m_strNumber(other.m_strNumber)
    , m_nTavID(other.m_nTavID)
{
    CObjectMapClass<CIntNrObject>::m_bLockEnabled = true;
}

CIntNrObject::~CIntNrObject() = default;

CIntNrObject& CIntNrObject::operator=(const CIntNrObject& other)
{
    // The base part and both fields are copied only when other is a different object.
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strNumber = other.m_strNumber;
        m_nTavID = other.m_nTavID;
    }
    return *this;
}

const CString& GetSortKey(const CIntNrObject& record)
{
    return record.m_strNumber;
}

#include "store/IntNrObject.h"

#include "controls/NaturalCompare.h"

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
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strNumber = other.m_strNumber;
        m_nTavID = other.m_nTavID;
    }
    return *this;
}

int CompareForSort(const CIntNrObject& a, const CIntNrObject& b)
{
    return NaturalCompare(a.m_strNumber, b.m_strNumber, true);
}

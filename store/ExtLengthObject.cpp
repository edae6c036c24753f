#include "store/ExtLengthObject.h"

#include "controls/NaturalCompare.h"

CExtLengthObject::CExtLengthObject()
    : CDBaseObject()
    , m_nMinLength(0)
    , m_nMaxLength(0)
{
    CObjectMapClass<CExtLengthObject>::m_bLockEnabled = true;
}

CExtLengthObject::CExtLengthObject(const CExtLengthObject& other)
    : CDBaseObject(other)
    , m_strPrefix(other.m_strPrefix)
    , m_nMinLength(other.m_nMinLength)
    , m_nMaxLength(other.m_nMaxLength)
{
    CObjectMapClass<CExtLengthObject>::m_bLockEnabled = true;
}

CExtLengthObject::~CExtLengthObject() = default;

CExtLengthObject& CExtLengthObject::operator=(const CExtLengthObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strPrefix = other.m_strPrefix;
        m_nMinLength = other.m_nMinLength;
        m_nMaxLength = other.m_nMaxLength;
    }
    return *this;
}

int CompareForSort(const CExtLengthObject& a, const CExtLengthObject& b)
{
    return NaturalCompare(a.m_strPrefix, b.m_strPrefix, true);
}

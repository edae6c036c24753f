/*
 * Builds and copies CExtLengthObject records field by field, each constructor, the copy one
 * included, setting CObjectMapClass's lock flag; GetSortKey hands snapshots the prefix to sort by.
 */
#include "store/ExtLengthObject.h"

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
        // The base assignment copies only the id and deleted flag, so this record's own lock stays
        // as it was.
        CDBaseObject::operator=(other);
        m_strPrefix = other.m_strPrefix;
        m_nMinLength = other.m_nMinLength;
        m_nMaxLength = other.m_nMaxLength;
    }
    return *this;
}

const CString& GetSortKey(const CExtLengthObject& record)
{
    return record.m_strPrefix;
}

#include "store/MailboxObject.h"

#include "controls/NaturalCompare.h"

CMailboxObject::CMailboxObject()
    : CDBaseObject()
    , m_nTavID(-1)
{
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

int CompareForSort(const CMailboxObject& a, const CMailboxObject& b)
{
    return NaturalCompare(a.m_strName, b.m_strName, true);
}

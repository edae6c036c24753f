/*
 * Builds, copies and assigns web contact records and gives their subject as the sort key; both
 * constructors set m_bLockEnabled of the cache base, and assignment never touches the
 * CLockPtrObject base.
 */
#include "store/WebBoxObject.h"

CWebBoxObject::CWebBoxObject()
    : CDBaseObject()
    , m_nTavID(-1)
{
    CObjectMapClass<CWebBoxObject>::m_bLockEnabled = true;
}

CWebBoxObject::CWebBoxObject(const CWebBoxObject& other)
    : CDBaseObject(other)
    , m_strSubject(other.m_strSubject)
    , m_nTavID(other.m_nTavID)
{
    CObjectMapClass<CWebBoxObject>::m_bLockEnabled = true;
}

CWebBoxObject::~CWebBoxObject() = default;

CWebBoxObject& CWebBoxObject::operator=(const CWebBoxObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strSubject = other.m_strSubject;
        m_nTavID = other.m_nTavID;
    }
    return *this;
}

// The reference stays valid only as long as the record.
const CString& GetSortKey(const CWebBoxObject& record)
{
    return record.m_strSubject;
}

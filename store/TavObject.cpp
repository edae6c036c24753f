/*
 * Construction, copy and assignment of a CTavObject record, and GetSortKey, which gives the
 * record's name as its key.
 */
#include "store/TavObject.h"

CTavObject::CTavObject()
    : CDBaseObject()
    , m_nMaxLoggedIn(0)
    , m_nApplicationID(-1)
    , m_nLCRTable(1)
{
    // Every construction, copies included, switches on the class-wide m_bLockEnabled flag; nothing
    // here switches it off.
    CObjectMapClass<CTavObject>::m_bLockEnabled = true;
}

CTavObject::CTavObject(const CTavObject& other)
    : CDBaseObject(other)
    , m_strName(other.m_strName)
    , m_strDescription(other.m_strDescription)
    , m_strDSN(other.m_strDSN)
    , m_strIPAddress(other.m_strIPAddress)
    , m_nMaxLoggedIn(other.m_nMaxLoggedIn)
    , m_nApplicationID(other.m_nApplicationID)
    , m_nLCRTable(other.m_nLCRTable)
{
    CObjectMapClass<CTavObject>::m_bLockEnabled = true;
}

CTavObject::~CTavObject() = default;

CTavObject& CTavObject::operator=(const CTavObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strName = other.m_strName;
        m_strDescription = other.m_strDescription;
        m_strDSN = other.m_strDSN;
        m_strIPAddress = other.m_strIPAddress;
        m_nMaxLoggedIn = other.m_nMaxLoggedIn;
        m_nApplicationID = other.m_nApplicationID;
        m_nLCRTable = other.m_nLCRTable;
    }
    return *this;
}

const CString& GetSortKey(const CTavObject& record)
{
    // The reference lives only as long as the record.
    return record.m_strName;
}

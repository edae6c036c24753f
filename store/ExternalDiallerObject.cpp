/*
 * Builds and copies external dialler records field by field, and gives the name as their sort key.
 * CDBaseObject's copy constructor and assignment carry the id and the deleted flag.
 */
#include "store/ExternalDiallerObject.h"

CExternalDiallerObject::CExternalDiallerObject()
    : CDBaseObject()
    , m_nPort(0)
{
    // Every constructor, the copy constructor included, sets the cache class's m_bLockEnabled
    // flag.
    CObjectMapClass<CExternalDiallerObject>::m_bLockEnabled = true;
}

// The base part is copied through CDBaseObject(other), and then each dialler field is copied, the
// password text included.
CExternalDiallerObject::CExternalDiallerObject(const CExternalDiallerObject& other)
    : CDBaseObject(other)
    , m_strName(other.m_strName)
    , m_strServer(other.m_strServer)
    , m_nPort(other.m_nPort)
    , m_strTenant(other.m_strTenant)
    , m_strUser(other.m_strUser)
    , m_strPassword(other.m_strPassword)
{
    CObjectMapClass<CExternalDiallerObject>::m_bLockEnabled = true;
}

CExternalDiallerObject::~CExternalDiallerObject() = default;

CExternalDiallerObject& CExternalDiallerObject::operator=(const CExternalDiallerObject& other)
{
    // Assigning a record to itself returns at once without copying anything.
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strName = other.m_strName;
        m_strServer = other.m_strServer;
        m_nPort = other.m_nPort;
        m_strTenant = other.m_strTenant;
        m_strUser = other.m_strUser;
        m_strPassword = other.m_strPassword;
    }
    return *this;
}

const CString& GetSortKey(const CExternalDiallerObject& record)
{
    return record.m_strName;
}

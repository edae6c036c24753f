/*
 * Implements a location restriction that owns its forbidden destinations, which are held as
 * pointers in a CObArray. Copying builds new destination objects through AppendCopiesOf.
 * Assignment deletes its own destinations before copying, and the destructor deletes them.
 */
#include "store/LocResObject.h"

#include <stdexcept>

CLocResObject::CLocResObject()
    : m_bInternalCalls(TRUE)
    , m_bExternalCalls(TRUE)
    , m_bInternationalCalls(TRUE)
{
    // m_bLockEnabled is static and shared by every restriction; setting it makes CObjectMap::Add
    // enable the lock of each record it caches.
    CObjectMapClass<CLocResObject>::m_bLockEnabled = true;
}

CLocResObject::CLocResObject(const CLocResObject& other)
    : CDBaseObject(other)
    , m_strName(other.m_strName)
    , m_bInternalCalls(other.m_bInternalCalls)
    , m_bExternalCalls(other.m_bExternalCalls)
    , m_bInternationalCalls(other.m_bInternationalCalls)
{
    CObjectMapClass<CLocResObject>::m_bLockEnabled = true;
    // Deep copy: each destination becomes a new object, so two restrictions never share one or
    // delete it twice.
    AppendCopiesOf(other);
}

CLocResObject::~CLocResObject()
{
    DeleteAllObjects(m_arrForbiddenDestinations);
}

CLocResObject& CLocResObject::operator=(const CLocResObject& other)
{
    if (this != &other) {
        CDBaseObject::operator=(other);
        m_strName = other.m_strName;
        m_bInternalCalls = other.m_bInternalCalls;
        m_bExternalCalls = other.m_bExternalCalls;
        m_bInternationalCalls = other.m_bInternationalCalls;
        // Deleting first keeps the old destinations from leaking; the self-assignment check above
        // keeps this from emptying the source's own list.
        DeleteAllObjects(m_arrForbiddenDestinations);
        AppendCopiesOf(other);
    }
    return *this;
}

void CLocResObject::AppendCopiesOf(const CLocResObject& other)
{
    for (INT_PTR i = 0; i < other.GetForbiddenDestinationCount(); ++i)
        m_arrForbiddenDestinations.Add(new CForbiddenDestination(*other.GetForbiddenDestination(static_cast<int>(i))));
}

INT_PTR CLocResObject::AddForbiddenDestination(CForbiddenDestination* pDestination)
{
    return m_arrForbiddenDestinations.Add(pDestination);
}

CForbiddenDestination* CLocResObject::GetForbiddenDestination(int nIndex)
{
    // Covers negative indexes and an empty list, where every index throws.
    if (nIndex < 0 || nIndex >= m_arrForbiddenDestinations.GetSize())
        throw std::invalid_argument("CLocResObject::GetForbiddenDestination");
    return static_cast<CForbiddenDestination*>(m_arrForbiddenDestinations[nIndex]);
}

const CForbiddenDestination* CLocResObject::GetForbiddenDestination(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrForbiddenDestinations.GetSize())
        throw std::invalid_argument("CLocResObject::GetForbiddenDestination");
    return static_cast<const CForbiddenDestination*>(m_arrForbiddenDestinations[nIndex]);
}

INT_PTR CLocResObject::GetForbiddenDestinationCount() const
{
    return m_arrForbiddenDestinations.GetSize();
}

const CString& GetSortKey(const CLocResObject& record)
{
    // SortByKey orders this text naturally with case ignored.
    return record.m_strName;
}

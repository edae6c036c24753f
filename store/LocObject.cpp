/*
 * Builds, copies and compares location records, and gives the id as their sort key. CDBaseObject's
 * copy constructor and assignment carry the id and deleted flag. IsEqualExceptName compares every
 * other field except the name and treats the Tav list by its parsed ids rather than its text.
 */
#include "store/LocObject.h"

#include "store/StaticTools.h"

#include <vector>

namespace {

// The Tav lists as lists of ids: the page writes them joined by ", ", the database may hold them
// joined by ",", and both mean the same Tavs in the same order.
bool IsSameTavList(const CString& a, const CString& b)
{
    // Equal text returns at once. Otherwise both lists are parsed into ids and compared as
    // vectors, so the count and the order must match: "1, 2" equals "1,2", but "2,1" does not.
    if (a == b)
        return true;
    std::vector<LONG> idsA;
    std::vector<LONG> idsB;
    CStaticTools::FindTokensLong(a, u',', idsA);
    CStaticTools::FindTokensLong(b, u',', idsB);
    return idsA == idsB;
}

} // namespace

// Defaults: the id fields start at -1, rings at 5, and CATI and supervisor use are on. Recording,
// the soft phones and Quorvex dialling start off.
CLocObject::CLocObject()
    : CDBaseObject()
    , m_nLocationType(0)
    , m_bRecord(FALSE)
    , m_nTavIDToStoreStats(-1)
    , m_nRestrictionID(-1)
    , m_nNumberOfRings(5)
    , m_bCatiSoftPhone(FALSE)
    , m_bSupervisorSoftPhone(FALSE)
    , m_nBusyOnCalls(0)
    , m_bCatiUse(TRUE)
    , m_bSupervisorUse(TRUE)
    , m_bCatiDialsQuorvex(FALSE)
    , m_bSupervisorDialsQuorvex(FALSE)
    , m_nExternalDiallerID(-1)
{
    // Every constructor, the copy constructor included, sets the cache class's m_bLockEnabled
    // flag.
    CObjectMapClass<CLocObject>::m_bLockEnabled = true;
}

CLocObject::CLocObject(const CLocObject& other)
    : CDBaseObject(other)
    , m_strName(other.m_strName)
    , m_strComputerName(other.m_strComputerName)
    , m_strDescription(other.m_strDescription)
    , m_nLocationType(other.m_nLocationType)
    , m_strNumber(other.m_strNumber)
    , m_bRecord(other.m_bRecord)
    , m_strTavIDs(other.m_strTavIDs)
    , m_nTavIDToStoreStats(other.m_nTavIDToStoreStats)
    , m_nRestrictionID(other.m_nRestrictionID)
    , m_nNumberOfRings(other.m_nNumberOfRings)
    , m_strCLI(other.m_strCLI)
    , m_bCatiSoftPhone(other.m_bCatiSoftPhone)
    , m_bSupervisorSoftPhone(other.m_bSupervisorSoftPhone)
    , m_nBusyOnCalls(other.m_nBusyOnCalls)
    , m_bCatiUse(other.m_bCatiUse)
    , m_bSupervisorUse(other.m_bSupervisorUse)
    , m_bCatiDialsQuorvex(other.m_bCatiDialsQuorvex)
    , m_bSupervisorDialsQuorvex(other.m_bSupervisorDialsQuorvex)
    , m_nExternalDiallerID(other.m_nExternalDiallerID)
{
    CObjectMapClass<CLocObject>::m_bLockEnabled = true;
}

CLocObject::~CLocObject() = default;

CLocObject& CLocObject::operator=(const CLocObject& other)
{
    if (this != &other) {
        // The base part is copied first. The self check keeps this and the field copies from
        // running when a record is assigned to itself.
        CDBaseObject::operator=(other);
        m_strName = other.m_strName;
        m_strComputerName = other.m_strComputerName;
        m_strDescription = other.m_strDescription;
        m_nLocationType = other.m_nLocationType;
        m_strNumber = other.m_strNumber;
        m_bRecord = other.m_bRecord;
        m_strTavIDs = other.m_strTavIDs;
        m_nTavIDToStoreStats = other.m_nTavIDToStoreStats;
        m_nRestrictionID = other.m_nRestrictionID;
        m_nNumberOfRings = other.m_nNumberOfRings;
        m_strCLI = other.m_strCLI;
        m_bCatiSoftPhone = other.m_bCatiSoftPhone;
        m_bSupervisorSoftPhone = other.m_bSupervisorSoftPhone;
        m_nBusyOnCalls = other.m_nBusyOnCalls;
        m_bCatiUse = other.m_bCatiUse;
        m_bSupervisorUse = other.m_bSupervisorUse;
        m_bCatiDialsQuorvex = other.m_bCatiDialsQuorvex;
        m_bSupervisorDialsQuorvex = other.m_bSupervisorDialsQuorvex;
        m_nExternalDiallerID = other.m_nExternalDiallerID;
    }
    return *this;
}

bool CLocObject::IsEqualExceptName(const CLocObject& other) const
{
    // Only m_nID and m_strName are left out. m_bDeleted is compared, so a deleted record and a
    // live copy of it differ. A new field must be added here as well as to both copy functions.
    return m_strComputerName == other.m_strComputerName && m_strDescription == other.m_strDescription
        && m_nLocationType == other.m_nLocationType && m_strNumber == other.m_strNumber && m_bRecord == other.m_bRecord
        && IsSameTavList(m_strTavIDs, other.m_strTavIDs) && m_nTavIDToStoreStats == other.m_nTavIDToStoreStats
        && m_nRestrictionID == other.m_nRestrictionID && m_nNumberOfRings == other.m_nNumberOfRings
        && m_strCLI == other.m_strCLI && m_bDeleted == other.m_bDeleted && m_bCatiSoftPhone == other.m_bCatiSoftPhone
        && m_bSupervisorSoftPhone == other.m_bSupervisorSoftPhone && m_nBusyOnCalls == other.m_nBusyOnCalls
        && m_bCatiUse == other.m_bCatiUse && m_bSupervisorUse == other.m_bSupervisorUse
        && m_bCatiDialsQuorvex == other.m_bCatiDialsQuorvex
        && m_bSupervisorDialsQuorvex == other.m_bSupervisorDialsQuorvex
        && m_nExternalDiallerID == other.m_nExternalDiallerID;
}

LONG GetSortKey(const CLocObject& loc)
{
    // Locations sort by their numeric id, not by name. The key is a LONG, where the dialler,
    // length, internal number and setting records use text.
    return loc.m_nID;
}

/*
 * Builds and copies forbidden destinations one field at a time. A new one has destination id 0 and
 * is not flagged deleted.
 */
#include "store/ForbiddenDestination.h"

CForbiddenDestination::CForbiddenDestination()
    : CTavObject()
    , m_nDestinationID(0)
    , m_bDestinationDeleted(false)
{
}

// CTavObject is built with its default constructor, not from other, so none of the inherited state
// comes from the source.
CForbiddenDestination::CForbiddenDestination(const CForbiddenDestination& other)
    : CTavObject()
    , m_nDestinationID(other.m_nDestinationID)
    , m_strDestinationDescription(other.m_strDestinationDescription)
    , m_strDestination(other.m_strDestination)
    , m_bDestinationDeleted(other.m_bDestinationDeleted)
{
}

CForbiddenDestination::~CForbiddenDestination() = default;

CForbiddenDestination& CForbiddenDestination::operator=(const CForbiddenDestination& other)
{
    // Assignment leaves the CTavObject part of this object as it was. It keeps its own id and
    // deleted flag, and only the four destination fields change.
    if (this != &other) {
        m_nDestinationID = other.m_nDestinationID;
        m_strDestinationDescription = other.m_strDestinationDescription;
        m_strDestination = other.m_strDestination;
        m_bDestinationDeleted = other.m_bDestinationDeleted;
    }
    return *this;
}

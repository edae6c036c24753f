// One destination that a location restriction forbids. Owned by its restriction and saved with
// it; never cached. Only its own four fields are copied: the Tav fields it inherits, its id and
// its deleted flag stay at their defaults in every copy.
#pragma once

#include "store/TavObject.h"

class CForbiddenDestination : public CTavObject {
public:
    CForbiddenDestination();
    CForbiddenDestination(const CForbiddenDestination& other);
    ~CForbiddenDestination() override;
    CForbiddenDestination& operator=(const CForbiddenDestination& other);

    LONG m_nDestinationID; // the destination row's own id
    CString m_strDestinationDescription; // description
    CString m_strDestination; // the forbidden destination number
    bool m_bDestinationDeleted; // the destination is deleted
};

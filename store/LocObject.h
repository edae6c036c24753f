// One location (workplace): its computer and its telephone line.
// One row of its table; cached in its process-wide cache, edited on copies.
#pragma once

#include "platform/base/String.h"
#include "store/DBaseObject.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CLocObject : public CDBaseObject, public CObjectMapClass<CLocObject> {
public:
    // The defaults below, id -1, not deleted, a fresh lock.
    CLocObject();
    // Copies the id, the deleted flag and every field; the copy has a lock of its own.
    CLocObject(const CLocObject& other);
    ~CLocObject() override;
    // Copies the id, the deleted flag and every field; this record's lock stays as it is.
    CLocObject& operator=(const CLocObject& other);

    // True when every field but the name (and the id) is equal; texts compare exactly, except the
    // Tav ids, which compare as lists of ids ("3, 5" equals "3,5").
    bool IsEqualExceptName(const CLocObject& other) const;

    CString m_strName; // location name
    CString m_strComputerName; // name of the workplace's computer
    CString m_strDescription; // description
    LONG m_nLocationType; // location type
    CString m_strNumber; // the location's telephone number
    BOOL m_bRecord; // calls are recorded
    CString m_strTavIDs; // ids of the Tav installations in which the location may be used, separated by commas
    LONG m_nTavIDToStoreStats; // Tav installation that stores the location's statistics
    LONG m_nRestrictionID; // location restriction
    LONG m_nNumberOfRings; // number of rings
    CString m_strCLI; // calling line identity (CLI) text
    BOOL m_bCatiSoftPhone; // Cati soft phone
    BOOL m_bSupervisorSoftPhone; // supervisor soft phone
    LONG m_nBusyOnCalls; // the location counts as busy from this number of calls on
    BOOL m_bCatiUse; // can be used by Cati
    BOOL m_bSupervisorUse; // can be used by a supervisor
    BOOL m_bCatiDialsQuorvex; // Cati dials through Quorvex
    BOOL m_bSupervisorDialsQuorvex; // the supervisor dials through Quorvex
    LONG m_nExternalDiallerID; // external dialler
};

template <> CObjectMap<CLocObject, CLocObject> CObjectMapClass<CLocObject, CLocObject>::m_Map;

// The key snapshots sort by: the record id, ascending.
LONG GetSortKey(const CLocObject& loc);

// CDelayedMessage: one queued server notification: what to reload, which record, and when it
// falls due. Due times are kept on the monotonic clock, so a change of the wall clock (daylight
// saving, a corrected time) neither holds back nor floods the queue.
#pragma once

#include "app/RecordType.h"
#include "store/DBaseObject.h"

class CDelayedMessage : public CDBaseObject {
public:
    CDelayedMessage(WORD nType, DWORD nRecordID)
        : m_nType(nType)
        , m_nRecordID(nRecordID)
    {
    }

    WORD m_nType;
    DWORD m_nRecordID;
    // Milliseconds of the monotonic clock at which the notification falls due.
    ULONGLONG m_nDueTick = 0;
};

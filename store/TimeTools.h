// CTimeTools: the date helpers of the utility library that the program calls: UTC and local time
// conversion of date values, the date part of a value, and the time-synchronisation data that
// the server link exchanges.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

class CTimeTools {
public:
    // The same instant in local time, or in UTC, milliseconds kept. With bCurrentOffset false the
    // offset in force at that instant is used (daylight saving included); with true the offset in
    // force now. A null or invalid value is returned as it is; a result outside the years
    // 100..9999 is invalid.
    static COleDateTime DateTimeUTCToLocal(const COleDateTime& dt, bool bCurrentOffset);
    static COleDateTime DateTimeLocalToUTC(const COleDateTime& dt, bool bCurrentOffset);

    // That date at midnight; a null or invalid value is returned as it is.
    static COleDateTime GetDatePart(const COleDateTime& dt);

    // The synchronisation data as one protocol parameter (no blank, no control character): the
    // data last taken over from the server, unchanged; before any, the local UTC clock as
    // "YYYYMMDDTHHMMSSZ".
    static CString GetSyncData();
    // Takes the server's data over as it is received. Refuses (false, the data kept) an empty
    // text or one holding a blank or a control character, since it could not be sent back as one
    // parameter.
    static bool SetSyncData(const CString& data);
    // Forgets the data taken over: GetSyncData gives the local clock again. For tests, which each
    // start from a process that has taken over nothing.
    static void ClearSyncData();
};

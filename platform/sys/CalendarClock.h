// The system clock and the runtime's conversions between seconds since 1970 (UTC) and calendar
// fields in UTC or in the local time zone.
#pragma once

#include "platform/base/Types.h"

struct CalendarFields {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Seconds since 1970, UTC.
LONGLONG ClockNow();
// Reads the time-zone settings of the environment again.
void ClockRefreshTimeZone();
bool ClockToUtcFields(LONGLONG seconds, CalendarFields& fields);
bool ClockToLocalFields(LONGLONG seconds, CalendarFields& fields);
// Fields in UTC to seconds.
LONGLONG ClockFromUtcFields(const CalendarFields& fields);
// Fields in local time to seconds; daylight saving time is whatever the zone has at that moment.
bool ClockFromLocalFields(const CalendarFields& fields, LONGLONG& seconds);

// The operating system's clock and time zone: the current time in UTC and local time, the
// conversion of a broken-down time between UTC and local time by the zone rules in force at
// that instant, and the offset from UTC. The zone is the process's (TZ or the system's).
#pragma once

#include "platform/base/SystemTime.h"
#include "platform/base/Types.h"

// The current time, with milliseconds and the day of the week.
void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);
// The current UTC time as a file time (100 ns since 1601).
void GetSystemTimeAsFileTime(FILETIME* ft);

// The same instant in local time, or in UTC; milliseconds carried over, wDayOfWeek set. A local
// time that falls in a gap or an overlap of a daylight-saving change takes the offset the
// system chooses. False (out untouched) for a value IsValidSystemTime refuses.
bool UtcToLocalSystemTime(const SYSTEMTIME& utc, SYSTEMTIME& local);
bool LocalToUtcSystemTime(const SYSTEMTIME& local, SYSTEMTIME& utc);

// The local offset from UTC in minutes, east positive: now, or at a UTC instant.
LONG GetUtcOffsetMinutes();
LONG GetUtcOffsetMinutesAt(const SYSTEMTIME& utc);

// Sets the process's time zone (a TZ text such as "CET-1CEST,M3.5.0,M10.5.0/3" or
// "Europe/Paris"); nullptr returns to the system's zone. For tests and tools.
void SetProcessTimeZone(const char* tz);

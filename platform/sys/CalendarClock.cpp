/*
 * Converts between seconds since 1970 and calendar fields using the C library. ToFields and
 * FromFields translate the tm offsets (years since 1900, months from 0) to full years and months
 * from 1. UTC goes through gmtime_r and timegm. Local time goes through localtime_r and mktime,
 * which use the time zone that tzset last read.
 */
#include "platform/sys/CalendarClock.h"

#include <ctime>

namespace {

void ToFields(const struct tm& tm, CalendarFields& fields)
{
    // For example, tm_year 70 gives 1970 and tm_mon 0 gives month 1.
    fields.year = tm.tm_year + 1900;
    fields.month = tm.tm_mon + 1;
    fields.day = tm.tm_mday;
    fields.hour = tm.tm_hour;
    fields.minute = tm.tm_min;
    fields.second = tm.tm_sec;
}

struct tm FromFields(const CalendarFields& fields)
{
    struct tm tm = {};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    // A value of -1 lets mktime decide from the zone whether daylight saving time applies.
    tm.tm_isdst = -1;
    return tm;
}

} // namespace

LONGLONG ClockNow()
{
    return static_cast<LONGLONG>(::time(nullptr));
}

// localtime_r need not read the environment again, so a change of TZ is seen only after this call.
void ClockRefreshTimeZone()
{
    ::tzset();
}

bool ClockToUtcFields(LONGLONG seconds, CalendarFields& fields)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm;
    if (!::gmtime_r(&t, &tm))
        return false;
    ToFields(tm, fields);
    return true;
}

bool ClockToLocalFields(LONGLONG seconds, CalendarFields& fields)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm;
    if (!::localtime_r(&t, &tm))
        return false;
    ToFields(tm, fields);
    return true;
}

LONGLONG ClockFromUtcFields(const CalendarFields& fields)
{
    struct tm tm = FromFields(fields);
    // timegm normalizes out-of-range fields, so month 13 becomes January of the next year.
    return static_cast<LONGLONG>(::timegm(&tm));
}

bool ClockFromLocalFields(const CalendarFields& fields, LONGLONG& seconds)
{
    struct tm tm = FromFields(fields);
    const time_t t = ::mktime(&tm);
    // A result of -1 is both the failure value and a real moment one second before 1970. It is
    // therefore accepted for the years 1969 and 1970, where local time can reach that moment.
    if (t == static_cast<time_t>(-1) && !(fields.year == 1969 || fields.year == 1970))
        return false;
    seconds = static_cast<LONGLONG>(t);
    return true;
}

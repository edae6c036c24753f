/*
 * Converts between Unix seconds, the packed DOS date-time word and FILETIME, using CalendarClock
 * for the calendar fields. DOS times are in local time, are clamped to the years 1980 to 2107, and
 * keep seconds at 2-second resolution.
 */
#include "utils/ZipTime.h"

#include "platform/sys/CalendarClock.h"

namespace {

constexpr LONGLONG FILETIME_UNIX_EPOCH = 11644473600LL; // seconds from 1601 to 1970
constexpr LONGLONG FILETIME_PER_SECOND = 10000000LL;

} // namespace

DWORD ZipDosTimeFromUnix(LONGLONG seconds)
{
    CalendarFields f;
    // A time that cannot be converted, or one before 1980, becomes the earliest DOS time; one
    // after 2107 becomes the latest.
    if (!ClockToLocalFields(seconds, f))
        f = CalendarFields { 1980, 1, 1, 0, 0, 0 };
    if (f.year < 1980)
        f = CalendarFields { 1980, 1, 1, 0, 0, 0 };
    else if (f.year > 2107)
        f = CalendarFields { 2107, 12, 31, 23, 59, 58 };
    // The date word holds the year minus 1980 in bits 9 to 15, the month in bits 5 to 8 and the
    // day in bits 0 to 4. The time word holds seconds halved, so 45 seconds is stored as 22 and
    // reads back as 44.
    const DWORD date = static_cast<DWORD>((f.year - 1980) << 9 | f.month << 5 | f.day);
    const DWORD time = static_cast<DWORD>(f.hour << 11 | f.minute << 5 | f.second / 2);
    return date << 16 | time;
}

bool ZipDosTimeToUnix(DWORD dosTime, LONGLONG& seconds)
{
    CalendarFields f;
    const DWORD date = dosTime >> 16;
    const DWORD time = dosTime & 0xFFFF;
    f.year = static_cast<int>(date >> 9) + 1980;
    f.month = static_cast<int>((date >> 5) & 0x0F);
    f.day = static_cast<int>(date & 0x1F);
    f.hour = static_cast<int>(time >> 11);
    f.minute = static_cast<int>((time >> 5) & 0x3F);
    f.second = static_cast<int>(time & 0x1F) * 2;
    // Days beyond the month's length are not checked here.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.hour > 23 || f.minute > 59 || f.second > 59)
        return false;
    return ClockFromLocalFields(f, seconds);
}

LONG ZipUnixTime32(LONGLONG seconds)
{
    CalendarFields f;
    if (!ClockToUtcFields(seconds, f))
        return 0;
    // Out-of-range years keep the time of day but move to the first day of 1970 or the last day of
    // 2037; an unconvertible time gives 0.
    if (f.year < 1970) {
        f.year = 1970;
        f.month = 1;
        f.day = 1;
    } else if (f.year > 2037) {
        f.year = 2037;
        f.month = 12;
        f.day = 31;
    }
    return static_cast<LONG>(ClockFromUtcFields(f));
}

FILETIME ZipFileTimeFromUnix(LONGLONG seconds)
{
    // Adds the 1601-to-1970 offset, then scales to 100-nanosecond ticks.
    const ULONGLONG ft = static_cast<ULONGLONG>((seconds + FILETIME_UNIX_EPOCH) * FILETIME_PER_SECOND);
    return FILETIME { static_cast<DWORD>(ft & 0xFFFFFFFFu), static_cast<DWORD>(ft >> 32) };
}

LONGLONG ZipFileTimeToUnix(const FILETIME& time)
{
    const ULONGLONG ft = static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    // The division drops sub-second ticks.
    return static_cast<LONGLONG>(ft / FILETIME_PER_SECOND) - FILETIME_UNIX_EPOCH;
}

// The broken-down date and time of the original platform (SYSTEMTIME) and its 64-bit file time
// (FILETIME: 100-nanosecond units since 1601-01-01), with the pure calendar conversions between
// them. Which time zone a value is in is the caller's business.
#pragma once

#include "platform/base/Types.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0; // 1 = January
    WORD wDayOfWeek = 0; // 0 = Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back. Any year; month 1..12.
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day);
void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day);
// Days in a month of a year (0 for a month outside 1..12).
int DaysInMonth(LONGLONG year, int month);

// Whether every field of st lies in its range (year 1601..30827, a real day of its month,
// hour 0..23, minute and second 0..59, milliseconds 0..999). wDayOfWeek is not read.
bool IsValidSystemTime(const SYSTEMTIME& st);

// False (and ft untouched) for a SYSTEMTIME that IsValidSystemTime refuses.
bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
// False for a file time at or beyond 0x8000000000000000; sets wDayOfWeek.
bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);

inline ULONGLONG FileTimeToU64(const FILETIME& ft)
{
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME U64ToFileTime(ULONGLONG value)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

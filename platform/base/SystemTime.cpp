/*
 * Provides calendar arithmetic on the proleptic Gregorian calendar and converts between SYSTEMTIME
 * and FILETIME. DaysFromCivil and CivilFromDays map dates to day counts from 1970-01-01 and back.
 * The file-time functions shift those counts by kDaysFrom1601To1970 and split the 64-bit tick
 * count into whole days and milliseconds within the day.
 */
#include "platform/base/SystemTime.h"

// The civil-date algorithms count in eras of 400 years, so they hold for every year.
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day)
{
    // Years are counted from March, so January and February belong to the previous year and a leap
    // day falls last; month 3 gives doy 0.
    year -= month <= 2 ? 1 : 0;
    // This is floor division, so negative years land in the right era.
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked example for 1970-01-01: the year becomes 1969, era 4, yoe 369, doy 306, doe 135080.
    // Then 4*146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day)
{
    // Inverse of DaysFromCivil: days 0 gives era 4, doe 135080, yoe 369, doy 306, mp 10, and so
    // day 1, month 1, year 1970.
    days += 719468;
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<LONGLONG>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

int DaysInMonth(LONGLONG year, int month)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        // Gregorian rule: 1900 is not a leap year, 2000 is.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

bool IsValidSystemTime(const SYSTEMTIME& st)
{
    // The fields are unsigned WORDs, so only upper bounds are needed for hour, minute, second and
    // milliseconds.
    return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1
        && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour <= 23 && st.wMinute <= 59 && st.wSecond <= 59
        && st.wMilliseconds <= 999;
}

namespace {
constexpr LONGLONG kDaysFrom1601To1970 = 134774;
constexpr ULONGLONG kTicksPerMs = 10000;
// 86,400,000 ms times 10,000 gives 864,000,000,000 ticks per day.
constexpr ULONGLONG kTicksPerDay = 86400000ull * kTicksPerMs;
}

bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    if (!st || !ft || !IsValidSystemTime(*st))
        return false;
    // A valid year is at least 1601, so the day count is non-negative and the unsigned cast below
    // is exact.
    const LONGLONG days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDaysFrom1601To1970;
    const ULONGLONG ms
        = ((static_cast<ULONGLONG>(st->wHour) * 60 + st->wMinute) * 60 + st->wSecond) * 1000 + st->wMilliseconds;
    *ft = U64ToFileTime(static_cast<ULONGLONG>(days) * kTicksPerDay + ms * kTicksPerMs);
    return true;
}

bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st)
{
    if (!ft || !st)
        return false;
    const ULONGLONG ticks = FileTimeToU64(*ft);
    // Values with the top bit set are refused.
    if (ticks >= 0x8000000000000000ull)
        return false;
    const LONGLONG days = static_cast<LONGLONG>(ticks / kTicksPerDay);
    ULONGLONG ms = (ticks % kTicksPerDay) / kTicksPerMs;
    LONGLONG year;
    unsigned month, day;
    CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDay = static_cast<WORD>(day);
    // Day 0 gives (0+1)%7 = 1, Monday, on the 0 = Sunday scale.
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    // Milliseconds, seconds and minutes are peeled off in turn. The remainder is the hour, below
    // 24 because ms is less than one day.
    st->wMilliseconds = static_cast<WORD>(ms % 1000);
    ms /= 1000;
    st->wSecond = static_cast<WORD>(ms % 60);
    ms /= 60;
    st->wMinute = static_cast<WORD>(ms % 60);
    st->wHour = static_cast<WORD>(ms / 60);
    return true;
}

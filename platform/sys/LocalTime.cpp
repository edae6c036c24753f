/*
 * Converts between the system clock and SYSTEMTIME through struct tm: Now reads CLOCK_REALTIME,
 * gmtime_r or localtime_r break the seconds down and FromTm copies the fields; the conversions run
 * back through ToTm with timegm or mktime, in the zone that TZ names.
 */
#include "platform/sys/LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <sys/time.h>

namespace {

void FromTm(const struct tm& t, int ms, SYSTEMTIME& st)
{
    // struct tm counts years from 1900 and months from 0, so tm_mon 0 becomes wMonth 1.
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec > 59 ? 59 : t.tm_sec); // no leap seconds
    st.wMilliseconds = static_cast<WORD>(ms);
}

struct tm ToTm(const SYSTEMTIME& st)
{
    struct tm t { };
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    // -1 lets mktime decide whether daylight saving is in force at this local time.
    t.tm_isdst = -1;
    return t;
}

void Now(time_t& seconds, int& ms)
{
    struct timespec ts { };
    clock_gettime(CLOCK_REALTIME, &ts);
    seconds = ts.tv_sec;
    // Truncated: 999999999 ns gives 999 ms.
    ms = static_cast<int>(ts.tv_nsec / 1000000);
}

} // namespace

void GetSystemTime(SYSTEMTIME* st)
{
    time_t seconds;
    int ms;
    Now(seconds, ms);
    struct tm t { };
    gmtime_r(&seconds, &t);
    FromTm(t, ms, *st);
}

void GetLocalTime(SYSTEMTIME* st)
{
    time_t seconds;
    int ms;
    Now(seconds, ms);
    struct tm t { };
    localtime_r(&seconds, &t);
    FromTm(t, ms, *st);
}

void GetSystemTimeAsFileTime(FILETIME* ft)
{
    struct timespec ts { };
    clock_gettime(CLOCK_REALTIME, &ts);
    constexpr ULONGLONG kSeconds1601To1970 = 11644473600ull;
    // Seconds move from the 1970 epoch to the 1601 one and are scaled to 100 ns ticks: tv_sec 0,
    // tv_nsec 0 gives 11644473600 × 10000000 = 116444736000000000.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ts.tv_sec) + kSeconds1601To1970) * 10000000ull
        + static_cast<ULONGLONG>(ts.tv_nsec) / 100;
    *ft = U64ToFileTime(ticks);
}

bool UtcToLocalSystemTime(const SYSTEMTIME& utc, SYSTEMTIME& local)
{
    if (!IsValidSystemTime(utc))
        return false;
    struct tm t = ToTm(utc);
    // timegm reads the fields as UTC; the local rules enter only through localtime_r on the
    // resulting instant.
    t.tm_isdst = 0;
    const time_t seconds = timegm(&t);
    struct tm out { };
    if (!localtime_r(&seconds, &out))
        return false;
    FromTm(out, utc.wMilliseconds, local);
    return true;
}

bool LocalToUtcSystemTime(const SYSTEMTIME& local, SYSTEMTIME& utc)
{
    if (!IsValidSystemTime(local))
        return false;
    struct tm t = ToTm(local);
    const time_t seconds = mktime(&t);
    struct tm out { };
    if (!gmtime_r(&seconds, &out))
        return false;
    FromTm(out, local.wMilliseconds, utc);
    return true;
}

LONG GetUtcOffsetMinutes()
{
    time_t now;
    int ms;
    Now(now, ms);
    struct tm t { };
    localtime_r(&now, &t);
    // tm_gmtoff is in seconds east of UTC, so 3600 gives 60 and -18000 gives -300.
    return static_cast<LONG>(t.tm_gmtoff / 60);
}

LONG GetUtcOffsetMinutesAt(const SYSTEMTIME& utc)
{
    struct tm t = ToTm(utc);
    t.tm_isdst = 0;
    const time_t seconds = timegm(&t);
    struct tm out { };
    localtime_r(&seconds, &out);
    return static_cast<LONG>(out.tm_gmtoff / 60);
}

void SetProcessTimeZone(const char* tz)
{
    if (tz)
        setenv("TZ", tz, 1);
    else
        unsetenv("TZ");
    // localtime_r need not reread TZ itself, so tzset makes the new zone reach the conversions
    // above.
    tzset();
}

/*
 * Exercises a date type that holds a double count of days since 1899-12-30, with the time of day
 * as the fraction, together with its span type and the FILETIME helpers. Each test builds values
 * from fields, doubles or SYSTEMTIMEs and reads them back, so a change in the day arithmetic shows
 * up on one side or the other. Status is checked throughout: out-of-range input must give invalid,
 * null stays null, and field reads of either return -1.
 */
#include "platform/base/OleDateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// One millisecond as a fraction of a day, which holds 86,400 s × 1000 = 86,400,000 ms.
constexpr double kMs = 1.0 / 86400000.0;

// Calendar fields and the day value they map to; the out-of-range cases fill value with 0 and
// never read it.
struct DateCase {
    int y, mo, d, h, mi, s;
    double value;
};

// Day 0 is 1899-12-30 at midnight, so 1900-01-01 is 2.0 and six hours is 0.25. Before the epoch
// the sign covers the whole value: -1.25 is day -1 (1899-12-29) plus a quarter day, 06:00, while
// -1.75 is 18:00 of that same day.
TEST(COleDateTimeTest, FieldsMapToDaysSince1899Dec30BothWays)
{
    const DateCase cases[] = {
        { 1899, 12, 30, 0, 0, 0, 0.0 },
        { 1899, 12, 30, 6, 0, 0, 0.25 },
        { 1900, 1, 1, 0, 0, 0, 2.0 },
        { 2000, 1, 1, 12, 0, 0, 36526.5 },
        // Before the epoch the day counts back and the fraction is still the time of day.
        { 1899, 12, 29, 6, 0, 0, -1.25 },
        { 1899, 12, 29, 18, 0, 0, -1.75 },
        { 1899, 12, 29, 0, 0, 0, -1.0 },
        { 1800, 1, 1, 0, 0, 0, -36522.0 },
        { 100, 1, 1, 0, 0, 0, -657434.0 },
        { 9999, 12, 31, 23, 59, 59, 2958465.0 + (86399.0 / 86400.0) },
    };
    for (const auto& c : cases) {
        const COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Stops at the first invalid date, since its double and fields would then mean nothing.
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_NEAR(dt.m_dt, c.value, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
        const COleDateTime back(c.value);
        EXPECT_EQ(back.GetYear(), c.y) << c.value;
        EXPECT_EQ(back.GetMonth(), c.mo) << c.value;
        EXPECT_EQ(back.GetDay(), c.d) << c.value;
        EXPECT_EQ(back.GetHour(), c.h) << c.value;
        EXPECT_EQ(back.GetMinute(), c.mi) << c.value;
        EXPECT_EQ(back.GetSecond(), c.s) << c.value;
    }
}

// Each case breaks one rule: 2021 has no Feb 29, months 13 and 0, April 31, hour 24, minute 60,
// second 60, and years 99 and 10000 outside 100..9999.
TEST(COleDateTimeTest, OutOfRangeFieldsGiveInvalidAndMinusOne)
{
    const DateCase cases[] = {
        { 2021, 2, 29, 0, 0, 0, 0 },
        { 2024, 13, 1, 0, 0, 0, 0 },
        { 2024, 0, 1, 0, 0, 0, 0 },
        { 2024, 4, 31, 0, 0, 0, 0 },
        { 2024, 1, 1, 24, 0, 0, 0 },
        { 2024, 1, 1, 0, 60, 0, 0 },
        { 2024, 1, 1, 0, 0, 60, 0 },
        { 99, 12, 31, 0, 0, 0, 0 },
        { 10000, 1, 1, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        COleDateTime dt;
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), -1);
        EXPECT_EQ(dt.GetHour(), -1);
        EXPECT_EQ(dt.GetMinute(), -1);
    }
    // 2024 is a leap year (divisible by 4); 1900 is not (divisible by 100 but not by 400).
    EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(1900, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    // 2958466 is one day past 9999-12-31 (2958465) and -657435 one day before 0100-01-01
    // (-657434).
    EXPECT_EQ(COleDateTime(2958466.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-657435.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(std::nan("")).GetStatus(), COleDateTime::invalid);

    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.GetDay(), -1);
}

// Reads round the fraction to the nearest millisecond before splitting it into fields, so the
// carry can reach the day.
TEST(COleDateTimeTest, ReadsRoundToTheNearestMillisecond)
{
    SYSTEMTIME st;
    // Just under a millisecond boundary rounds up, and 23:59:59.9996 rounds into the next day.
    ASSERT_TRUE(COleDateTime(0.5 + 0.6 * kMs).GetAsSystemTime(st));
    EXPECT_EQ(st.wHour, 12);
    EXPECT_EQ(st.wMilliseconds, 1);
    // 0.4 ms below 2000-01-01 rounds up to its midnight, not to 1999-12-31 23:59:59.999.
    ASSERT_TRUE(COleDateTime(36526.0 - 0.4 * kMs).GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wMilliseconds, 0);
    // Before the epoch the nearly whole fraction of day -1 is midnight of day 0.
    ASSERT_TRUE(COleDateTime(-1.0 - (1.0 - 0.3 * kMs)).GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 1899);
    EXPECT_EQ(st.wDay, 30);
    EXPECT_EQ(st.wHour, 0);
    // 1.9999999 days is 1899-12-31 23:59:59.991, not 23:59:59 or 1900-01-01.
    ASSERT_TRUE(COleDateTime(1.9999999).GetAsSystemTime(st));
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(st.wSecond, 59);
    EXPECT_EQ(st.wMilliseconds, 991);
}

TEST(COleDateTimeTest, SystemTimeRoundTripKeepsMilliseconds)
{
    SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 31;
    st.wHour = 12;
    st.wMinute = 34;
    st.wSecond = 56;
    st.wMilliseconds = 789;
    const COleDateTime dt(st);
    ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
    // The fraction must equal the seconds of 12:34:56 over 86400 plus 789 ms, within 1e-10 of a
    // day, about 9 µs.
    EXPECT_NEAR(dt.m_dt - std::floor(dt.m_dt), (12 * 3600 + 34 * 60 + 56) / 86400.0 + 789 * kMs, 1e-10);
    SYSTEMTIME back;
    ASSERT_TRUE(dt.GetAsSystemTime(back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 31);
    EXPECT_EQ(back.wDayOfWeek, 0); // a Sunday
    EXPECT_EQ(back.wMilliseconds, 789);
    // February makes the date Feb 31, which must be invalid.
    st.wMonth = 2;
    EXPECT_EQ(COleDateTime(st).GetStatus(), COleDateTime::invalid);
}

// GetDayOfWeek counts 1 = Sunday to 7 = Saturday, unlike wDayOfWeek with 0 = Sunday; the day of
// year counts Feb 29 in leap years, so 2023-03-01 is 31 + 28 + 1 = 60.
TEST(COleDateTimeTest, DayOfWeekAndDayOfYear)
{
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).GetDayOfWeek(), 7); // Saturday
    EXPECT_EQ(COleDateTime(1899, 12, 29, 23, 0, 0).GetDayOfWeek(), 6);
    EXPECT_EQ(COleDateTime(1800, 1, 1, 0, 0, 0).GetDayOfWeek(), 4); // Wednesday
    EXPECT_EQ(COleDateTime(2026, 12, 16, 0, 0, 0).GetDayOfWeek(), 4);
    EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    EXPECT_EQ(COleDateTime(2023, 3, 1, 0, 0, 0).GetDayOfYear(), 60);
    EXPECT_EQ(COleDateTime(1899, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
}

// Comparison follows the instant, not the raw double: morning holds -1.25 and evening -1.75, so
// the smaller double is the later time.
TEST(COleDateTimeTest, ComparisonAndArithmeticFollowTheInstantBeforeTheEpoch)
{
    const COleDateTime morning(1899, 12, 29, 6, 0, 0); // -1.25
    const COleDateTime evening(1899, 12, 29, 18, 0, 0); // -1.75
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    EXPECT_FALSE(morning == evening);

    const COleDateTime early(1899, 12, 30, 3, 0, 0);
    // early is 0.125 (03:00 of day 0); six hours back is 21:00 of 1899-12-29, held as day -1 plus
    // 0.875, which is -1.875.
    const COleDateTime back = early - COleDateTimeSpan(0, 6, 0, 0);
    EXPECT_EQ(back.GetDay(), 29);
    EXPECT_EQ(back.GetHour(), 21);
    EXPECT_NEAR(back.m_dt, -1.875, 1e-9);
    EXPECT_EQ((early - back).GetTotalSeconds(), 6 * 3600.0);
    EXPECT_EQ((evening - morning).GetTotalHours(), 12.0);

    COleDateTime due(2024, 1, 31, 23, 59, 30);
    due += COleDateTimeSpan(0, 0, 0, 45);
    EXPECT_EQ(due.Format(u"%Y-%m-%d %H:%M:%S"), CString(u"2024-02-01 00:00:15"));
}

TEST(COleDateTimeTest, StatusPropagatesThroughArithmetic)
{
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    const COleDateTime good(2024, 1, 1, 0, 0, 0);
    EXPECT_EQ((nullDate + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((good - bad).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((good - nullDate).GetStatus(), COleDateTimeSpan::null);
    // Leaving the years 100..9999 is invalid.
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
}

// 1 d 2 h 3 min 4 s is 26 h in all and 86400 + 7200 + 180 + 4 = 93784 s; -1.5 days gives -1 day,
// -12 hours and -1.5 × 1440 = -2160 minutes.
TEST(COleDateTimeSpanTest, PartsAndTotalsCarryTheSign)
{
    const COleDateTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalHours(), 26.0);
    EXPECT_EQ(span.GetTotalSeconds(), 93784.0);

    const COleDateTimeSpan negative(-1.5);
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -12);
    EXPECT_EQ(negative.GetTotalMinutes(), -2160.0);

    // 0.9999999 s rounds to a whole second.
    EXPECT_EQ(COleDateTimeSpan(0.9999999 / 86400.0).GetTotalSeconds(), 1.0);

    // The test puts the limit at 3615897 days: that span is valid, while one day more, or
    // -3615897.5, is invalid.
    EXPECT_EQ(COleDateTimeSpan(3615897.0).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(COleDateTimeSpan(-3615897.5).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTimeSpan(3615897.0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTimeSpan::invalid);
}

struct FormatCase {
    const char16_t* format;
    const char16_t* expected;
};

// On Tuesday 2024-03-05: %#d and %#m drop the leading zero, %j is 31 + 29 + 5 = 65 in leap 2024,
// %w counts Sunday as 0, %% gives one percent sign, and an unknown code or a trailing % stays as
// written.
TEST(COleDateTimeTest, FormatCodes)
{
    const COleDateTime dt(2024, 3, 5, 14, 7, 9);
    const FormatCase cases[] = {
        { u"%Y-%m-%d %H:%M:%S", u"2024-03-05 14:07:09" },
        { u"%#d/%#m/%y %#H", u"5/3/24 14" },
        { u"%a %A %b %B", u"Tue Tuesday Mar March" },
        { u"%I:%M %p", u"02:07 PM" },
        { u"%j %w", u"065 2" },
        { u"%c", u"03/05/24 14:07:09" },
        { u"%x|%X", u"03/05/24|14:07:09" },
        { u"100%% %Q", u"100% %Q" },
        { u"end %", u"end %" },
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dt.Format(c.format), CString(c.expected)) << CString(c.format).ToUtf8();
    EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0).Format(u"%I %p"), CString(u"12 AM"));

    COleDateTime other;
    other.SetStatus(COleDateTime::null);
    EXPECT_EQ(other.Format(u"%Y"), CString());
    other.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(other.Format(u"%Y"), CString(u"Invalid DateTime"));
}

// The zone is restored, or unset, before any assertion, so a failing check cannot leave it set for
// later tests.
TEST(COleDateTimeTest, CurrentTimeIsLocalTimeInWholeSeconds)
{
    const char* old = std::getenv("TZ");
    const std::string oldZone = old ? old : "";
    setenv("TZ", "XYZ-3", 1); // three hours east of UTC, no daylight saving
    tzset();
    const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const auto after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (old)
        setenv("TZ", oldZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_EQ(now.GetStatus(), COleDateTime::valid);
    // Seconds since 1970 in local time: days since the epoch times 86400 plus the time of day.
    const double localSeconds = std::round((now.m_dt - 25569.0) * 86400.0);
    // Local time runs three hours ahead of UTC here, so the value must lie between before and
    // after shifted by 3 × 3600 s.
    EXPECT_GE(localSeconds, static_cast<double>(before + 3 * 3600));
    EXPECT_LE(localSeconds, static_cast<double>(after + 3 * 3600));
    SYSTEMTIME st;
    ASSERT_TRUE(now.GetAsSystemTime(st));
    EXPECT_EQ(st.wMilliseconds, 0);
}

// FILETIME counts 100 ns ticks from 1601-01-01; 1970-01-01 is 11,644,473,600 s later, times 10^7
// ticks per second.
TEST(SystemTimeTest, FileTimeConversions)
{
    SYSTEMTIME st;
    st.wYear = 1970;
    st.wMonth = 1;
    st.wDay = 1;
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(FileTimeToU64(ft), 116444736000000000ull);

    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 29;
    st.wHour = 23;
    st.wMinute = 59;
    st.wSecond = 58;
    st.wMilliseconds = 250;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(back.wHour, 23);
    EXPECT_EQ(back.wMinute, 59);
    EXPECT_EQ(back.wSecond, 58);
    EXPECT_EQ(back.wMilliseconds, 250);

    st.wDay = 30;
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    // A count with the top bit set is refused, while zero reads as the start of the count,
    // 1601-01-01.
    const FILETIME huge = U64ToFileTime(0x8000000000000000ull);
    EXPECT_FALSE(FileTimeToSystemTime(&huge, &back));
    const FILETIME zero = U64ToFileTime(0);
    ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
    EXPECT_EQ(back.wYear, 1601);
    EXPECT_EQ(back.wDayOfWeek, 1); // Monday
}

} // namespace

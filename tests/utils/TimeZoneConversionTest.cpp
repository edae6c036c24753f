/*
 * Checks the conversions between SYSTEMTIME, COleDateTime, boost ptime and formatted text. ToPtime
 * is tested on both date kinds, including its range errors; ToOleDateTime and ToSystemTime are
 * tested for millisecond rounding, and FormatDateTime for its output. Out-of-range input to
 * ToPtime throws std::out_of_range with a fixed message, which the tests compare word for word.
 * Special ptime values instead give an invalid date, a false return or a fixed text, never an
 * exception. The formatting tests run under a fixture that pins LC_ALL to C, so the expected
 * strings do not depend on the host's locale.
 */
#include "utils/TimeZoneRegistry.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using boost::gregorian::date;
using boost::posix_time::ptime;
namespace pt = boost::posix_time;

// Builds a SYSTEMTIME from its parts, each cast to WORD. Hour, minute, second and millisecond
// default to zero, so a three-argument call means midnight.
SYSTEMTIME MakeSystemTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

// Returns the message of the std::out_of_range that ToPtime throws for st, or "no error" when the
// conversion succeeds. Any other exception type passes through and fails the calling test.
std::string RangeError(const SYSTEMTIME& st)
{
    try {
        ToPtime(st);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no error";
}

TEST(TimeZoneConversionTest, SystemTimeToPtime)
{
    // to_simple_string prints the fraction in microseconds, so 250 ms shows as .250000.
    EXPECT_EQ(pt::to_simple_string(ToPtime(MakeSystemTime(2024, 5, 6, 7, 8, 9, 250))), "2024-May-06 07:08:09.250000");
    // The lowest accepted year converts at midnight with no time of day.
    EXPECT_EQ(ToPtime(MakeSystemTime(1400, 1, 1)), ptime(date(1400, 1, 1)));
    // The highest accepted moment keeps its last millisecond; nothing is rounded away at the top
    // of the range.
    EXPECT_EQ(ToPtime(MakeSystemTime(9999, 12, 31, 23, 59, 59, 999)).time_of_day(),
        pt::hours(23) + pt::minutes(59) + pt::seconds(59) + pt::milliseconds(999));

    struct Case {
        SYSTEMTIME st;
        const char* error;
    };
    // 2023 is not a leap year and 2024 is, yet both reject a day past February's end. The last two
    // rows give one field at a time in range to show which check reports first.
    const Case cases[] = {
        { MakeSystemTime(2023, 2, 31), "Day of month is not valid for year" },
        { MakeSystemTime(2024, 2, 30), "Day of month is not valid for year" },
        { MakeSystemTime(1399, 12, 31), "Year is out of valid range: 1400..9999" },
        { MakeSystemTime(10000, 1, 1), "Year is out of valid range: 1400..9999" },
        { MakeSystemTime(2024, 13, 1), "Month number is out of range 1..12" },
        { MakeSystemTime(2024, 1, 32), "Day of month value is out of range 1..31" },
        // The day is checked first, then the month, then the year.
        { MakeSystemTime(1399, 13, 0), "Day of month value is out of range 1..31" },
        { MakeSystemTime(1399, 13, 1), "Month number is out of range 1..12" },
    };
    // On a mismatch the streamed year-month-day identifies the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(RangeError(c.st), c.error) << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay;
}

TEST(TimeZoneConversionTest, OleDateToPtimeRoundsAndKeepsItsDate)
{
    // One millisecond as a fraction of a day, the unit of an OLE date value: 1 / 86,400,000.
    const double ms = 1.0 / 86400000.0;
    struct Case {
        double value;
        const char* expected;
    };
    // As the first two rows show, 45418.5 is 2024-05-06 at noon, so 45419.0 is the next midnight.
    // The other rows are offsets of a fraction of a millisecond from these.
    const Case cases[] = {
        { COleDateTime(2024, 5, 6, 12, 34, 56).m_dt, "2024-May-06 12:34:56" },
        // 12:00:00.0006 rounds to .001, not down to .000.
        { 45418.5 + 0.6 * ms, "2024-May-06 12:00:00.001000" },
        // Just before midnight: its own date, to the millisecond.
        { 45419.0 - 300 * ms, "2024-May-06 23:59:59.700000" },
        // Closer than half a millisecond: the next midnight, date and time together.
        { 45419.0 - 0.4 * ms, "2024-May-07 00:00:00" },
        // Before 1899-12-30 the fraction is the time of day: -1.25 is 29 December 06:00.
        { -1.25, "1899-Dec-29 06:00:00" },
    };
    // Each raw value is wrapped in a COleDateTime so that ToPtime takes the OLE path.
    for (const auto& c : cases)
        EXPECT_EQ(pt::to_simple_string(ToPtime(COleDateTime(c.value))), c.expected) << c.value;

    // Both non-valid statuses, invalid and null, must throw rather than convert whatever value the
    // date holds.
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_THROW(ToPtime(bad), std::out_of_range);
    bad.SetStatus(COleDateTime::null);
    EXPECT_THROW(ToPtime(bad), std::out_of_range);
    // The try form checks the message as well as the type; reaching ADD_FAILURE means no exception
    // was thrown.
    try {
        ToPtime(COleDateTime(1399, 12, 31, 0, 0, 0));
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Year is out of valid range: 1400..9999");
    }
}

TEST(TimeZoneConversionTest, PtimeToOleDate)
{
    const ptime noon(date(2024, 3, 1), pt::hours(12) + pt::minutes(34) + pt::seconds(56) + pt::milliseconds(789));
    const COleDateTime dt = ToOleDateTime(noon);
    ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
    // The fraction of the day must equal 45,296 seconds over 86,400 plus 789 over 86,400,000. A
    // tolerance of 1e-10 of a day is about 8.6 microseconds, well inside one millisecond.
    EXPECT_NEAR(dt.m_dt - std::floor(dt.m_dt), (12 * 3600 + 34 * 60 + 56) / 86400.0 + 789 / 86400000.0, 1e-10);
    EXPECT_EQ(dt.Format(u"%Y-%m-%d %H:%M:%S"), CString(u"2024-03-01 12:34:56"));

    // Microseconds round to the millisecond, carrying into the next day.
    const ptime late(date(2024, 3, 1), pt::hours(23) + pt::minutes(59) + pt::seconds(59) + pt::microseconds(999600));
    // 23:59:59 plus 999,600 µs is 999.6 ms, which rounds up to 1000 ms and so lands on 00:00:00 of
    // 2 March.
    EXPECT_EQ(ToOleDateTime(late), COleDateTime(2024, 3, 2, 0, 0, 0));
    // 1,400 µs is 1.4 ms, which rounds down to 1 ms.
    const ptime early(date(2024, 3, 1), pt::microseconds(1400));
    SYSTEMTIME st;
    // GetAsSystemTime is used to read back the millisecond field of the OLE value.
    ASSERT_TRUE(ToOleDateTime(early).GetAsSystemTime(st));
    EXPECT_EQ(st.wMilliseconds, 1);

    // Before 1899-12-30 the value follows the date's own rule.
    EXPECT_DOUBLE_EQ(ToOleDateTime(ptime(date(1899, 12, 29), pt::hours(18))).m_dt, -1.75);

    // Round trips through the date keep the millisecond.
    for (const ptime& t : { noon, ptime(date(1400, 1, 1)), ptime(date(9999, 12, 31), pt::hours(23)) })
        EXPECT_EQ(ToPtime(ToOleDateTime(t)), t) << pt::to_simple_string(t);

    // The last millisecond of 9999 rounds beyond what the date holds.
    const ptime last(date(9999, 12, 31), pt::hours(24) - pt::microseconds(1));
    // 23:59:59.999999 on 31 December 9999 rounds to midnight of a year 10000. The result is a date
    // with invalid status, not an exception.
    EXPECT_EQ(ToOleDateTime(last).GetStatus(), COleDateTime::invalid);
}

// not_a_date_time and both infinities are tried in turn against ToOleDateTime, ToSystemTime and
// FormatDateTime.
TEST(TimeZoneConversionTest, SpecialTimesAreInvalidNeverAnException)
{
    for (const ptime& t : { ptime(boost::date_time::not_a_date_time), ptime(boost::date_time::pos_infin),
             ptime(boost::date_time::neg_infin) }) {
        EXPECT_EQ(ToOleDateTime(t).GetStatus(), COleDateTime::invalid);
        // Prefilled so that the test can show a failed ToSystemTime leaves its output untouched.
        SYSTEMTIME st = MakeSystemTime(2000, 1, 2);
        EXPECT_FALSE(ToSystemTime(t, st));
        EXPECT_EQ(st.wYear, 2000);
        EXPECT_EQ(FormatDateTime(t), CString(u"Invalid DateTime"));
    }
}

TEST(TimeZoneConversionTest, PtimeToSystemTime)
{
    // wDayOfWeek is set by hand to a value the conversion would not produce for this date, to
    // prove the conversion does not write that field.
    SYSTEMTIME st = MakeSystemTime(1, 1, 1);
    st.wDayOfWeek = 5;
    // 250,400 µs rounds to 250 ms; the 0.4 ms remainder is dropped.
    ASSERT_TRUE(ToSystemTime(
        ptime(date(2024, 5, 6), pt::hours(7) + pt::minutes(8) + pt::seconds(9) + pt::microseconds(250400)), st));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 5);
    EXPECT_EQ(st.wDay, 6);
    EXPECT_EQ(st.wHour, 7);
    EXPECT_EQ(st.wMinute, 8);
    EXPECT_EQ(st.wSecond, 9);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_EQ(st.wDayOfWeek, 5); // left as it was

    // 300 µs before midnight of 31 December rounds up, and the carry runs through day, month and
    // year into 2025-01-01.
    ASSERT_TRUE(ToSystemTime(ptime(date(2024, 12, 31), pt::hours(24) - pt::microseconds(300)), st));
    EXPECT_EQ(st.wYear, 2025);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wMilliseconds, 0);
}

// Sets LC_ALL to C before each test and restores it afterwards: the earlier value if there was
// one, otherwise the variable is removed.
class FormatDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv, because setenv may overwrite or free
        // the storage that getenv returned.
        const char* old = std::getenv("LC_ALL");
        m_hadLcAll = old != nullptr;
        if (old)
            m_oldLcAll = old;
        setenv("LC_ALL", "C", 1);
    }
    void TearDown() override
    {
        if (m_hadLcAll)
            setenv("LC_ALL", m_oldLcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Tells TearDown whether to restore m_oldLcAll or to unset the variable.
    bool m_hadLcAll = false;
    std::string m_oldLcAll;
};

TEST_F(FormatDateTimeTest, UserFormatsWithTheFullYear)
{
    EXPECT_EQ(FormatDateTime(ptime(date(2024, 3, 5), pt::hours(14) + pt::minutes(7) + pt::seconds(9))),
        CString(u"03/05/2024 14:07:09"));
    // At midnight only the date is printed, with no time part.
    EXPECT_EQ(FormatDateTime(ptime(date(1600, 3, 5))), CString(u"03/05/1600"));
    // 1899-12-30 is day zero of the OLE date, and a time on that day prints only the time.
    EXPECT_EQ(FormatDateTime(ptime(date(1899, 12, 30), pt::hours(6))), CString(u"06:00:00"));
}

} // namespace

/*
 * Checks conversion of date-times between UTC and local time, with the offset taken from the
 * instant converted or, when the flag is true, the offset in force now. The fixture sets a central
 * European zone for each test. Other tests cover null, invalid and overflowing values, taking the
 * date part of a value, and storing and returning time sync data.
 */
#include "store/TimeTools.h"

#include "platform/sys/LocalTime.h"
#include "platform/sys/ScopedTimeZone.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Central European time: UTC+1, and UTC+2 from the last Sunday of March to the last of October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// m_zone is created in SetUp and released in TearDown, so each test gets the zone for its own run
// only.
class CTimeToolsTest : public ::testing::Test {
protected:
    void SetUp() override { m_zone = std::make_unique<CScopedTimeZone>(kCentralEurope); }
    void TearDown() override { m_zone.reset(); }

private:
    std::unique_ptr<CScopedTimeZone> m_zone;
};

struct ZoneCase {
    COleDateTime utc;
    COleDateTime local;
};

TEST_F(CTimeToolsTest, UtcAndLocalFollowTheRulesOfTheInstant)
{
    // The cases cover winter at +1, summer at +2 and a change of year. The spring switch: 00:59
    // UTC is 01:59 local at +1, and one minute later 01:00 UTC is 03:00 at +2. Each case is also
    // converted back. The 1890 June case expects +1, so summer time is not applied to that year.
    const ZoneCase cases[] = {
        { COleDateTime(2024, 1, 15, 6, 30, 0), COleDateTime(2024, 1, 15, 7, 30, 0) },
        { COleDateTime(2024, 7, 15, 6, 30, 0), COleDateTime(2024, 7, 15, 8, 30, 0) },
        { COleDateTime(2024, 12, 31, 23, 30, 0), COleDateTime(2025, 1, 1, 0, 30, 0) },
        // Daylight saving begins at 01:00 UTC on 31 March 2024.
        { COleDateTime(2024, 3, 31, 0, 59, 0), COleDateTime(2024, 3, 31, 1, 59, 0) },
        { COleDateTime(2024, 3, 31, 1, 0, 0), COleDateTime(2024, 3, 31, 3, 0, 0) },
        { COleDateTime(1890, 6, 1, 12, 0, 0), COleDateTime(1890, 6, 1, 13, 0, 0) },
    };
    for (const auto& c : cases) {
        const COleDateTime local = CTimeTools::DateTimeUTCToLocal(c.utc, false);
        EXPECT_EQ(local.Format(u"%Y-%m-%d %H:%M:%S"), c.local.Format(u"%Y-%m-%d %H:%M:%S"))
            << c.utc.Format(u"%Y-%m-%d %H:%M");
        const COleDateTime utc = CTimeTools::DateTimeLocalToUTC(c.local, false);
        EXPECT_EQ(utc.Format(u"%Y-%m-%d %H:%M:%S"), c.utc.Format(u"%Y-%m-%d %H:%M:%S"))
            << c.local.Format(u"%Y-%m-%d %H:%M");
    }
}

TEST_F(CTimeToolsTest, MillisecondsSurviveTheConversion)
{
    SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 5;
    st.wDay = 1;
    st.wHour = 10;
    st.wSecond = 5;
    st.wMilliseconds = 250;
    SYSTEMTIME back;
    // Hour 10 UTC in May falls in summer time at +2, so it comes back as hour 12. The 5 seconds
    // and 250 milliseconds must survive unrounded.
    ASSERT_TRUE(CTimeTools::DateTimeUTCToLocal(COleDateTime(st), false).GetAsSystemTime(back));
    EXPECT_EQ(back.wHour, 12);
    EXPECT_EQ(back.wSecond, 5);
    EXPECT_EQ(back.wMilliseconds, 250);
}

TEST_F(CTimeToolsTest, CurrentOffsetFlagUsesTodaysOffset)
{
    // With the flag set, today's offset is used instead of the one at the given date. At a fixed
    // +2, 06:30 becomes 08:30 one way and 04:30 the other.
    SetProcessTimeZone("XYZ-2"); // a fixed zone, so today's offset is known
    const COleDateTime utc(2024, 1, 15, 6, 30, 0);
    EXPECT_EQ(CTimeTools::DateTimeUTCToLocal(utc, true).Format(u"%H:%M"), CString(u"08:30"));
    EXPECT_EQ(CTimeTools::DateTimeLocalToUTC(utc, true).Format(u"%H:%M"), CString(u"04:30"));
}

TEST_F(CTimeToolsTest, NullAndInvalidPassThroughAndOverflowIsInvalid)
{
    COleDateTime value;
    value.SetStatus(COleDateTime::null);
    EXPECT_EQ(CTimeTools::DateTimeUTCToLocal(value, false).GetStatus(), COleDateTime::null);
    value.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(CTimeTools::DateTimeLocalToUTC(value, false).GetStatus(), COleDateTime::invalid);
    // Adding the hour to 23:30 on the last day of 9999 passes the largest date, so the result must
    // be marked invalid.
    EXPECT_EQ(CTimeTools::DateTimeUTCToLocal(COleDateTime(9999, 12, 31, 23, 30, 0), false).GetStatus(),
        COleDateTime::invalid);
}

TEST(CTimeToolsDateTest, DatePartIsMidnightOfThatDay)
{
    EXPECT_EQ(CTimeTools::GetDatePart(COleDateTime(2024, 3, 5, 14, 7, 9)), COleDateTime(2024, 3, 5, 0, 0, 0));
    // Days before the 30 Dec 1899 base are negative, so 18:00 on 29 Dec 1899 must give the date
    // part -1.0 for that day.
    EXPECT_EQ(CTimeTools::GetDatePart(COleDateTime(1899, 12, 29, 18, 0, 0)).m_dt, -1.0);
    // 23:59:59.9996 reads as the next midnight, and so is its date part.
    EXPECT_EQ(CTimeTools::GetDatePart(COleDateTime(36526.0 - 0.4 / 86400000.0)), COleDateTime(2000, 1, 1, 0, 0, 0));
    COleDateTime value;
    value.SetStatus(COleDateTime::null);
    EXPECT_EQ(CTimeTools::GetDatePart(value).GetStatus(), COleDateTime::null);
}

TEST(CTimeToolsSyncTest, ServerDataIsHandedBackUnchanged)
{
    // What an earlier test (or this one, repeated) took over is forgotten.
    CTimeTools::ClearSyncData();
    const CString local = CTimeTools::GetSyncData();
    // The locally made data is 16 characters long and contains no blank.
    EXPECT_EQ(local.GetLength(), 16) << local;
    EXPECT_EQ(local.Find(u' '), -1);

    const CString received = u"srv:1718000000;drift=+12;ref=ntp\\x20a";
    // Data from the server is kept verbatim, including its backslash sequence.
    EXPECT_TRUE(CTimeTools::SetSyncData(received));
    EXPECT_EQ(CTimeTools::GetSyncData(), received);

    // Texts that could not go back out as one parameter are refused; the data stays.
    for (const char16_t* bad : { u"", u"two parts", u"line\r", u"tab\there" })
        EXPECT_FALSE(CTimeTools::SetSyncData(bad)) << CString(bad);
    EXPECT_EQ(CTimeTools::GetSyncData(), received);
}

} // namespace

/*
 * Tests the process-wide time zone registry. The registry reads a Boost-style zone CSV, numbers
 * its zones from one in file order and maps Windows zone names with territories onto those ids.
 * Every fixture test reloads both fixture files in SetUp, because several tests replace the global
 * tables with files of their own. The tests cover name and id look-ups, the territory fallback,
 * cached zone objects, reloads that replace all tables, and failed loads that keep them. They also
 * cover look-ups from other threads during reloads, and the zone database shipped with Boost when
 * it is installed.
 */
#include "utils/TimeZoneRegistry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <boost/date_time/local_time/local_time.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// TEST_FIXTURE_DIR comes from the build and names the folder holding zones.csv and
// windowszones.txt.
const std::string kFixtures = TEST_FIXTURE_DIR;
const std::string kZones = kFixtures + "/zones.csv";
const std::string kMapping = kFixtures + "/windowszones.txt";
// The eleven-column header row of the zone CSV. Tests that write their own database append data
// rows in the same column order after it.
const char* const kHeader = "\"ID\",\"STD ABBR\",\"STD NAME\",\"DST ABBR\",\"DST NAME\",\"GMT offset\","
                            "\"DST adjustment\",\"DST Start Date rule\",\"Start time\",\"DST End date rule\","
                            "\"End time\"\n";

class TimeZoneRegistryTest : public ::testing::Test {
protected:
    // The database loads first because the mapping is resolved against the ids of the zones loaded
    // at that time. A failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(LoadTimeZoneDatabase(kZones));
        ASSERT_TRUE(LoadWindowsZoneMapping(kMapping));
    }
};

TEST_F(TimeZoneRegistryTest, IdsRunFromOneInFileOrderAndNamesMatchInAnyCase)
{
    struct Case {
        const char* name;
        LONG id;
    };
    // Names match in any letter case. An unknown name and an empty name both give -1, never zero.
    const Case cases[] = {
        { "Africa/Abidjan", 1 },
        { "africa/abidjan", 1 },
        { "AFRICA/ABIDJAN", 1 },
        { "America/New_York", 3 },
        { "asia/kolkata", 4 },
        // The fixture names Paris twice, in two spellings: the later id wins the look-up.
        { "Europe/Paris", 5 },
        { "Europe/London", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTimeZoneId(c.name), c.id) << c.name;

    // Ids outside 1..5, here 6 and -1, give an empty name rather than failing.
    EXPECT_EQ(GetTimeZoneName(1), "Africa/Abidjan");
    EXPECT_EQ(GetTimeZoneName(2), "Europe/Paris"); // unquoted in the file, taken whole
    EXPECT_EQ(GetTimeZoneName(5), "europe/paris");
    EXPECT_EQ(GetTimeZoneName(6), "");
    EXPECT_EQ(GetTimeZoneName(-1), "");

    // Zero is never a valid id, since numbering starts at one.
    EXPECT_FALSE(IsValidTimeZoneId(0));
    EXPECT_FALSE(IsValidTimeZoneId(-1));
    EXPECT_TRUE(IsValidTimeZoneId(1));
    EXPECT_TRUE(IsValidTimeZoneId(5));
    EXPECT_FALSE(IsValidTimeZoneId(6));

    // The list holds one pair per id, ordered by id: begin is id 1 and rbegin is id 5.
    const auto list = GetTimeZoneList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.begin()->first, 1);
    EXPECT_EQ(list.rbegin()->second, "europe/paris");
}

TEST_F(TimeZoneRegistryTest, WindowsNamesFallBackToTerritory001)
{
    struct Case {
        const char* windowsName;
        const char* territory;
        LONG id;
    };
    // When no line exists for the territory, the look-up tries the "001" line for the same Windows
    // name. A zone named by the mapping but missing from the database gives -1.
    const Case cases[] = {
        { "W. Europe Standard Time", "FR", 5 },
        { "W. Europe Standard Time", "DE", 5 }, // no DE line: territory 001
        { "Greenwich Standard Time", "001", 1 },
        { "Greenwich Standard Time", "CI", 4 }, // the later line for CI replaced the earlier
        { "India Standard Time", "IN", 4 }, // its IN lines have two and four fields: 001
        { "Eastern Standard Time", "US", 3 },
        { "Eastern Standard Time", "CA", -1 }, // neither CA nor 001
        { "Mystery Standard Time", "001", -1 }, // a zone the database lacks
        { "Unknown Standard Time", "001", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindTimeZoneId(c.windowsName, c.territory), c.id) << c.windowsName << " " << c.territory;
}

TEST_F(TimeZoneRegistryTest, ZonesComeFromTheDatabaseAndAreCached)
{
    // GetTimeZone builds a boost time zone from the database row of id 2, with its abbreviation,
    // base offset and daylight rule.
    const boost::local_time::time_zone_ptr paris = GetTimeZone(2);
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->std_zone_abbrev(), "CET");
    EXPECT_EQ(paris->base_utc_offset(), boost::posix_time::hours(1));
    EXPECT_TRUE(paris->has_dst());
    // A second call returns the same pointer, which shows the zone is cached rather than rebuilt.
    EXPECT_EQ(GetTimeZone(2), paris);
    const auto kolkata = GetTimeZone(GetTimeZoneId("Asia/Kolkata"));
    ASSERT_TRUE(kolkata);
    // Offsets that are not whole hours survive: 5 h 30 min for Kolkata.
    EXPECT_EQ(kolkata->base_utc_offset(), boost::posix_time::hours(5) + boost::posix_time::minutes(30));
    // Id 0 and an id past the end give a null pointer rather than throwing.
    EXPECT_FALSE(GetTimeZone(0));
    EXPECT_FALSE(GetTimeZone(99));
}

TEST_F(TimeZoneRegistryTest, AZoneNamedOnlyByTheTextParseStaysEmpty)
{
    // The database's parser reads escaped quotes, the first-field reader stops at the first
    // quote: the id gets a name the database does not hold, and keeps its empty zone.
    testsupport::TempDir dir;
    const std::string file = dir.File("odd.csv");
    // One row whose ID field holds an escaped quote between "Odd" and "Zone"; all other fields
    // describe a plain GMT zone.
    testsupport::WriteFileBytes(file,
        std::string(kHeader)
            + "\"Odd\"\"Zone\",\"GMT\",\"GMT\",\"\",\"\",\"+00:00:00\",\"+00:00:00\",\"\",\"\",\"\",\"+00:00:00\"\n");
    ASSERT_TRUE(LoadTimeZoneDatabase(file));
    EXPECT_EQ(GetTimeZoneName(1), "Odd");
    // Asked twice, so that the second answer, whether cached or built again, is still empty.
    EXPECT_FALSE(GetTimeZone(1));
    EXPECT_FALSE(GetTimeZone(1));
}

TEST_F(TimeZoneRegistryTest, ASecondLoadReplacesEveryTable)
{
    const auto oldParis = GetTimeZone(2);
    testsupport::TempDir dir;
    const std::string file = dir.File("other.csv");
    testsupport::WriteFileBytes(file,
        std::string(kHeader)
            + "\"Asia/"
              "Kolkata\",\"IST\",\"IST\",\"\",\"\",\"+05:30:00\",\"+00:00:00\",\"\",\"\",\"\",\"+00:00:00\"\r\n");
    ASSERT_TRUE(LoadTimeZoneDatabase(file));
    // Only the new file's zone remains, and it now has id 1.
    EXPECT_EQ(GetTimeZoneList().size(), 1u);
    EXPECT_EQ(GetTimeZoneId("Asia/Kolkata"), 1);
    EXPECT_EQ(GetTimeZoneId("Africa/Abidjan"), -1);
    EXPECT_EQ(GetTimeZoneName(2), "");
    EXPECT_FALSE(GetTimeZone(2)); // no stale cache entry
    ASSERT_TRUE(GetTimeZone(1));
    EXPECT_EQ(GetTimeZone(1)->std_zone_abbrev(), "IST");
    // The mapping's ids belonged to the old numbering.
    EXPECT_EQ(FindTimeZoneId("Greenwich Standard Time", "001"), -1);
    // A pointer handed out earlier stays usable.
    ASSERT_TRUE(oldParis);
    EXPECT_EQ(oldParis->std_zone_abbrev(), "CET");
}

TEST_F(TimeZoneRegistryTest, FailedLoadsKeepTheTables)
{
    testsupport::TempDir dir;
    const std::string bad = dir.File("bad.csv");
    // A data row with two of the eleven fields makes the whole load fail.
    testsupport::WriteFileBytes(bad, std::string(kHeader) + "\"Too/Few\",\"GMT\"\n");
    EXPECT_FALSE(LoadTimeZoneDatabase(bad));
    EXPECT_FALSE(LoadTimeZoneDatabase(dir.File("missing.csv")));
    EXPECT_FALSE(LoadWindowsZoneMapping(dir.File("missing.txt")));
    // After three failed loads, the ids, the list and the mapping all still answer from the
    // fixture files that SetUp loaded.
    EXPECT_EQ(GetTimeZoneId("Africa/Abidjan"), 1);
    EXPECT_EQ(GetTimeZoneList().size(), 5u);
    EXPECT_EQ(FindTimeZoneId("Eastern Standard Time", "US"), 3);
}

TEST_F(TimeZoneRegistryTest, MappingLinesWithCrLfAndAMappingBeforeTheDatabase)
{
    testsupport::TempDir dir;
    const std::string crlf = dir.File("crlf.txt");
    // The mapping file has CRLF endings, a blank line and a two-field line; the load still
    // succeeds and reads the full line.
    testsupport::WriteFileBytes(crlf, "Eastern Standard Time\tUS\tAmerica/New_York\r\n\r\nX\tY\r\n");
    ASSERT_TRUE(LoadWindowsZoneMapping(crlf));
    EXPECT_EQ(FindTimeZoneId("Eastern Standard Time", "US"), 3);
    EXPECT_EQ(FindTimeZoneId("W. Europe Standard Time", "FR"), -1); // the old mapping was replaced

    // A database of only the header is a valid, empty database.
    const std::string empty = dir.File("empty.csv");
    testsupport::WriteFileBytes(empty, kHeader);
    ASSERT_TRUE(LoadTimeZoneDatabase(empty));
    // The mapping reloaded over the empty database resolves no name, not even through territory
    // 001.
    ASSERT_TRUE(LoadWindowsZoneMapping(kMapping));
    for (const char* name : { "W. Europe Standard Time", "Greenwich Standard Time", "Eastern Standard Time" })
        EXPECT_EQ(FindTimeZoneId(name, "001"), -1) << name;
}

TEST_F(TimeZoneRegistryTest, LookUpsFromOtherThreadsDuringReloads)
{
    // done stops the readers once the reloads end. wrong counts inconsistent answers from all
    // readers without a lock.
    std::atomic<bool> done { false };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        // Each reader repeats a full chain of look-ups (name to id, id to zone, id to name) for as
        // long as the reloads run.
        readers.emplace_back([&] {
            while (!done) {
                const LONG id = GetTimeZoneId("America/New_York");
                const auto zone = GetTimeZone(id);
                // Between two loads of the same file the answers never change.
                if (id != 3 || !zone || zone->std_zone_abbrev() != "EST" || GetTimeZoneName(id) != "America/New_York")
                    ++wrong;
            }
        });
    }
    // Twenty reloads of the same file, racing with the readers.
    for (int round = 0; round < 20; ++round)
        EXPECT_TRUE(LoadTimeZoneDatabase(kZones));
    // Set only after the last reload, then every reader is joined before the count is checked.
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The zone database Debian ships with boost, gzip-compressed in the package's documentation.
TEST(TimeZoneRegistrySmokeTest, LoadsTheDatabaseShippedWithBoost)
{
    // A fixed install path; the test is skipped rather than failed where the file is absent.
    const char* const shipped = "/usr/share/doc/libboost-date-time1.74-dev/data/date_time_zonespec.csv.gz";
    if (!testsupport::FileExists(shipped))
        GTEST_SKIP() << shipped << " is not installed";
    // The file is gzip-compressed, so it is unpacked with zlib into memory in reads of up to 64
    // KiB. gzread returns zero at the end, or a negative value on error, either of which ends the
    // loop.
    gzFile in = gzopen(shipped, "rb");
    ASSERT_NE(in, nullptr);
    std::string csv;
    char buffer[65536];
    int got;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
        csv.append(buffer, static_cast<size_t>(got));
    gzclose(in);
    testsupport::TempDir dir;
    const std::string file = dir.File("date_time_zonespec.csv");
    // The unpacked CSV is written to a temporary file because LoadTimeZoneDatabase reads from a
    // path.
    testsupport::WriteFileBytes(file, csv);

    ASSERT_TRUE(LoadTimeZoneDatabase(file));
    // The full database holds more than 400 zones, against five in the fixture.
    EXPECT_GT(GetTimeZoneList().size(), 400u);
    EXPECT_EQ(GetTimeZoneName(1), "Africa/Abidjan");
    EXPECT_EQ(GetTimeZoneId("africa/abidjan"), 1);
    const auto newYork = GetTimeZone(GetTimeZoneId("America/New_York"));
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->dst_zone_abbrev(), "EDT");
    // Summer time of 2024 in New York began on 10 March at 02:00 local, 07:00 UTC.
    EXPECT_EQ(newYork->dst_local_start_time(2024),
        boost::posix_time::ptime(boost::gregorian::date(2024, 3, 10), boost::posix_time::hours(2)));
    // Every listed name must look up to its own id, so no two listed names collide in any letter
    // case. Every id must also build a zone.
    for (const auto& [id, name] : GetTimeZoneList()) {
        EXPECT_EQ(GetTimeZoneId(name), id) << name;
        EXPECT_TRUE(GetTimeZone(id)) << name;
    }
}

} // namespace

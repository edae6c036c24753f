#include "store/LocObject.h"
#include "tests/app/OverviewFixture.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace {

using Keys = std::vector<std::string>;

class OverviewFirstFillTest : public OverviewTest { };

// Every type but the location sorts by its key text: digit runs by value, case ignored; records
// deleted during the run, and after a restart, have no row.
TEST_P(OverviewFirstFillTest, TextKeysComeInNaturalOrderWithoutDeletedRecords)
{
    const char16_t* stored[] = { u"a10", u"B2", u"A2", u"gone", u"b02x", u"a1", u"b10" };
    const Keys expected = { "a1", "A2", "a10", "B2", "b02x", "b10" };
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        const auto nKind = static_cast<OverviewKind>(kind);
        if (nKind == OVERVIEW_LOC)
            continue;
        SCOPED_TRACE(kind);
        // The Tav cache already holds what the fixture loaded: nothing.
        for (const char16_t* key : stored) {
            const LONG nID = StoreRecord(nKind, key);
            if (CString(key) == u"gone")
                StoreDeletion(nKind, nID);
        }
        EXPECT_EQ(FirstFillKeys(nKind), expected);
    }
    ReloadCaches();
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        if (kind != OVERVIEW_LOC) {
            EXPECT_EQ(FirstFillKeys(static_cast<OverviewKind>(kind)), expected) << "after the restart, " << kind;
        }
    }
}

TEST_P(OverviewFirstFillTest, LocationsComeByIdAndTheIdColumnSortsByNumber)
{
    std::vector<LONG> ids;
    for (int n = 0; n < 12; ++n)
        ids.push_back(
            StoreRecord(OVERVIEW_LOC, CString::FromUtf8("Desk " + std::string(1, static_cast<char>('z' - n)))));
    StoreDeletion(OVERVIEW_LOC, ids[4]);
    ids.erase(ids.begin() + 4);
    const COverviewType& type = GetOverviewType(OVERVIEW_LOC);
    EXPECT_EQ(type.GetFirstFill(), ids);
    ReloadCaches();
    EXPECT_EQ(type.GetFirstFill(), ids);

    for (const COverviewColumn& column : type.m_columns)
        EXPECT_EQ(column.bSortByID, column.nColumnID == 1) << column.nColumnID;
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        if (kind == OVERVIEW_LOC)
            continue;
        for (const COverviewColumn& column : GetOverviewType(static_cast<OverviewKind>(kind)).m_columns)
            EXPECT_FALSE(column.bSortByID) << kind << "/" << column.nColumnID;
    }
}

TEST_P(OverviewFirstFillTest, AnEmptyCacheGivesNoRows)
{
    ClearCaches();
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind)
        EXPECT_TRUE(GetOverviewType(static_cast<OverviewKind>(kind)).GetFirstFill().empty()) << kind;
}

INSTANTIATE_DATABASE_TEST(OverviewFirstFillTest);

} // namespace

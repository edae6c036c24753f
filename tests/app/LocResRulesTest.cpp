// The location restriction page's rules without a window: which destinations are valid, the
// name and row checks of Apply in their order, and the destinations written back from the grid,
// down to the database.
#include "app/LocResRules.h"
#include "store/LocResObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <memory>

TEST(LocResRulesTest, WhichDestinationsAreValid)
{
    struct Case {
        const char16_t* text;
        bool valid;
    };
    const Case cases[] = {
        { u"0044", true },
        { u"0900*", true },
        { u"*", true },
        { u"7", true },
        { u"", false },
        { u"09*1", false },
        { u"12a", false },
        { u"09a1", false },
        { u"1**", false },
        { u" 12", false },
        { u"12 ", false },
        { u"+44", false },
        { u"\x0663", false }, // a digit of another script
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLocResRules::IsValidDestination(c.text), c.valid) << CString(c.text).ToUtf8();
        // The end of an edit refuses only a non-empty invalid destination, in column 0.
        EXPECT_EQ(CLocResRules::RefusesCellText(0, c.text), !c.valid && *c.text) << CString(c.text).ToUtf8();
        EXPECT_FALSE(CLocResRules::RefusesCellText(1, c.text));
    }
}

TEST(LocResRulesTest, TheRowsFirstFaultGivesTheMessage)
{
    struct Case {
        const char* name;
        std::vector<LocResGridRow> rows;
        UINT message;
    };
    const Case cases[] = {
        { "no rows", {}, 0 },
        { "valid rows", { { 0, u"0044", u"UK" }, { -2, u"0900*", u"" } }, 0 },
        { "a description without destination", { { 0, u"0044", u"" }, { -2, u"", u"premium" } },
            IDS_ENTER_DESTINATION },
        { "a destination cleared to empty", { { 0, u"", u"" } }, IDS_ENTER_DESTINATION },
        { "an invalid destination", { { 0, u"09a1", u"" } }, IDS_WRONG_DESTINATION },
        { "the first fault counts", { { 0, u"09a1", u"" }, { 1, u"", u"x" } }, IDS_WRONG_DESTINATION },
        { "the first fault counts, the other way", { { 0, u"", u"x" }, { 1, u"09a1", u"" } }, IDS_ENTER_DESTINATION },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLocResRules::CheckRows(c.rows), c.message) << c.name;
}

TEST(LocResRulesTest, RebuildKeepsIndexesRevivesRowsAndLeavesDeletedRowsDeleted)
{
    CLocResObject res;
    for (const char16_t* text : { u"01", u"02", u"03", u"04" }) {
        auto* d = new CForbiddenDestination;
        d->m_strDestination = text;
        res.AddForbiddenDestination(d);
    }
    // Destination 3 was deleted before the page opened: it has no row.
    res.GetForbiddenDestination(3)->m_bDestinationDeleted = true;
    // The user deleted row 1, changed row 0's description, and typed a new row.
    const std::vector<LocResGridRow> rows = {
        { 0, u"01", u"changed" },
        { 2, u"03", u"" },
        { -2, u"0900*", u"premium" },
    };
    EXPECT_EQ(CLocResRules::RebuildDestinations(res, rows), (std::vector<LPARAM> { 0, 2, 4 }));
    ASSERT_EQ(res.GetForbiddenDestinationCount(), 5);
    struct Expect {
        const char16_t* destination;
        const char16_t* description;
        bool deleted;
    };
    const Expect expected[] = {
        { u"01", u"changed", false },
        { u"02", u"", true },
        { u"03", u"", false },
        { u"04", u"", true },
        { u"0900*", u"premium", false },
    };
    for (int i = 0; i < 5; ++i) {
        const CForbiddenDestination* d = res.GetForbiddenDestination(i);
        EXPECT_EQ(d->m_strDestination, CString(expected[i].destination)) << i;
        EXPECT_EQ(d->m_strDestinationDescription, CString(expected[i].description)) << i;
        EXPECT_EQ(d->m_bDestinationDeleted, expected[i].deleted) << i;
    }
    // A second rebuild with the indexes it gave appends nothing more.
    EXPECT_EQ(CLocResRules::RebuildDestinations(res, { { 0, u"01", u"" }, { 4, u"0900*", u"premium" } }),
        (std::vector<LPARAM> { 0, 4 }));
    EXPECT_EQ(res.GetForbiddenDestinationCount(), 5);
    EXPECT_TRUE(res.GetForbiddenDestination(2)->m_bDestinationDeleted);
}

namespace {

class LocResRulesDbTest : public apptest::AppTest { };

} // namespace

TEST_P(LocResRulesDbTest, NamesAndTheDestinationsTheDatabaseKeeps)
{
    CLocResObject local;
    local.m_strName = u"Local";
    for (const char16_t* text : { u"0044", u"0900*" }) {
        auto* d = new CForbiddenDestination;
        d->m_strDestination = text;
        local.AddForbiddenDestination(d);
    }
    ASSERT_TRUE(m_app.ApplyLocResObject(local));
    CLocResObject gone;
    gone.m_strName = u"Gone";
    ASSERT_TRUE(m_app.ApplyLocResObject(gone));
    CLocResObject::m_Map.GetAt(gone.m_nID)->m_bDeleted = true;

    struct NameCase {
        const char16_t* name;
        LONG nID;
        UINT message;
    };
    const NameCase names[] = {
        { u"", -1, IDS_ENTER_NAME },
        { u"Local", -1, IDS_LOC_RES_NAME_EXISTS },
        { u"local", -1, 0 }, // the case counts
        { u"Local", local.m_nID, 0 }, // the record keeps its own name
        { u"Gone", -1, 0 }, // a deleted restriction blocks nothing
    };
    for (const NameCase& c : names)
        EXPECT_EQ(CLocResRules::CheckName(c.name, c.nID), c.message) << CString(c.name).ToUtf8();

    // The grid without the row of 0044: Apply removes it from the database.
    CLocResObject copy(local);
    CLocResRules::RebuildDestinations(copy, { { 1, u"0900*", u"premium" } });
    ASSERT_TRUE(m_app.ApplyLocResObject(copy));
    const LONG removed = copy.GetForbiddenDestination(0)->m_nDestinationID;
    const LONG kept = copy.GetForbiddenDestination(1)->m_nDestinationID;
    EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[ID]", removed, u"[Deleted] = 1"), 1);
    EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[ID]", kept, u"[Deleted] = 0"), 1);
    EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[ID]", kept, u"[Description] = 'premium'"), 1);
}

INSTANTIATE_DATABASE_TEST(LocResRulesDbTest);

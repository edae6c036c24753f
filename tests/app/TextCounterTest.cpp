#include "app/TextCounter.h"
#include "app/FreeTextSearch.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCounterTest, CountsTheLastRunOfDigitsUpInItsTail)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected; // nullptr: cannot be counted up, stays as it is
    };
    const Case cases[] = {
        { u"100", u"101" },
        { u"9", u"10" },
        { u"0", u"1" },
        // Every occurrence of the old value in the tail is replaced, so a run of zeros becomes ones.
        { u"00", u"11" },
        { u"000-a", u"111-a" },
        { u"099", u"0100" },
        { u"007", u"008" },
        { u"5-10", u"5-11" },
        { u"12ab", u"13ab" },
        { u"9a9", u"9a10" },
        { u"+49 30 1234 ab", u"+49 30 1235 ab" },
        // Beyond 32 bits the run counts up as decimal text.
        { u"2147483647", u"2147483648" },
        { u"99999999999", u"100000000000" },
        { u"0099999999999x", u"00100000000000x" },
        { u"Desk", nullptr },
        { u"", nullptr },
    };
    for (const Case& c : cases) {
        CString text(c.text);
        const bool changed = CTextCounter::CountUp(text);
        EXPECT_EQ(changed, c.expected != nullptr) << CString(c.text);
        EXPECT_EQ(text, CString(c.expected ? c.expected : c.text)) << CString(c.text);
    }
}

TEST(FreeTextSearchTest, SkipsUsedTextsAndResumesWhereTheLastSearchEnded)
{
    CFreeTextSearch search;
    for (const char16_t* used : { u"100", u"101", u"103" })
        search.Add(used);
    EXPECT_EQ(search.FindFree(u"100"), CString(u"102"));
    // Not taken since: the same answer again.
    EXPECT_EQ(search.FindFree(u"100"), CString(u"102"));
    search.Add(u"102");
    EXPECT_EQ(search.FindFree(u"100"), CString(u"104"));
    search.Add(u"104");
    search.Add(u"105");
    EXPECT_EQ(search.FindFree(u"100"), CString(u"106"));
    // Another start text has its own search; a free start is still counted up once.
    EXPECT_EQ(search.FindFree(u"7"), CString(u"8"));
    EXPECT_FALSE(search.IsUsed(u"8"));
}

TEST(FreeTextSearchTest, ATextThatCannotBeCountedUpEndsTheSearchStillUsed)
{
    CFreeTextSearch search;
    search.Add(u"Desk");
    EXPECT_EQ(search.FindFree(u"Desk"), CString(u"Desk"));
    EXPECT_TRUE(search.IsUsed(u"Desk"));
    EXPECT_EQ(search.FindFree(u"Desk"), CString(u"Desk"));
}

} // namespace

/*
 * Checks FindUnits, which finds one sequence of UTF-16 units in another from a given offset and
 * gives npos on a miss. Hand-picked rows and an exhaustive sweep over needles, text lengths,
 * planted places and start offsets aim at the edges of a search that compares several units at
 * once. Results are compared both with the expected offsets and with std::u16string_view::find.
 */
#include "platform/base/UnitSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t npos = std::u16string_view::npos;

std::u16string X(size_t count)
{
    return std::u16string(count, u'x');
}

// One search row. "aaaa" with "aaa" from 2 leaves only two units, so the result is npos. An empty
// needle matches at from itself, even when from equals the size, but a from past the end gives
// npos.
struct SearchCase {
    const char* name;
    std::u16string text;
    std::u16string needle;
    size_t from;
    size_t expected;
};

// Each row is a place where a search that looks at several units at a time can go wrong.
const SearchCase kSearches[] = {
    { "AtTheVeryStart", u"old" + X(21), u"old", 0, 0 },
    { "AtTheVeryEndOfALongText", X(33) + u"old", u"old", 0, 33 },
    { "AtTheEndOfAShortText", u"xxold", u"old", 0, 2 },
    { "WholeText", u"old", u"old", 0, 0 },
    { "OverlappingCandidatesGiveTheFirst", u"aaaa", u"aaa", 0, 0 },
    { "OverlappingCandidatesFromOne", u"aaaa", u"aaa", 1, 1 },
    { "OverlappingCandidatesFromTwo", u"aaaa", u"aaa", 2, npos },
    { "LongRunOfCandidates", std::u16string(40, u'a') + u"b", u"aaab", 0, 37 },
    { "FirstAndLastAgreeMiddleDiffers", u"oxd oyd ozd old", u"old", 0, 12 },
    { "NeedleLongerThanText", u"ol", u"old", 0, npos },
    { "NeedleLongerThanWhatIsLeft", X(18) + u"ol", u"old", 10, npos },
    { "OneUnitAtTheStart", u"a" + X(23), u"a", 0, 0 },
    { "OneUnitAtTheEnd", X(23) + u"a", u"a", 0, 23 },
    { "OneUnitAfterFrom", u"a" + X(22) + u"a", u"a", 1, 23 },
    { "OneUnitMissing", X(50), u"a", 0, npos },
    { "EmptyNeedleAtFrom", u"abc", u"", 2, 2 },
    { "EmptyNeedleAtTheEnd", u"abc", u"", 3, 3 },
    { "FromBeyondTheText", u"abc", u"", 4, npos },
    { "EmptyText", u"", u"a", 0, npos },
    { "NonAscii", X(16) + u"café naïve", u"ï", 0, 23 },
    { "UnitsNotBytes", u"\u6F6C\u646C", u"ol", 0, npos }, // 0x6F 0x6C ... as bytes, not as units
    { "SurrogatePair", X(21) + u"\U0001F600x", u"\U0001F600", 0, 21 },
    { "LowSurrogateAlone", X(21) + u"\U0001F600x", u"\xDE00", 0, 22 },
    { "PairOfAnotherCharacterHasTheSameHighSurrogate", X(16) + u"\U0001F601\U0001F600", u"\U0001F600", 0, 18 },
    { "HighestUnit", std::u16string(20, u'\xFFFE') + u'\xFFFF', u"\xFFFF", 0, 20 },
};

class FindUnitsCases : public ::testing::TestWithParam<SearchCase> { };

TEST_P(FindUnitsCases, FindsTheFirstMatch)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(FindUnits(c.text, c.needle, c.from), c.expected);
    // The library's search agrees wherever it is defined alike.
    if (c.from <= c.text.size()) {
        EXPECT_EQ(std::u16string_view(c.text).find(c.needle, c.from), c.expected);
    }
}

// Each instantiated test is named after its row.
INSTANTIATE_TEST_SUITE_P(Rows, FindUnitsCases, ::testing::ValuesIn(kSearches),
    [](const auto& info) { return std::string(info.param.name); });

// Every length of text around the widths searched at once, a needle planted at every place,
// with near misses (first and last unit right, one inside wrong) before it.
TEST(FindUnits, AgreesWithTheLibrarySearchAtEveryPlaceAndLength)
{
    // Needle lengths range from one to seventeen units, plus a surrogate pair.
    const std::u16string needles[]
        = { u"a", u"ab", u"aba", u"abca", u"abcdefgh", u"abcdefghijklmnopq", std::u16string(u"\xD83D\xDE00") };
    for (const auto& needle : needles) {
        // For needles longer than two units, the second unit is changed so the first and last
        // still agree. Shorter needles are copied unchanged, so the first match may be one of
        // these earlier copies.
        std::u16string nearMiss = needle;
        if (nearMiss.size() > 2)
            nearMiss[1] = u'z';
        // Text lengths run from 0 to 80.
        for (size_t n = 0; n <= 80; ++n) {
            for (size_t at = 0; at + needle.size() <= n; ++at) {
                std::u16string text(n, u'.');
                // Copies are one '.' apart, and each ends at or before at, so none overlaps the
                // planted needle.
                for (size_t k = 0; k + nearMiss.size() <= at; k += nearMiss.size() + 1)
                    text.replace(k, nearMiss.size(), nearMiss);
                text.replace(at, needle.size(), needle);
                // Start offsets step by 3 and go up to n itself, where only an empty match could
                // be found.
                for (size_t from = 0; from <= n; from += 3)
                    ASSERT_EQ(FindUnits(text, needle, from), std::u16string_view(text).find(needle, from))
                        << "needle length " << needle.size() << ", text length " << n << ", at " << at << ", from "
                        << from;
            }
        }
    }
}

} // namespace

/*
 * Checks NaturalCompare against a table of text pairs, each with a case flag and the expected
 * sign. Every pair is also run swapped, so the comparison must be antisymmetric as well as give
 * the listed order.
 */
#include "controls/NaturalCompare.h"

#include <gtest/gtest.h>

namespace {

int Sign(int n)
{
    // Maps any int to -1, 0 or +1, because only the sign of NaturalCompare's result is promised:
    // 42 gives (1) - (0) = 1, and -7 gives 0 - 1 = -1.
    return (n > 0) - (n < 0);
}

struct Case {
    const char16_t* a;
    const char16_t* b;
    bool ignoreCase;
    int sign;
};

TEST(NaturalCompare, OrdersByNumberValueSpaceZerosAndCase)
{
    const Case cases[] = {
        { u"a2", u"a10", true, -1 }, { u"a10", u"a9", true, +1 }, { u"105", u"15", true, +1 },
        { u"a01", u"a1", true, 0 }, // leading zeros count only when the texts end there
        { u"x0", u"x", true, +1 }, { u"00", u"0", true, +1 }, { u"", u"0", true, -1 }, { u"", u"", true, 0 },
        { u"x 1", u"x1", true, 0 }, { u"abc", u"ABC", true, 0 }, { u"abc", u"ABC", false, +1 },
        { u"2a", u"10a", true, -1 }, { u"A2", u"a9", true, -1 }, { u"a9", u"a10", true, -1 },
        { u"item 007b", u"item 7a", true, +1 },
        { u"\x00e4x", u"\x00c4x", true, 0 }, // case folding beyond ASCII, locale-independent
        { u"a\x00a0"
          u"1",
            u"a1", true, 0 }, // no-break space counts as white space
        { u"a\x0663", u"a3", true, +1 }, // only '0'-'9' are digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(NaturalCompare(c.a, c.b, c.ignoreCase)), c.sign) << CString(c.a) << " vs " << CString(c.b);
        // The swapped pair must give the negated sign. For { a01, a1 } that is 0 both ways.
        EXPECT_EQ(Sign(NaturalCompare(c.b, c.a, c.ignoreCase)), -c.sign) << CString(c.b) << " vs " << CString(c.a);
    }
}

} // namespace

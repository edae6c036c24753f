// Texts compared with case ignored by the Unicode simple case folding, across the scripts the
// old lower-case table left out.
#include "platform/base/CaseFold.h"

#include <gtest/gtest.h>

namespace {

int Sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

TEST(CaseFoldTest, LettersOfEveryScriptMatchTheirOtherCaseAndOnlyThat)
{
    const struct {
        const char* name;
        const char16_t* a;
        const char16_t* b;
        int order;
    } cases[] = {
        { "ASCII", u"Sales", u"SALES", 0 },
        { "accented Greek capitals", u"Σοφία", u"ΣΟΦΊΑ", 0 },
        { "Greek final sigma", u"ΟΔΟΣ", u"οδος", 0 },
        { "Latin Extended-B", u"ǆƣȁ", u"ǄƢȀ", 0 },
        { "a title-case digraph", u"ǅ", u"ǆ", 0 },
        { "Latin Extended Additional", u"Ạỹ", u"ạỸ", 0 },
        { "Cyrillic", u"Ёлка", u"ёЛКА", 0 },
        { "Armenian", u"Աբ", u"աԲ", 0 },
        { "the Kelvin sign", u"\u212A", u"k", 0 },
        { "Deseret, beyond the basic plane", u"\U00010400", u"\U00010428", 0 },
        // Folding is letter by letter; Turkish dotted and dotless i keep their own letters.
        { "sharp s against ss", u"straße", u"STRASSE", 1 },
        { "dotless i", u"ı", u"I", 1 },
        { "dotted capital I", u"İ", u"i", 1 },
        { "different letters", u"abc", u"ABD", -1 },
        { "a shorter text first", u"ab", u"ABC", -1 },
        { "empty texts", u"", u"", 0 },
        { "a lone surrogate", u"\xD800", u"\xD800", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sign(CompareCaseFolded(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareCaseFolded(c.b, c.a)), -c.order);
    }
}

} // namespace

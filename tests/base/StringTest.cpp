/*
 * Exercises CString and CStringArray through table-driven cases. It covers Replace on short and
 * long lines, including find and replacement texts that point into the string being changed, and
 * Format with arguments of many types. It also covers slicing, searching, trimming, case mapping,
 * tokenizing, UTF-8 conversion, raw buffer access and array editing. Each table is run in a loop
 * that streams the row's line or name, so a failure names its row.
 */
#include "platform/base/Array.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

namespace {

// One Replace row: the line, the text to find, its replacement, the line expected afterwards and
// the count Replace must return.
struct ReplaceCase {
    const char16_t* line;
    const char16_t* find;
    const char16_t* with;
    const char16_t* expected;
    int count;
};

TEST(CStringTest, ReplaceIsLeftToRightAndNeverOverlaps)
{
    // The scan resumes after each match, so "aaa" with "aa" gives "ba". An empty find replaces
    // nothing and returns 0. Matching is case-sensitive. A replacement containing find is not
    // searched again, so "abab" becomes "abababab" with a count of 2.
    const ReplaceCase cases[] = {
        {u"aaa", u"aa", u"b", u"ba", 1},
        {u"aaaa", u"aa", u"b", u"bb", 2},
        {u"abc", u"", u"x", u"abc", 0},
        {u"abcabc", u"b", u"", u"acac", 2},
        {u"abab", u"ab", u"abab", u"abababab", 2},
        {u"Abc", u"a", u"x", u"Abc", 0},
        {u"", u"a", u"b", u"", 0},
    };
    for (const auto& c : cases) {
        CString s(c.line);
        EXPECT_EQ(s.Replace(c.find, c.with), c.count) << CString(c.line).ToUtf8();
        EXPECT_EQ(s, CString(c.expected)) << CString(c.line).ToUtf8();
    }
}

struct LongReplaceCase {
    const char* name;
    std::u16string line;
    std::u16string find;
    std::u16string with;
    std::u16string expected;
    int count;
};

// Lines long enough to be searched several units at a time, and replacements of the same length
// (made in place) beside longer and shorter ones.
TEST(CStringTest, ReplaceFindsEveryMatchOfLongLines)
{
    // Twenty 'x' units pad or separate the matches; no find text contains x except
    // FindLongerThanTheLine, whose find is this padding plus one more x.
    const std::u16string x(20, u'x');
    // SameLengthOverlappingCandidates matches "aaaa" only at 0, leaving "bbba". LowSurrogateAlone
    // matches single code units, so replacing the low half of a pair leaves its high half before
    // "?".
    const LongReplaceCase cases[] = {
        {"SameLengthAtStartAndEnd", u"old" + x + u"old", u"old", u"new", u"new" + x + u"new", 2},
        {"LongerAtStartAndEnd", u"old" + x + u"old", u"old", u"newer", u"newer" + x + u"newer", 2},
        {"ShorterAtStartAndEnd", u"old" + x + u"old", u"old", u"n", u"n" + x + u"n", 2},
        {"SameLengthOverlappingCandidates", x + u"aaaa", u"aaa", u"bbb", x + u"bbba", 1},
        {"SameLengthRunOfMatches", std::u16string(30, u'a'), u"aa", u"bc", [] {
             // Thirty 'a' units hold 15 non-overlapping "aa" matches, so the expected line is 15
             // copies of "bc".
             std::u16string r;
             for (int i = 0; i < 15; ++i)
                 r += u"bc";
             return r;
         }(), 15},
        {"SameLengthReplacementNotSearchedAgain", x + u"abab", u"ab", u"ba", x + u"baba", 2},
        {"FindLongerThanTheLine", x, x + u"x", u"y", x, 0},
        {"OneUnitEverywhere", u"a" + x + u"a" + x + u"a", u"a", u"b", u"b" + x + u"b" + x + u"b", 3},
        {"OneUnitToTwo", x + u"a", u"a", u"bb", x + u"bb", 1},
        {"NonAscii", x + u"naïve café", u"é", u"e", x + u"naïve cafe", 1},
        {"SurrogatePair", x + u"a\U0001F600b\U0001F600", u"\U0001F600", u"\u263A", x + u"a\u263Ab\u263A", 2},
        {"LowSurrogateAlone", x + u"\U0001F600", u"\xDE00", u"?", x + u"\xD83D?", 1},
        {"NothingFound", x + u"ol" + x + u"ld", u"old", u"new", x + u"ol" + x + u"ld", 0},
    };
    for (const auto& c : cases) {
        CString s(c.line);
        EXPECT_EQ(s.Replace(c.find.c_str(), c.with.c_str()), c.count) << c.name;
        EXPECT_EQ(s.Str(), c.expected) << c.name;
    }
}

// Texts taken from the string itself (in a string with NULs, pieces that end at a NUL) give
// what copies of them would give, though the string changes under them.
TEST(CStringTest, ReplaceWithTextsFromTheStringItself)
{
    // npos marks the side, find or with, whose text comes from the literal column rather than from
    // an offset.
    constexpr size_t literal = std::u16string::npos;
    struct {
        const char* name;
        std::u16string text;
        size_t find; // an offset into the string, or the literal
        size_t with;
        // nullptr in BothFromTheString because neither side reads it.
        const char16_t* literal;
    } cases[] = {
        {"FindFromTheString", std::u16string(u"ab\0abxab", 9), 0, literal, u"zz"},
        {"ReplacementFromTheString", std::u16string(u"bcd\0bc", 6), literal, 1, u"bc"},
        {"BothFromTheString", std::u16string(u"ab\0abxab\0xy", 11), 0, 9, nullptr},
    };
    for (const auto& c : cases) {
        // Copies are taken before anything changes, reading from the offset up to the first NUL;
        // offset 0 of "ab\0abxab" gives "ab", and offset 1 of "bcd\0bc" gives "cd".
        const std::u16string find(c.find == literal ? c.literal : c.text.c_str() + c.find);
        const std::u16string with(c.with == literal ? c.literal : c.text.c_str() + c.with);
        // Running Replace on a separate string with the copied texts yields the count and result
        // the in-place run must match.
        CString copy(c.text);
        const int expected = copy.Replace(find.c_str(), with.c_str());
        CString s(c.text);
        // These pointers point into s's own buffer, which Replace rewrites while it still reads
        // them.
        const char16_t* findText = c.find == literal ? find.c_str() : s.GetString() + c.find;
        const char16_t* withText = c.with == literal ? with.c_str() : s.GetString() + c.with;
        EXPECT_EQ(s.Replace(findText, withText), expected) << c.name;
        EXPECT_EQ(s.Str(), copy.Str()) << c.name;
    }
}

struct FormatCase {
    CString expected;
    CString actual;
};

TEST(CStringTest, FormatTakesArgumentsByTheirOwnType)
{
    LONG minus = -1;
    DWORD big = 4000000000u;
    CString name(u"DID");
    // Formats into a fresh CString so each row can build its actual text inline.
    auto f = [](const char16_t* fmt, auto... args) {
        CString s;
        s.Format(fmt, args...);
        return s;
    };
    // A LONG of -1 under %lx gives ffffffff. A DWORD above the int range prints under %lu. A
    // CString goes straight to %s. %hs takes a narrow string. "x=%d" with no argument prints
    // nothing for the conversion. %*d takes its width of 3 from the arguments.
    const FormatCase cases[] = {
        {u"RELDID 42\r", f(u"RELDID %ld\r", LONG(42))},
        {u"-1 ffffffff", f(u"%ld %lx", minus, minus)},
        {u"4000000000", f(u"%lu", big)},
        {u"Database error 'x' in CDBase::SaveDIDObject", f(u"Database error '%s' in %s", u"x", CString(u"CDBase::SaveDIDObject"))},
        {u"07:05", f(u"%2.2d:%2.2d", 7, 5)},
        {u"2026-01-02T03:04:05", f(u"%04u-%02u-%02uT%02u:%02u:%02u", 2026u, 1u, 2u, 3u, 4u, 5u)},
        {u"[  DID][DID  ][DI]", f(u"[%5s][%-5s][%.2s]", name, name, name)},
        {u"100%", f(u"%d%%", 100)},
        {u"narrow", f(u"%hs", "narrow")},
        {u"x=", f(u"x=%d")},
        {u"3.50", f(u"%.2f", 3.5)},
        {u"1234567890123", f(u"%I64d", 1234567890123ll)},
        {u"A", f(u"%c", u'A')},
        {u"[  7]", f(u"[%*d]", 3, 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.expected.ToUtf8();
}

TEST(CStringTest, SlicesClampTheirRanges)
{
    CString s(u"abcdef");
    EXPECT_EQ(s.Left(2), CString(u"ab"));
    // A count past the end is clamped to the whole string.
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(2), CString(u"ef"));
    EXPECT_EQ(s.Mid(4), CString(u"ef"));
    EXPECT_EQ(s.Mid(2, 2), CString(u"cd"));
    EXPECT_EQ(s.Mid(10), CString());
    // Mid(10) starts past the end and gives an empty string. Mid(-3, 2) clamps its start to 0,
    // giving "ab".
    EXPECT_EQ(s.Mid(-3, 2), CString(u"ab"));
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u"de"), 3);
    EXPECT_EQ(s.Find(u"x"), -1);
    // A search starting after the only 'a', or beyond the length, gives -1.
    EXPECT_EQ(s.Find(u'a', 1), -1);
    EXPECT_EQ(s.Find(u'a', 50), -1);
}

TEST(CStringTest, TrimCaseAndCompare)
{
    // Trim strips spaces, tabs, CR and LF from both ends.
    CString s(u" \t Hello \r\n");
    s.Trim();
    EXPECT_EQ(s, CString(u"Hello"));
    // ß stays as it is while the other letters are mapped; Cyrillic below is mapped too.
    EXPECT_EQ(CString(u"straße ÄÖÜ").MakeUpper(), CString(u"STRAßE ÄÖÜ"));
    EXPECT_EQ(CString(u"ПРИВЕТ").MakeLower(), CString(u"привет"));
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABC"), 0);
    EXPECT_LT(CString(u"abc").CompareNoCase(u"ABD"), 0);
    EXPECT_GT(CString(u"b").Compare(u"a"), 0);
}

TEST(CStringTest, TokenizeSkipsSeparatorRuns)
{
    CString s(u"  one two  three ");
    int pos = 0;
    std::vector<CString> parts;
    // pos becomes -1 once no token is left, and it is tested before t is stored, so the final
    // call's result is dropped. Separator runs and the leading and trailing spaces yield no empty
    // tokens, leaving three parts.
    for (CString t = s.Tokenize(u" ", pos); pos != -1; t = s.Tokenize(u" ", pos))
        parts.push_back(t);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2], CString(u"three"));
}

TEST(CStringTest, Utf8RoundTripAndInvalidBytes)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    CString s = CString::FromUtf8(text);
    EXPECT_EQ(s.GetLength(), 5); // a, e-acute, euro, a surrogate pair
    EXPECT_EQ(s.ToUtf8(), text);
    // A byte that starts no valid sequence, inside the text or at its end, becomes one U+FFFD unit
    // while its neighbours still convert.
    EXPECT_EQ(CString::FromUtf8("a\xFF" "b"), CString(u"a\xFFFD" "b"));
    EXPECT_EQ(CString::FromUtf8("\xC3"), CString(u"\xFFFD"));
}

TEST(CStringTest, BufferAccess)
{
    CString s;
    // ReleaseBuffer with no length takes the length from the NUL written at p[2], giving "hi".
    char16_t* p = s.GetBuffer(10);
    p[0] = u'h';
    p[1] = u'i';
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString(u"hi"));
}

TEST(CArrayTest, AddInsertRemove)
{
    CStringArray a;
    a.Add(u"b");
    a.InsertAt(0, u"a");
    a.Add(u"c");
    // After the adds and insert the array is a, b, c; removing index 1 leaves a, c.
    a.RemoveAt(1);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], CString(u"c"));
    // An index past the end throws rather than reading out of range.
    EXPECT_THROW(a.GetAt(5), std::out_of_range);
}

} // namespace

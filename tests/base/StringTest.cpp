#include "platform/base/Array.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase {
    const char16_t* line;
    const char16_t* find;
    const char16_t* with;
    const char16_t* expected;
    int count;
};

TEST(CStringTest, ReplaceIsLeftToRightAndNeverOverlaps)
{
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

struct FormatCase {
    CString expected;
    CString actual;
};

TEST(CStringTest, FormatTakesArgumentsByTheirOwnType)
{
    LONG minus = -1;
    DWORD big = 4000000000u;
    CString name(u"DID");
    auto f = [](const char16_t* fmt, auto... args) {
        CString s;
        s.Format(fmt, args...);
        return s;
    };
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
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(2), CString(u"ef"));
    EXPECT_EQ(s.Mid(4), CString(u"ef"));
    EXPECT_EQ(s.Mid(2, 2), CString(u"cd"));
    EXPECT_EQ(s.Mid(10), CString());
    EXPECT_EQ(s.Mid(-3, 2), CString(u"ab"));
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u"de"), 3);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.Find(u'a', 1), -1);
    EXPECT_EQ(s.Find(u'a', 50), -1);
}

TEST(CStringTest, TrimCaseAndCompare)
{
    CString s(u" \t Hello \r\n");
    s.Trim();
    EXPECT_EQ(s, CString(u"Hello"));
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
    EXPECT_EQ(CString::FromUtf8("a\xFF" "b"), CString(u"a\xFFFD" "b"));
    EXPECT_EQ(CString::FromUtf8("\xC3"), CString(u"\xFFFD"));
}

TEST(CStringTest, BufferAccess)
{
    CString s;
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
    a.RemoveAt(1);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], CString(u"c"));
    EXPECT_THROW(a.GetAt(5), std::out_of_range);
}

} // namespace

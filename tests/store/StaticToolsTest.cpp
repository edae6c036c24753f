/*
 * Checks the static helpers that split separated texts into strings or numbers, join numbers back,
 * parse single numbers, convert short texts, read the UTC offset of the process time zone and
 * format byte counts. Most tests are table driven: each case gives an input and its expected
 * result. The output containers are seeded with a leftover value before the call, so a helper that
 * appends instead of replacing fails. The time shift test sets POSIX zone strings on the process.
 */
#include "store/StaticTools.h"

#include "platform/sys/LocalTime.h"
#include "platform/sys/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SplitTextCase {
    const char16_t* text;
    char16_t separator;
    std::vector<const char16_t*> expected;
};

TEST(CStaticToolsTest, SplitIntoTexts)
{
    // When splitting into texts, empty fields before, between or after separators are kept and
    // blanks are not trimmed. Only the empty input gives no fields.
    const SplitTextCase cases[] = {
        { u"", u';', {} },
        { u"PC1", u';', { u"PC1" } },
        { u"PC1;PC2;PC3", u';', { u"PC1", u"PC2", u"PC3" } },
        { u"a;;b", u';', { u"a", u"", u"b" } },
        { u"a;", u';', { u"a", u"" } },
        { u";a", u';', { u"", u"a" } },
        { u"1001@pbx.example", u'@', { u"1001", u"pbx.example" } },
        { u"one two", u' ', { u"one", u"two" } },
        { u" PC1; PC2 ", u';', { u" PC1", u" PC2 " } },
    };
    for (const auto& c : cases) {
        CStringArray result;
        // The leftover entry must be gone afterwards, so the call has to clear the array first.
        result.Add(u"left over");
        EXPECT_EQ(
            CStaticTools::LireChaineSeparateurString(c.text, c.separator, result), static_cast<int>(c.expected.size()))
            << CString(c.text);
        ASSERT_EQ(result.GetSize(), static_cast<INT_PTR>(c.expected.size())) << CString(c.text);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(result[static_cast<INT_PTR>(i)], CString(c.expected[i])) << CString(c.text);
    }
}

struct SplitNumberCase {
    const char16_t* text;
    char16_t separator;
    bool ok;
    std::vector<LONG> expected;
};

TEST(CStaticToolsTest, SplitIntoNumbers)
{
    // Number splitting differs from text splitting: empty fields are skipped and blanks around a
    // number are allowed. A bad field makes the call return false but keeps the good fields:
    // "1,x,3" gives false with {1, 3}, and "1,2 3" gives false with {1} because "2 3" is one
    // field. 2147483648 exceeds LONG, so it fails and only 2147483647 is kept.
    const SplitNumberCase cases[] = {
        { u"", u',', true, {} },
        { u"7", u',', true, { 7 } },
        { u"1,2,3", u',', true, { 1, 2, 3 } },
        { u"1, 2, 3", u',', true, { 1, 2, 3 } },
        { u" 1 ,2 ", u',', true, { 1, 2 } },
        { u"1,,2,", u',', true, { 1, 2 } },
        { u"0 12 345", u' ', true, { 0, 12, 345 } },
        { u"0  12", u' ', true, { 0, 12 } },
        { u"192.168.1.10", u'.', true, { 192, 168, 1, 10 } },
        { u"-1,+4", u',', true, { -1, 4 } },
        { u"1,x,3", u',', false, { 1, 3 } },
        { u"1,2 3", u',', false, { 1 } },
        { u"2147483647,2147483648", u',', false, { 2147483647 } },
        { u"-2147483648", u',', true, { -2147483647 - 1 } },
    };
    for (const auto& c : cases) {
        // Seeded with 99 so that a call which appends rather than replaces fails.
        std::vector<LONG> tokens { 99 };
        EXPECT_EQ(CStaticTools::FindTokensLong(c.text, c.separator, tokens), c.ok) << CString(c.text);
        EXPECT_EQ(tokens, c.expected) << CString(c.text);

        CArray<LONG, LONG> array;
        array.Add(99);
        // The array form must return the same flag and the same numbers as the vector form, case
        // by case.
        EXPECT_EQ(CStaticTools::ReadStringSeparatorArrayLong(c.text, c.separator, array), c.ok) << CString(c.text);
        EXPECT_EQ(array.Vector(), c.expected) << CString(c.text);
    }
}

TEST(CStaticToolsTest, SplitIntoUnsignedNumbers)
{
    CDWordArray values;
    // The unsigned form accepts the whole DWORD range up to 4294967295. A negative field fails the
    // call but keeps the other fields. The same array is reused, so each call must replace its
    // contents.
    EXPECT_TRUE(CStaticTools::LireChaineSeparateurLong(u"3, 4294967295", u',', values));
    EXPECT_EQ(values.Vector(), (std::vector<DWORD> { 3, 4294967295u }));
    EXPECT_FALSE(CStaticTools::LireChaineSeparateurLong(u"5,-1,6", u',', values));
    EXPECT_EQ(values.Vector(), (std::vector<DWORD> { 5, 6 }));
    EXPECT_TRUE(CStaticTools::LireChaineSeparateurLong(u"", u',', values));
    EXPECT_TRUE(values.IsEmpty());
}

TEST(CStaticToolsTest, JoinNumbers)
{
    CString text = u"old";
    // Joining writes over the old text. An empty list gives an empty text, and no separator
    // follows the last number.
    CStaticTools::WriteTokensLong(text, u',', {});
    EXPECT_EQ(text, CString());
    CStaticTools::WriteTokensLong(text, u',', { 5 });
    EXPECT_EQ(text, CString(u"5"));
    CStaticTools::WriteTokensLong(text, u';', { 0, -2147483647 - 1, 10, -90 });
    EXPECT_EQ(text, CString(u"0;-2147483648;10;-90"));
    CStaticTools::WriteTokensLong(text, u',', { 1, -2, 2147483647 });
    EXPECT_EQ(text, CString(u"1,-2,2147483647"));

    std::vector<LONG> back;
    // The joined text parses back to the same numbers.
    EXPECT_TRUE(CStaticTools::FindTokensLong(text, u',', back));
    EXPECT_EQ(back, (std::vector<LONG> { 1, -2, 2147483647 }));
}

struct NumberCase {
    const char16_t* text;
    bool isLong;
    LONG value;
};

TEST(CStaticToolsTest, WholeNumberTest)
{
    // Blanks around the number and a sign are accepted. Decimals, trailing letters, hex and values
    // outside LONG are not, and on failure the output keeps its 1234.
    const NumberCase cases[] = {
        { u"0", true, 0 },
        { u"42", true, 42 },
        { u"-7", true, -7 },
        { u"+7", true, 7 },
        { u" 12 ", true, 12 },
        { u"", false, 0 },
        { u" ", false, 0 },
        { u"-", false, 0 },
        { u"1.5", false, 0 },
        { u"12a", false, 0 },
        { u"0x10", false, 0 },
        { u"2147483648", false, 0 },
        { u"-2147483649", false, 0 },
    };
    for (const auto& c : cases) {
        LONG value = 1234;
        EXPECT_EQ(CStaticTools::EstLong(c.text, value), c.isLong) << CString(c.text);
        EXPECT_EQ(value, c.isLong ? c.value : 1234) << CString(c.text);
    }
}

TEST(CStaticToolsTest, Conversions)
{
    EXPECT_TRUE(CStaticTools::ToBool(u"1"));
    EXPECT_FALSE(CStaticTools::ToBool(u"0"));
    EXPECT_FALSE(CStaticTools::ToBool(u""));
    EXPECT_FALSE(CStaticTools::ToBool(u"yes"));

    // Leading zeros are accepted. A value beyond DWORD or trailing letters give 0.
    EXPECT_EQ(CStaticTools::ToDWORD(u"0000012345"), 12345u);
    EXPECT_EQ(CStaticTools::ToDWORD(u"4294967295"), 4294967295u);
    EXPECT_EQ(CStaticTools::ToDWORD(u"4294967296"), 0u);
    EXPECT_EQ(CStaticTools::ToDWORD(u"12x"), 0u);

    // Time stamp pieces: leading zeros are decimal, the sign is honoured.
    EXPECT_EQ(CStaticTools::ToInt(u"2024"), 2024);
    // "08" and "09" would fail if a leading zero meant octal.
    EXPECT_EQ(CStaticTools::ToInt(u"08"), 8);
    EXPECT_EQ(CStaticTools::ToInt(u"09"), 9);
    EXPECT_EQ(CStaticTools::ToInt(u"+01"), 1);
    EXPECT_EQ(CStaticTools::ToInt(u"-05"), -5);
    EXPECT_EQ(CStaticTools::ToInt(u"-0"), 0);
    EXPECT_EQ(CStaticTools::ToInt(u"ab"), 0);
}

TEST(CStaticToolsTest, TimeShiftIsMinutesEastOfUtc)
{
    // POSIX zone strings count hours west of UTC, so "XYZ-5:30" is 5 h 30 east, which is +330
    // minutes, and "XYZ+3" is -180.
    CScopedTimeZone restore("XYZ-5:30");
    EXPECT_EQ(CStaticTools::GetTimeShiftUTC(), 330);
    SetProcessTimeZone("XYZ+3");
    EXPECT_EQ(CStaticTools::GetTimeShiftUTC(), -180);
    SetProcessTimeZone("UTC0");
    EXPECT_EQ(CStaticTools::GetTimeShiftUTC(), 0);
}

TEST(CStaticToolsTest, FormatBytes)
{
    // Below 1024 the count is shown in whole bytes; above that it takes one decimal in the largest
    // unit. 1536 / 1024 gives 1.5 KB, and 4294967295 is just under 4 GiB, which rounds to 4.0 GB.
    EXPECT_EQ(CStaticTools::FormatBytes(0), CString(u"0 B"));
    EXPECT_EQ(CStaticTools::FormatBytes(1023), CString(u"1023 B"));
    EXPECT_EQ(CStaticTools::FormatBytes(1536), CString(u"1.5 KB"));
    EXPECT_EQ(CStaticTools::FormatBytes(20u * 1024 * 1024), CString(u"20.0 MB"));
    EXPECT_EQ(CStaticTools::FormatBytes(4294967295u), CString(u"4.0 GB"));
}

} // namespace

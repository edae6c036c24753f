/*
 * Checks that CNaturalSortKeys::MakeKey turns each text into a byte string whose plain compare
 * gives the same sign as NaturalCompare with case ignored. This is tried over fixed edge texts,
 * 600 seeded random texts and every single UTF-16 code unit. It also checks that SortedOrder lists
 * the indices of the added texts in the order a stable sort by NaturalCompare gives, so equal
 * texts keep the order they were added in.
 */
#include "controls/NaturalSortKeys.h"
#include "controls/NaturalCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

int KeySign(const CString& a, const CString& b)
{
    // Compares the two keys bytewise with std::string::compare and keeps only the sign, so it
    // matches Sign(NaturalCompare(...)).
    return Sign(CNaturalSortKeys::MakeKey(a).compare(CNaturalSortKeys::MakeKey(b)));
}

CString Text(const char16_t* p, int n)
{
    // The length is passed explicitly so that texts built below can hold a NUL with characters
    // after it, such as ab\0x.
    return CString(p, n);
}

// The edges of the natural order, and texts made at random from the characters that play a
// part in it: zeros, other digits, white space, letters of both cases (also beyond ASCII and
// ones whose upper case is ASCII), characters just below and above the digits, and NUL.
std::vector<CString> VariedTexts()
{
    std::vector<CString> texts = {
        u"",
        u"0",
        u"00",
        u"000",
        u"x",
        u"x0",
        u"x00",
        u"x0 ",
        u"x 0",
        u"0x",
        u"a01",
        u"a1",
        u"A1",
        u"a10",
        u"a9",
        u"a2",
        u"105",
        u"15",
        u"2a",
        u"10a",
        u"x 1",
        u"x1",
        u"abc",
        u"ABC",
        u"item 007b",
        u"item 7a",
        u"\x00e4x",
        u"\x00c4x",
        u"a\x00a0"
        u"1",
        u"a\x0663",
        u"a3",
        u"10 0x",
        u"10x",
        u"1 0",
        u"10",
        u"10 ",
        u"100",
        u"1",
        u"+49 30 1234",
        u"+49 30 01234",
        u"+4930 1234",
        u"a/",
        u"a:",
        u"a!",
        u"a~",
        u"a5",
        u"\x0131",
        u"I",
        u"i",
        u"\x017f",
        u"S",
        u"\xd83d\xde00", // a surrogate pair
        Text(u"ab\0x", 4),
        Text(u"ab\0y", 4),
        Text(u"ab0\0", 4),
        u"ab0",
        u"ab",
        CString(u'1', 300),
        CString(u'1', 299) + u"2",
        CString(u'9', 299),
        CString(u'0', 300),
        CString(u'0', 299),
    };
    // '0' is listed three times, so random texts draw it three times as often as any other
    // character and get many runs of leading zeros.
    const char16_t alphabet[] = { u'0', u'0', u'0', u'1', u'2', u'9', u' ', u'\t', u'\x00a0', u'a', u'A', u'z', u'Z',
        u'\x00e4', u'\x00c4', u'/', u':', u'-', u'+', u'\x0131', u'I', u'\0' };
    // A fixed seed gives the same 600 texts on every run, so a failing pair repeats.
    std::mt19937 random(23);
    for (int n = 0; n < 600; ++n) {
        CString text;
        // Lengths run from 0 to 9, so empty texts occur among the random ones too.
        int nLength = static_cast<int>(random() % 10);
        for (int k = 0; k < nLength; ++k)
            text += alphabet[random() % std::size(alphabet)];
        texts.push_back(text);
    }
    return texts;
}

TEST(NaturalSortKeys, KeysCompareAsTheTextsDoForEveryPair)
{
    std::vector<CString> texts = VariedTexts();
    std::vector<std::string> keys;
    for (const CString& text : texts)
        keys.push_back(CNaturalSortKeys::MakeKey(text));
    int nWrong = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = 0; j < texts.size(); ++j) {
            // NaturalCompare with case ignored is the reference, because MakeKey takes no case
            // flag.
            int expected = Sign(NaturalCompare(texts[i], texts[j], true));
            // Every mismatch over all ordered pairs is counted, but only the first 10 are
            // reported, so a broken key does not flood the output with hundreds of thousands of
            // lines.
            if (Sign(keys[i].compare(keys[j])) != expected && ++nWrong <= 10)
                ADD_FAILURE() << texts[i] << " vs " << texts[j] << ": expected " << expected;
        }
    }
    EXPECT_EQ(nWrong, 0);
}

TEST(NaturalSortKeys, EveryCharacterSortsAmongDigitsEndsAndLettersAsTheTextsDo)
{
    const CString others[] = { u"", u"5", u"0", u"50", u"a", u"Z", u"\x00c4", u"~" };
    // Each code unit from 1 to 0xFFFF, lone surrogates included, becomes a one-character text
    // compared with every text in others. ASSERT stops at the first mismatch instead of reporting
    // up to 65,535 times 8.
    for (UINT c = 1; c <= 0xFFFF; ++c) {
        CString one(static_cast<char16_t>(c));
        for (const CString& other : others) {
            int expected = Sign(NaturalCompare(one, other, true));
            ASSERT_EQ(KeySign(one, other), expected) << "U+" << std::hex << c << " vs " << other;
        }
    }
}

TEST(NaturalSortKeys, SortedOrderIsTheStableOrderOfNaturalCompare)
{
    std::vector<CString> texts = VariedTexts();
    CNaturalSortKeys keys;
    // Reserve is called with the final count before any Add.
    keys.Reserve(texts.size());
    for (const CString& text : texts)
        keys.Add(text);
    EXPECT_EQ(keys.GetCount(), texts.size());

    std::vector<UINT> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0u);
    // stable_sort on the indices 0..n-1 keeps equal texts in ascending index, which is the order
    // they were added. SortedOrder must match that exactly.
    std::stable_sort(
        expected.begin(), expected.end(), [&](UINT a, UINT b) { return NaturalCompare(texts[a], texts[b], true) < 0; });
    EXPECT_EQ(keys.SortedOrder(), expected);
}

TEST(NaturalSortKeys, EqualTextsKeepTheOrderTheyWereAddedIn)
{
    const CString texts[] = { u"a1", u"b", u"A01", u"a 1", u"B", u"a1" };
    CNaturalSortKeys keys;
    for (const CString& text : texts)
        keys.Add(text);
    // With case ignored, a1, A01, a 1 and the second a1 are equal, because leading zeros and white
    // space drop out. So they come first in added order 0, 2, 3, 5, followed by b and B as 1 and
    // 4.
    EXPECT_EQ(keys.SortedOrder(), (std::vector<UINT> { 0, 2, 3, 5, 1, 4 }));
    // A fresh set with nothing added gives an empty order.
    EXPECT_TRUE(CNaturalSortKeys().SortedOrder().empty());
}

} // namespace

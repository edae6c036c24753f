// Conversions between code pages and UTF-16.
#include "platform/sys/CodePage.h"
#include "tests/textswap/ProgramRunner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Calls twice, as callers of this API do: first without a buffer to learn the number of units,
// then into a buffer of exactly that size, and it checks that both calls agree.
std::u16string Decode(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) {
        int written = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
        EXPECT_EQ(written, n) << "the size asked for and the size written differ";
    }
    return out;
}

// The same two calls; only the second gets usedDefault, so it alone reports whether the fallback
// was used.
std::string Encode(UINT codePage, const std::u16string& text, DWORD flags = 0, const char* fallback = nullptr,
    BOOL* usedDefault = nullptr)
{
    int units = static_cast<int>(text.size());
    int n = WideCharToMultiByte(codePage, flags, text.data(), units, nullptr, 0, fallback, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, flags, text.data(), units, out.data(), n, fallback, usedDefault), n);
    }
    return out;
}

struct DecodeCase {
    const char* what;
    UINT codePage;
    std::string bytes;
    std::u16string expected;
};

TEST(CodePage, DecodesToUtf16)
{
    // The UTF-8 cases cover an ASCII run long enough to go past a fast path, every sequence length
    // and malformed input, each with its own count of replacement characters; the rest cover
    // single-byte pages and a multi-byte page.
    const DecodeCase cases[] = {
        { "ASCII run past the fast path", 65001, "0123456789abcdefghij", u"0123456789abcdefghij" },
        { "two-byte", 65001, "caf\xC3\xA9", u"café" },
        { "three-byte after eight ASCII", 65001, "abcdefgh\xE2\x98\x83", u"abcdefgh☃" },
        { "four-byte becomes a pair", 65001, "\xF0\x9F\x98\x80", u"\U0001F600" },
        { "truncated sequence is one replacement", 65001, "a\xE2\x82", u"a\uFFFD" },
        { "stray continuation", 65001, "a\x80z", u"a\uFFFDz" },
        { "overlong", 65001, "\xC0\xAF", u"\uFFFD\uFFFD" },
        { "encoded surrogate", 65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        { "beyond U+10FFFF", 65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "NUL is data", 65001, std::string("a\0b", 3), std::u16string(u"a\0b", 3) },
        { "ISO-8859-1 high bytes", 28591, "\xE9\xFF\x80", u"\u00E9\u00FF\u0080" },
        { "1252 euro", 1252, "\x80", u"€" },
        { "1252 undefined byte", 1252, "\x81", u"\uFFFD" },
        { "KOI8-R", 20866, "\xC1", u"а" },
        { "GBK through iconv", 936, "\xC4\xE3 a", u"你 a" },
        { "GBK invalid byte", 936,
            "\xFF"
            "a",
            u"\uFFFD"
            "a" },
    };
    // Each failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.codePage, c.bytes), c.expected) << c.what;
}

// Decoded as a line is: into room for one unit per byte.
std::u16string DecodeIntoRoom(UINT codePage, const std::string& bytes)
{
    // Gives the call room for exactly one unit per byte; a failed call returns 0, and the result
    // is then empty.
    std::u16string out(bytes.size(), u'\0');
    const int n = static_cast<int>(bytes.size());
    const int written = n == 0 ? 0 : MultiByteToWideChar(codePage, 0, bytes.data(), n, out.data(), n);
    out.resize(static_cast<size_t>(written));
    return out;
}

// Lines of every length around the blocks decoded at once, with a character beyond ASCII at
// every place (or none): the same units as the decoding of each piece on its own.
TEST(CodePage, DecodesEveryPlaceOfALineAlike)
{
    struct {
        UINT codePage;
        std::string other; // a character beyond ASCII in the code page
        std::u16string otherText;
    } cases[] = {
        { 65001, "\xC3\xA9", u"\u00E9" },
        { 65001, "\xE2\x98\x83", u"\u2603" },
        { 65001, "\xF0\x9F\x98\x80", u"\U0001F600" },
        { 65001, "\xFF", u"\uFFFD" },
        { 28591, "\xE9", u"\u00E9" },
        { 1252, "\x80", u"\u20AC" },
        { 37, "\x5A", u"!" }, // EBCDIC: ASCII bytes mean other characters there
    };
    for (const auto& c : cases) {
        // A code page this system lacks is skipped, not failed.
        if (!IsValidCodePage(c.codePage))
            continue;
        // Lengths 0 to 48, and positions 0 to n, where at == n puts in no special character: 1225
        // lines per code page.
        for (size_t n = 0; n <= 48; ++n) {
            for (size_t at = 0; at <= n; ++at) {
                std::string bytes;
                std::u16string expected;
                for (size_t k = 0; k < n; ++k) {
                    if (k == at && at < n) {
                        bytes += c.other;
                        expected += c.otherText;
                    } else {
                        const char ch = static_cast<char>('a' + k % 26);
                        bytes += ch;
                        // Each letter is decoded on its own, so code page 37 is compared against
                        // its own mapping of these bytes.
                        expected += Decode(c.codePage, std::string(1, ch));
                    }
                }
                // ASSERT stops at the first mismatch, so that one fault does not flood the output
                // with a thousand failures.
                ASSERT_EQ(DecodeIntoRoom(c.codePage, bytes), expected)
                    << "code page " << c.codePage << ", length " << n << ", at " << at;
                ASSERT_EQ(Decode(c.codePage, bytes), expected)
                    << "code page " << c.codePage << ", length " << n << ", at " << at;
            }
        }
    }
}

TEST(CodePage, RefusesWhatItCannotDo)
{
    char16_t small[2];
    // Three units are needed and there is room for two: the call returns 0 rather than a cut
    // result.
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", 3, small, 2), 0) << "target too small";
    // With MB_ERR_INVALID_CHARS an invalid byte makes the call fail instead of giving a
    // replacement character.
    EXPECT_EQ(MultiByteToWideChar(65001, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(28591, 0, "", 0, nullptr, 0), 0);
    EXPECT_FALSE(IsValidCodePage(1200)) << "UTF-16 is no 8-bit code page";
    EXPECT_FALSE(IsValidCodePage(12345));
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0), 0);
}

TEST(CodePage, NulTerminatedInputCountsTheTerminator)
{
    char16_t out[8];
    // A length of -1 reads up to and including the NUL, so the count is 3 and out ends with a
    // terminator.
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "ab", -1, out, 8), 3);
    EXPECT_EQ(std::u16string(out), u"ab");
}

TEST(CodePage, EncodesWithTheDefaultCharacter)
{
    BOOL used = FALSE;
    EXPECT_EQ(Encode(28591, u"a€b", 0, "#", &used), "a#b");
    EXPECT_TRUE(used);
    // used still holds TRUE from the line before, so this checks that the call clears it.
    EXPECT_EQ(Encode(28591, u"café", 0, "#", &used), "caf\xE9");
    EXPECT_FALSE(used);
    EXPECT_EQ(Encode(28591, u"x\U0001F600y", 0, "#"), "x#y") << "a pair is one character";
    EXPECT_EQ(Encode(28591, u"x\xD800y", 0, "#"), "x#y") << "a lone surrogate";
    // A character the code page can represent needs no fallback, even when there is none.
    EXPECT_EQ(Encode(28591, u"?", 0, nullptr), "?");
    EXPECT_EQ(Encode(1252, u"€", 0, "#"), "\x80");
    EXPECT_EQ(Encode(936, u"你", 0, "#"), "\xC4\xE3");
}

TEST(CodePage, CompositeCheckJoinsLetterAndMark)
{
    const std::u16string decomposed = u"e\u0301t\u00E9\u0301";
    // WC_COMPOSITECHECK joins a letter and the mark after it into one precomposed byte; a mark
    // after a letter that is already accented has nothing to join and becomes "#". Without the
    // flag every mark becomes "#".
    EXPECT_EQ(Encode(1252, decomposed, WC_COMPOSITECHECK | WC_SEPCHARS, "#"), "\xE9t\xE9#");
    EXPECT_EQ(Encode(1252, decomposed, 0, "#"), "e#t\xE9#");
}

TEST(CodePage, Utf8EncodesEverything)
{
    EXPECT_EQ(Encode(65001, u"a\u00E9\u2603\U0001F600"), "a\xC3\xA9\xE2\x98\x83\xF0\x9F\x98\x80");
    // A lone surrogate is encoded as a replacement sequence, not dropped.
    EXPECT_EQ(Encode(65001, u"\xDC00"), "\xEF\xBF\xBD");
}

TEST(CodePage, AnsiCodePageFollowsTheLocaleAtEachCall)
{
    // The locale belongs to the whole process, so it is saved here and restored before the test
    // ends.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    EXPECT_EQ(Decode(CP_ACP, "\xC3\xA9"), u"é") << "plain ASCII locales read UTF-8";
    std::string dir = textswaptest::Latin1LocaleDir();
    // An empty dir means no ISO-8859-1 locale could be generated here, and only that half of the
    // test is left out.
    if (!dir.empty()) {
        // LOCPATH makes setlocale look for locales in that directory.
        setenv("LOCPATH", dir.c_str(), 1);
        ASSERT_TRUE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"));
        EXPECT_EQ(Decode(CP_ACP, "\xC3\xA9"), u"\u00C3\u00A9");
        EXPECT_EQ(Encode(CP_ACP, u"é€", 0, "#"), "\xE9#");
        unsetenv("LOCPATH");
    }
    // Restored before GTEST_SKIP, because the skip returns from the test.
    std::setlocale(LC_ALL, saved.c_str());
    if (dir.empty())
        GTEST_SKIP() << "no ISO-8859-1 locale can be generated here";
}

} // namespace

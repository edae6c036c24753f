// CStdioFileEx on its own: what the program tests cannot reach (seeks, 8-bit writes, other code
// pages, read errors, very long lines).
#include "tests/textswap/FailingReadFile.h"
#include "tests/textswap/ShortReadFile.h"
#include "textswap/StdioFileEx.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Collects each line that the CString overload of ReadString yields until it returns false; the
// expectations below show those lines without their LF.
std::vector<CString> ReadAll(CStdioFileEx& file)
{
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

// TempDir hands out UTF-8 std::string paths while Open takes a CString, so every path goes through
// FromUtf8.
CString Path(const std::string& path)
{
    return CString::FromUtf8(path);
}

TEST(StdioFileEx, SeekToTheStartSkipsTheBomAgain)
{
    TempDir dir;
    // Ten bytes: the UTF-16 little-endian byte-order mark, then a, b, LF and c as two-byte units;
    // the explicit length keeps the NUL bytes that would otherwise end the literal.
    WriteFileBytes(dir.File("a.txt"),
        std::string("\xFF\xFE"
                    "a\0b\0\n\0c\0",
            10));
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeRead));
    EXPECT_TRUE(file.IsFileUnicodeText());
    EXPECT_EQ(ReadAll(file), (std::vector<CString> { u"ab", u"c" }));
    // After a seek back to position 0 the next read must step over the byte-order mark again
    // rather than return it in front of "ab".
    file.Seek(0, CFile::begin);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"ab");
}

TEST(StdioFileEx, Utf16ReadingKeepsTextThatLooksLikeNoBom)
{
    // Opened with modeCreate the file is not looked at and stays UTF-16 as asked; a first read
    // that finds no BOM drops nothing.
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), std::string("h\0i\0", 4));
    CStdioFileEx file;
    // modeNoTruncate keeps the four bytes that modeCreate alone would cut, so the read sees "hi"
    // with no byte-order mark before it.
    ASSERT_TRUE(file.Open(Path(dir.File("a.txt")),
        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CStdioFileEx::modeUtf16));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"hi");
}

TEST(StdioFileEx, Utf16OddLastByteReadsAsReplacement)
{
    TempDir dir;
    // Seven bytes: the byte-order mark, o and k as two-byte units, and a lone "!" byte that cannot
    // form a unit, so it reads as U+FFFD at the end of the only line.
    WriteFileBytes(dir.File("a.txt"), std::string("\xFF\xFEo\0k\0!", 7));
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeRead));
    EXPECT_EQ(ReadAll(file), std::vector<CString> { u"ok\uFFFD" });
}

TEST(StdioFileEx, Utf16WriteStartsWithBomOnlyAtPositionZero)
{
    TempDir dir;
    const CString name = Path(dir.File("out.txt"));
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(name, CFile::modeCreate | CFile::modeWrite | CStdioFileEx::modeUtf16));
        file.WriteString(u"a");
        file.WriteString(u"b");
        file.Close();
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")),
        std::string("\xFF\xFE"
                    "a\0b\0",
            6));
    {
        CStdioFileEx file;
        ASSERT_TRUE(
            file.Open(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CStdioFileEx::modeUtf16));
        // Reopened without truncation and written at the end, the position is not 0, so no second
        // byte-order mark goes before c.
        file.Seek(0, CFile::end);
        file.WriteString(u"c");
        file.Close();
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")),
        std::string("\xFF\xFE"
                    "a\0b\0c\0",
            8));
}

TEST(StdioFileEx, EightBitWriteUsesTheFallbackCharacter)
{
    TempDir dir;
    CStdioFileEx file;
    file.SetCodePage(28591);
    ASSERT_TRUE(file.Open(Path(dir.File("out.txt")), CFile::modeCreate | CFile::modeWrite));
    file.WriteString(u"caf\u00E9 \u20AC e\u0301\r\n");
    file.Close();
    // Both forms of é, precomposed and e with a combining acute, come out as the one byte 0xE9;
    // the euro sign, which this code page cannot hold, becomes the fallback "#"; CR LF passes
    // through unchanged.
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "caf\xE9 # \xE9\r\n");
}

TEST(StdioFileEx, Utf8CodePageWritesAndSkipsOnlyARealBom)
{
    TempDir dir;
    {
        CStdioFileEx file;
        file.SetCodePage(65001);
        ASSERT_TRUE(file.Open(Path(dir.File("bom.txt")), CFile::modeCreate | CFile::modeWrite));
        // With code page 65001 a new file starts with the three-byte UTF-8 byte-order mark, and é
        // is written as its two UTF-8 bytes.
        file.WriteString(u"\u00E9\n");
        file.Close();
    }
    EXPECT_EQ(ReadFileBytes(dir.File("bom.txt")), "\xEF\xBB\xBF\xC3\xA9\n");
    // plain.txt starts with three ordinary bytes, as many as a UTF-8 byte-order mark, so a reader
    // that dropped any three leading bytes would return "def".
    WriteFileBytes(dir.File("plain.txt"), "abcdef\n");
    struct {
        const char* file;
        CString first;
    } cases[] = { { "bom.txt", u"\u00E9" }, { "plain.txt", u"abcdef" } };
    for (const auto& c : cases) {
        CStdioFileEx file;
        file.SetCodePage(65001);
        ASSERT_TRUE(file.Open(Path(dir.File(c.file)), CFile::modeRead));
        EXPECT_EQ(ReadAll(file), std::vector<CString> { c.first }) << c.file;
    }
}

TEST(StdioFileEx, VeryLongLinesComeBackWhole)
{
    TempDir dir;
    // A line of 300,000 characters must come back as one string in both the 8-bit and the UTF-16
    // file, whatever sizes the stream reads in between.
    const size_t length = 300000;
    std::string narrow(length, 'n');
    std::string wide = "\xFF\xFE";
    for (size_t i = 0; i < length; ++i)
        wide += std::string("w\0", 2);
    WriteFileBytes(dir.File("narrow.txt"), narrow + "\nshort\n");
    WriteFileBytes(dir.File("wide.txt"), wide + std::string("\n\0x\0", 4));
    struct {
        const char* file;
        char16_t ch;
        CString second;
    } cases[] = { { "narrow.txt", u'n', u"short" }, { "wide.txt", u'w', u"x" } };
    for (const auto& c : cases) {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(Path(dir.File(c.file)), CFile::modeRead));
        auto lines = ReadAll(file);
        ASSERT_EQ(lines.size(), 2u) << c.file;
        EXPECT_EQ(lines[0], CString(c.ch, static_cast<int>(length))) << c.file;
        EXPECT_EQ(lines[1], c.second) << c.file;
    }
}

// A line of its own pattern, so that a piece lost, doubled or moved shows.
std::string PatternLine(size_t index, size_t length)
{
    std::string line(length, ' ');
    for (size_t k = 0; k < length; ++k)
        line[k] = static_cast<char>('a' + (k * 7 + index) % 26);
    return line;
}

// Lines kept where the stream's buffer holds them, lines that the buffer's refill moves, lines
// too long for that, and reads that bring in a few bytes at a time.
TEST(StdioFileEx, EightBitLinesComeBackWholeWhateverTheReadsGive)
{
    // Lines are counted in bytes with their LF: 98 characters make 99 bytes, so kBuffer / 99 + 100
    // lines run about 100 lines past one buffer's worth.
    constexpr size_t kBuffer = CStdioFile::kBufferSize;
    // As the cap in CShortReadFile, the largest size_t leaves every requested count as it is.
    constexpr size_t kUnlimited = static_cast<size_t>(-1);
    struct {
        const char* name;
        std::vector<size_t> lengths; // of the lines, without their LF
        bool finalLf;
        size_t readsOf; // bytes a read returns at most
    } cases[] = {
        { "ManyShortLinesPastTheBufferEdge", std::vector<size_t>(kBuffer / 99 + 100, 98), true, kUnlimited },
        { "ManyShortLinesInShortReads", std::vector<size_t>(kBuffer / 99 + 100, 98), true, 997 },
        { "OneByteReads", { 0, 1, 2, 0, 3 }, false, 1 },
        { "LastLineWithoutLfPastTheBufferEdge", [] {
             // kBuffer / 100 lines of 100 bytes each fill the buffer's size rounded down to a
             // whole line, so the 300-character last line, with no LF, reaches past it.
             std::vector<size_t> lengths(kBuffer / 100, 99);
             lengths.push_back(300);
             return lengths;
         }(),
            false, kUnlimited },
        { "LongestLineInTheBuffer", { kBuffer / 2 - 2, 5 }, true, kUnlimited },
        { "ShortestLineThatGrows", { kBuffer / 2 - 1, 5, kBuffer / 2, 5 }, true, kUnlimited },
        { "LineLongerThanTheBuffer", { kBuffer + kBuffer / 2, 5 }, true, kUnlimited },
        { "LineLongerThanTheBufferInShortReads", { kBuffer + kBuffer / 2, 5 }, true, 65521 },
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string bytes;
        std::vector<CString> expected;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const std::string line = PatternLine(i, c.lengths[i]);
            bytes += line;
            // Every line but the last gets its LF, and the last one too when finalLf is set.
            if (c.finalLf || i + 1 < c.lengths.size())
                bytes += '\n';
            expected.push_back(CString::FromUtf8(line));
        }
        WriteFileBytes(dir.File("a.txt"), bytes);
        CShortReadFile file(c.readsOf);
        file.SetCodePage(65001);
        ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeRead)) << c.name;
        const std::vector<CString> lines = ReadAll(file);
        ASSERT_EQ(lines.size(), expected.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], expected[i]) << c.name << ", line " << i;
    }
}

TEST(StdioFileEx, WriteStringWithALengthWritesAllItsUnits)
{
    struct {
        const char* name;
        UINT flags;
        LONG codePage;
        std::string expected;
    } cases[] = {
        { "Utf16", CStdioFileEx::modeUtf16, -1, std::string("\xFF\xFE" "a\0\0\0b\0" "c\0", 10) },
        { "Utf8", 0, 65001, std::string("\xEF\xBB\xBF" "a\0b" "c", 7) },
    };
    for (const auto& c : cases) {
        TempDir dir;
        CStdioFileEx file;
        file.SetCodePage(c.codePage);
        ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeCreate | CFile::modeWrite | c.flags)) << c.name;
        // The length makes the embedded NUL a unit of its own: two zero bytes under UTF-16, one
        // under UTF-8, as the expected bytes show.
        file.WriteString(u"a\0b", 3);
        file.WriteString(u"c\0d"); // the text up to its NUL
        file.Close();
        EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), c.expected) << c.name;
    }
}

TEST(StdioFileEx, ReadErrorIsRaisedNotTakenForTheEnd)
{
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), "first\nsecond\nthird\n");
    // The first line must still read, and the failing read after it must throw CFileException,
    // since a FALSE from ReadString would look the same as the end of the file.
    CFailingReadFile file(8);
    ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeRead));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"first");
    EXPECT_THROW(file.ReadString(line), CFileException);
}

TEST(StdioFileEx, ReadErrorOfTheFirstBytesFailsOpen)
{
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), "text\n");
    CFailingReadFile file(0);
    CFileException error;
    // A read failure at the very start makes Open itself return FALSE, set hardIO as the cause and
    // leave the file closed.
    EXPECT_FALSE(file.Open(Path(dir.File("a.txt")), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::hardIO);
    EXPECT_FALSE(file.IsOpen());
}

TEST(StdioFileEx, BaseLineReadKeepsTheLineEnd)
{
    TempDir dir;
    // Six bytes with no byte-order mark, which the expected text shows read as a, LF and b in
    // two-byte units.
    WriteFileBytes(dir.File("a.txt"), std::string("a\0\n\0b\0", 6));
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Path(dir.File("a.txt")), CFile::modeRead));
    char16_t buffer[8];
    // Unlike the CString overload, the buffer overload keeps the LF in the text it returns, gives
    // the last line without one, and returns nullptr once nothing is left.
    ASSERT_NE(file.ReadString(buffer, 8), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"a\n");
    ASSERT_NE(file.ReadString(buffer, 8), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"b");
    EXPECT_EQ(file.ReadString(buffer, 8), nullptr);
}

TEST(StdioFileEx, OpenReportsAMissingFile)
{
    TempDir dir;
    CStdioFileEx file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path(dir.File("missing.txt")), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

} // namespace

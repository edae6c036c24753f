// The program's logic with file objects that fail where a real fault cannot be made on demand.
#include "tests/textswap/FailingReadFile.h"
#include "textswap/Textswap.h"

#include "tests/support/TestSupport.h"
#include "tests/textswap/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(RunTextswap, ReadErrorMidwayKeepsTheInputAndLeavesNoOutput)
{
    const std::string original = "first old\nsecond old\nthird old\n";
    for (bool fourth : { false, true }) {
        TempDir dir;
        WriteFileBytes(dir.File("in.txt"), original);
        CFailingReadFile input(12);
        CStdioFileEx output;
        std::vector<std::string> args = { "old", "new", dir.File("in.txt") };
        if (fourth)
            args.push_back(dir.File("out.txt"));
        EXPECT_EQ(RunTextswap(args, input, output), TEXTSWAP_CANNOT_READ);
        EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), original);
        EXPECT_EQ(textswaptest::FolderEntries(dir.Path()), std::vector<std::string> { "in.txt" });
    }
}

TEST(RunTextswap, SucceedsWithPlainFiles)
{
    TempDir dir;
    WriteFileBytes(dir.File("in.txt"), "old\n");
    CStdioFileEx input, output;
    EXPECT_EQ(RunTextswap({ "old", "new", dir.File("in.txt") }, input, output), TEXTSWAP_DONE);
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), textswaptest::Utf16File(u"new\r\n"));
}

} // namespace

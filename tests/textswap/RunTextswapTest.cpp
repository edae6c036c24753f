// The program's logic with file objects that fail where a real fault cannot be made on demand.
#include "tests/textswap/FailingReadFile.h"
#include "tests/textswap/HookedReadFile.h"
#include "textswap/Textswap.h"

#include "tests/support/TestSupport.h"
#include "tests/textswap/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(RunTextswap, FailedRenameKeepsWhatIsAtTheInputsNameAndRemovesTheResult)
{
    // While the run reads, a folder takes the input's name, so the final rename cannot replace it.
    TempDir dir;
    const std::string input = dir.File("in.txt");
    WriteFileBytes(input, "an old line\n");
    CHookedReadFile reader([&] {
        std::filesystem::rename(input, dir.File("moved.txt"));
        std::filesystem::create_directory(input);
        WriteFileBytes(input + "/inside", "x");
    });
    CStdioFileEx output;
    EXPECT_EQ(RunTextswap({ "old", "new", input }, reader, output), TEXTSWAP_CANNOT_WRITE);
    EXPECT_TRUE(std::filesystem::is_directory(input));
    EXPECT_EQ(ReadFileBytes(dir.File("moved.txt")), "an old line\n");
    EXPECT_EQ(textswaptest::FolderEntries(dir.Path()), (std::vector<std::string> { "in.txt", "moved.txt" }));
}

TEST(RunTextswap, SecondRunOnTheSameFileWorksOnTheFirstOnesResult)
{
    // The first run has read the file when the second starts; the second must not read it
    // before the first one's result has taken its place.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        TempDir dir, capture;
        const std::string file = dir.File("f.txt");
        WriteFileBytes(file, "A B\n");
        pid_t second = -1;
        CHookedReadFile reader([&] {
            second = textswaptest::StartTextswapProgram({ "B", "b", file }, {}, capture.Path());
            EXPECT_TRUE(textswaptest::WaitFor(
                [&] { return textswaptest::HasEnded(second) || textswaptest::WaitsForLock(second); }));
        });
        CStdioFileEx output;
        EXPECT_EQ(RunTextswap({ "A", "a", file }, reader, output), TEXTSWAP_DONE);
        ASSERT_GT(second, 0);
        EXPECT_EQ(textswaptest::FinishTextswapProgram(second, capture.Path()).exitCode, 0);
        EXPECT_EQ(ReadFileBytes(file), textswaptest::Utf16File(u"a b\r\n"));
        EXPECT_EQ(textswaptest::FolderEntries(dir.Path()), std::vector<std::string> { "f.txt" });
    }
}

class RunTextswapStopped : public ::testing::TestWithParam<int> { };

TEST_P(RunTextswapStopped, LeavesTheInputAndNoTemporaryFile)
{
    // A run in a process of its own, stopped by the signal while it has its temporary file.
    const int signalNumber = GetParam();
    TempDir dir;
    const std::string original = "first old\nsecond old\n";
    WriteFileBytes(dir.File("in.txt"), original);
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        close(go[1]);
        for (int s : { SIGINT, SIGTERM, SIGHUP })
            signal(s, SIG_DFL); // the test runner's own settings do not count
        CHookedReadFile reader([&] {
            char c = 'r';
            (void)!write(ready[1], &c, 1);
            (void)!read(go[0], &c, 1); // stopped here; a run that is not goes on when the pipe closes
        });
        CStdioFileEx output;
        _exit(RunTextswap({ "old", "new", dir.File("in.txt") }, reader, output));
    }
    close(ready[1]);
    close(go[0]);
    char c = 0;
    const bool reached = read(ready[0], &c, 1) == 1;
    EXPECT_TRUE(reached) << "the run ended before its first line";
    if (reached) {
        EXPECT_EQ(textswaptest::FolderEntries(dir.Path()).size(), 2u) << "a temporary file beside the input";
        kill(pid, signalNumber);
    }
    close(go[1]);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << std::hex << status;
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), original);
    EXPECT_EQ(textswaptest::FolderEntries(dir.Path()), std::vector<std::string> { "in.txt" });
}

INSTANTIATE_TEST_SUITE_P(Signals, RunTextswapStopped, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
    [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace

// The built program on small fixture files: what it writes, where, and how it exits.
#include "tests/support/TestSupport.h"
#include "tests/textswap/ProgramRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace textswaptest;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

std::string Fixture(const std::string& name)
{
    // Returns the fixture's raw bytes, which are then written into each test's own folder, so no
    // run can change a fixture.
    return ReadFileBytes(std::string(TEST_FIXTURE_DIR) + "/" + name);
}

std::u16string X(size_t count)
{
    return std::u16string(count, u'x');
}

std::u16string A(size_t count)
{
    return std::u16string(count, u'a');
}

// The output for long_lines.txt, whose third line (twenty x and "ol") no test changes.
std::u16string LongLines(const std::u16string& first, const std::u16string& second, const std::u16string& fourth)
{
    // Every line of the output ends in "\r\n", the last one included.
    return first + u"\r\n" + second + u"\r\n" + X(20) + u"ol\r\n" + fourth + u"\r\n";
}

// One run: the fixture is copied, find and replacement go in as arguments, and the output must
// equal the BOM followed by the UTF-16LE units of expected.
struct Case {
    const char* name;
    const char* fixture;
    std::string find; // bytes in the locale's character set
    std::string replacement;
    const char* locale;
    std::u16string expected; // the text of the output, written after a BOM
    bool expectNothing = false; // the output holds no byte at all
};

// Each case runs twice, replacing the input and writing a fourth argument. The expected texts show
// the rules: the output is UTF-16LE with CRLF line ends, and bytes invalid in the locale come out
// as U+FFFD.
const Case kCases[] = {
    { "MixedLineEnds", "mixed_line_ends.txt", "old", "new", "C.UTF-8", u"alpha new\r\nbeta\r\nnew gamma new\r\n" },
    { "CrCrLfKeepsOneCr", "cr_cr_lf.txt", "x", "y", "C.UTF-8", u"one\r\r\ntwo\r\n" },
    { "NulCutsOnlyItsLine", "nul_in_line.txt", "old", "new", "C.UTF-8", u"ab\r\nnew second\r\nthird\r\n" },
    { "LastLineWithoutLf", "no_final_lf.txt", "old", "new", "C.UTF-8", u"first\r\nlast new\r\n" },
    { "EmptyFileStaysEmpty", "empty.txt", "old", "new", "C.UTF-8", u"", true },
    { "OneByteFileIs8Bit", "one_byte.txt", "x", "yz", "C.UTF-8", u"yz\r\n" },
    { "Utf16BomIsReadAndWrittenAgain", "utf16_bom.txt", "old", "new", "C.UTF-8", u"new one\r\nsecond new\r\n" },
    // Without its BOM UTF-16 is 8-bit text: every line is cut at its first NUL byte.
    { "Utf16WithoutBomIs8Bit", "utf16_no_bom.txt", "b", "c", "C.UTF-8", u"a\r\n\r\n" },
    { "Utf16NulCutsOnlyItsLine", "utf16_nul.txt", "old", "new", "C.UTF-8", u"x\r\nnew\r\n" },
    { "Utf8Locale", "utf8.txt", "\xE2\x98\x83", "\xE2\x9C\x93", "C.UTF-8", u"naïve old ✓\r\nold\r\n" },
    { "Utf8BomDropped", "utf8_bom.txt", "old", "new", "C.UTF-8", u"new\r\n" },
    // U+FEFC has the first two bytes of the mark: it is text.
    { "Utf8LookalikeOfTheBomKept", "utf8_not_bom.txt", "old", "new", "C.UTF-8", u"\uFEFCnew\r\n" },
    { "Utf8BomIsTextInLatin1Locale", "utf8_bom.txt", "old", "new", "latin1", u"\u00EF\u00BB\u00BFnew\r\n" },
    { "Latin1Locale", "latin1.txt", "old", "n\xE9w", "latin1", u"café néw\r\nà la néw\r\n" },
    { "Latin1BytesInUtf8Locale", "latin1.txt", "old", "new", "C.UTF-8", u"caf\uFFFD new\r\n\uFFFD la new\r\n" },
    { "NoOverlapLeftToRight", "overlap.txt", "aa", "b", "C.UTF-8", u"ba\r\nbb\r\n" },
    { "ReplacementNotSearchedAgain", "overlap.txt", "a", "aa", "C.UTF-8", u"aaaaaa\r\naaaaaaaa\r\n" },
    { "EmptyReplacementRemoves", "mixed_line_ends.txt", "old", "", "C.UTF-8", u"alpha \r\nbeta\r\n gamma \r\n" },
    { "EmptyFindCopiesReencoded", "mixed_line_ends.txt", "", "new", "C.UTF-8",
        u"alpha old\r\nbeta\r\nold gamma old\r\n" },
    { "CaseSensitive", "case.txt", "old", "new", "C.UTF-8", u"Old OLD new\r\n" },
    // Lines long enough to be searched several units at a time.
    { "LongLinesMatchAtStartAndEnd", "long_lines.txt", "old", "new", "C.UTF-8",
        LongLines(u"new" + X(30) + u"new", A(41), u"café " + X(20) + u" \U0001F600 end \U0001F600") },
    { "LongLinesOverlappingCandidates", "long_lines.txt", "aaa", "b", "C.UTF-8",
        LongLines(u"old" + X(30) + u"old", u"bbbbbbbbbbbbbaa", u"café " + X(20) + u" \U0001F600 end \U0001F600") },
    { "LongLinesFindLongerThanEveryLine", "long_lines.txt", std::string(50, 'x'), "y", "C.UTF-8",
        LongLines(u"old" + X(30) + u"old", A(41), u"café " + X(20) + u" \U0001F600 end \U0001F600") },
    { "LongLinesOneUnitFind", "long_lines.txt", "a", "", "C.UTF-8",
        LongLines(u"old" + X(30) + u"old", u"", u"cfé " + X(20) + u" \U0001F600 end \U0001F600") },
    { "LongLinesSurrogatePairFind", "long_lines.txt", "\xF0\x9F\x98\x80", "\xE2\x98\xBA", "C.UTF-8",
        LongLines(u"old" + X(30) + u"old", A(41), u"café " + X(20) + u" \u263A end \u263A") },
};

// gtest prints a parameter through PrintTo, so a failure names the case rather than dumping its
// bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

enum class Mode { ReplaceInput, FourthArgument };

class TextswapProgram : public ::testing::TestWithParam<std::tuple<Case, Mode>> { };

TEST_P(TextswapProgram, WritesTheExpectedFile)
{
    const auto& [c, mode] = GetParam();
    // A latin1 case is skipped before anything is written when the locale cannot be generated.
    if (std::string(c.locale) == "latin1" && Latin1LocaleDir().empty())
        GTEST_SKIP() << "no ISO-8859-1 locale can be generated here (localedef or the locale sources missing)";
    TempDir dir;
    const std::string input = dir.File("in.txt");
    const std::string original = Fixture(c.fixture);
    WriteFileBytes(input, original);
    std::vector<std::string> args { c.find, c.replacement, input };
    if (mode == Mode::FourthArgument)
        args.push_back(dir.File("out.txt"));

    // { c.locale } sets only the first member of RunOptions; there is no size limit, and the
    // standard descriptors are the defaults.
    ProgramResult r = RunTextswapProgram(args, { c.locale });

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // An empty input expects zero bytes, not a lone BOM.
    const std::string expected = c.expectNothing ? std::string() : Utf16File(c.expected);
    if (mode == Mode::ReplaceInput) {
        EXPECT_EQ(ReadFileBytes(input), expected);
        // The listing shows that no temporary file was left beside the input.
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string> { "in.txt" });
    } else {
        EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), expected);
        EXPECT_EQ(ReadFileBytes(input), original);
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string> { "in.txt", "out.txt" }));
    }
}

// Combine yields every case in both modes, named for example "MixedLineEnds_Replace" and
// "MixedLineEnds_Output".
INSTANTIATE_TEST_SUITE_P(Cases, TextswapProgram,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Mode::ReplaceInput, Mode::FourthArgument)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Mode::ReplaceInput ? "_Replace" : "_Output");
    });

TEST(TextswapProgramLines, TenThousandCharacterLinesComeOutWhole)
{
    TempDir dir;
    std::string line(10000, 'x');
    line.replace(5000, 3, "old");
    // The first line ends in LF, the second in CRLF, and the 20000 y that follow have no line end,
    // yet each comes out whole with "\r\n".
    WriteFileBytes(dir.File("in.txt"), line + "\n" + line + "\r\n" + std::string(20000, 'y'));
    ProgramResult r = RunTextswapProgram({ "old", "new", dir.File("in.txt") });
    ASSERT_EQ(r.exitCode, 0);
    std::u16string expected(10000, u'x');
    expected.replace(5000, 3, u"new");
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")),
        Utf16File(expected + u"\r\n" + expected + u"\r\n" + std::u16string(20000, u'y') + u"\r\n"));
}

// Exit codes 1 to 3: nothing printed, nothing created, the input as it was.
struct FailureCase {
    const char* name;
    int arguments; // how many of find, replacement, input, output are given
    const char* input; // "file", "missing" or "folder"
    const char* output; // "", "folder", "missing-folder/out.txt" or a device
    int exitCode;
};

// 1 for fewer than three arguments, 2 for an input that cannot be read as a file, 3 for an output
// that cannot be written.
const FailureCase kFailures[] = {
    { "NoArguments", 0, "file", "", 1 },
    { "OneArgument", 1, "file", "", 1 },
    { "TwoArguments", 2, "file", "", 1 },
    { "MissingInput", 3, "missing", "", 2 },
    { "InputIsFolder", 3, "folder", "", 2 },
    { "OutputIsFolder", 4, "file", "folder", 3 },
    { "OutputInMissingFolder", 4, "file", "missing-folder/out.txt", 3 },
    { "OutputDeviceFull", 4, "file", "/dev/full", 3 },
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextswapFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(TextswapFailure, ExitsWithItsCodeAndChangesNothing)
{
    const FailureCase& c = GetParam();
    TempDir dir;
    const std::string original = "some old text\n";
    std::string input = dir.File("in.txt");
    if (std::string(c.input) == "file")
        WriteFileBytes(input, original);
    else if (std::string(c.input) == "folder")
        std::filesystem::create_directory(input);
    // A relative output is placed inside the test folder, so "missing-folder/out.txt" lies in a
    // folder that does not exist; an absolute device path is used as it stands.
    std::string output = c.output;
    if (output == "folder") {
        output = dir.File("out");
        std::filesystem::create_directory(output);
    } else if (!output.empty() && output[0] != '/') {
        output = dir.File(output);
    }
    std::vector<std::string> all { "old", "new", input, output };
    // Only the first c.arguments entries are passed, so with three the empty output entry is
    // dropped.
    std::vector<std::string> args(all.begin(), all.begin() + c.arguments);

    ProgramResult r = RunTextswapProgram(args);

    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    if (std::string(c.input) == "file") {
        EXPECT_EQ(ReadFileBytes(input), original);
    }
    std::vector<std::string> expected { "in.txt" };
    if (std::string(c.output) == "folder")
        expected.push_back("out");
    // With the input missing, the folder must stay empty.
    if (std::string(c.input) == "missing")
        expected.clear();
    EXPECT_EQ(FolderEntries(dir.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, TextswapFailure, ::testing::ValuesIn(kFailures),
    [](const auto& info) { return std::string(info.param.name); });

// The mends around replacing the input.

TEST(TextswapReplace, LeavesAnExistingTmpFileOfTheUserAlone)
{
    TempDir dir;
    WriteFileBytes(dir.File("in.txt"), "old\n");
    // This is the name a temporary file beside the input would likely take; the program must
    // neither overwrite it nor remove it.
    WriteFileBytes(dir.File("in.txt.tmp"), "the user's own file");
    ASSERT_EQ(RunTextswapProgram({ "old", "new", dir.File("in.txt") }).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), Utf16File(u"new\r\n"));
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt.tmp")), "the user's own file");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string> { "in.txt", "in.txt.tmp" }));
}

TEST(TextswapReplace, KeepsThePermissionBits)
{
    // Each mode gets a fresh folder, and 0444 has no write bit at all, yet the file is still
    // expected replaced with the same bits.
    for (mode_t mode : { 0640, 0604, 0444, 0755 }) {
        TempDir dir;
        WriteFileBytes(dir.File("in.txt"), "old\n");
        ASSERT_EQ(chmod(dir.File("in.txt").c_str(), mode), 0);
        ASSERT_EQ(RunTextswapProgram({ "old", "new", dir.File("in.txt") }).exitCode, 0);
        struct stat st { };
        ASSERT_EQ(stat(dir.File("in.txt").c_str(), &st), 0);
        // 07777 keeps the permission bits and the setuid, setgid and sticky bits while dropping
        // the file type; std::oct prints the mode in octal on a failure.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), Utf16File(u"new\r\n"));
    }
}

TEST(TextswapReplace, FourthArgumentNamingTheInputReplacesIt)
{
    struct Naming {
        const char* how;
        // Builds the fourth argument inside the folder, and some namings first create the link
        // they return.
        std::string (*make)(const TempDir&);
    };
    const Naming namings[] = {
        { "the same name", [](const TempDir& d) { return d.File("in.txt"); } },
        { "another spelling", [](const TempDir& d) { return d.Path() + "/./in.txt"; } },
        { "a symbolic link",
            [](const TempDir& d) {
                std::filesystem::create_symlink("in.txt", d.File("link.txt"));
                return d.File("link.txt");
            } },
        { "a hard link",
            [](const TempDir& d) {
                std::filesystem::create_hard_link(d.File("in.txt"), d.File("hard.txt"));
                return d.File("hard.txt");
            } },
    };
    for (const Naming& n : namings) {
        TempDir dir;
        WriteFileBytes(dir.File("in.txt"), "an old line\n");
        std::string output = n.make(dir);
        ProgramResult r = RunTextswapProgram({ "old", "new", dir.File("in.txt"), output });
        EXPECT_EQ(r.exitCode, 0) << n.how;
        EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), Utf16File(u"an new line\r\n")) << n.how;
        if (std::string(n.how) == "a symbolic link") {
            // The link must still be a link, which means the new text reached in.txt through it.
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
        }
    }
}

TEST(TextswapReplace, InputThroughALinkReplacesTheFileAndKeepsTheLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteFileBytes(dir.File("real/in.txt"), "old\n");
    std::filesystem::create_symlink("real/in.txt", dir.File("link.txt"));
    ASSERT_EQ(RunTextswapProgram({ "old", "new", dir.File("link.txt") }).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFileBytes(dir.File("real/in.txt")), Utf16File(u"new\r\n"));
    // Nothing is left beside the real file either, and link.txt still points at it.
    EXPECT_EQ(FolderEntries(dir.File("real")), std::vector<std::string> { "in.txt" });
}

TEST(TextswapReplace, WriteErrorKeepsTheInputAndRemovesThePartialOutput)
{
    TempDir dir;
    std::string original;
    for (int i = 0; i < 4000; ++i)
        original += "line " + std::to_string(i) + " old\n";
    WriteFileBytes(dir.File("in.txt"), original);
    RunOptions options;
    options.fileSizeLimit = 4096; // the UTF-16 output grows past it, the input is not written
    ProgramResult r = RunTextswapProgram({ "old", "new", dir.File("in.txt") }, options);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string> { "in.txt" });

    // With an output file, the partial out.txt must be gone as well.
    r = RunTextswapProgram({ "old", "new", dir.File("in.txt"), dir.File("out.txt") }, options);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string> { "in.txt" });
}

// What is not a regular file is never replaced: a pipe or device stays what it is.

// Makes a character device like /dev/null at the path; false where the test may not (not root, or
// no right to make devices). The real /dev/null is never used: a wrong build could replace it.
bool MakeNullDevice(const std::string& path)
{
    // Making a character device needs privilege, and the caller skips the case when this fails.
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// A FIFO with bytes waiting in it, held open by the test (not by the program it starts).
struct FedFifo {
    int fd = -1;
    explicit FedFifo(const std::string& path, const std::string& bytes)
    {
        if (mkfifo(path.c_str(), 0644) == 0)
            fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); // never waits for the other end
        // A short write closes the FIFO and leaves fd at -1, which the tests assert against.
        if (fd >= 0 && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            Close();
    }
    ~FedFifo() { Close(); }
    int Unread() const
    {
        int n = 0;
        // FIONREAD counts the bytes still in the FIFO; it gives -1 once fd is closed.
        return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
    }
    // Once the program has ended or taken every byte: it then reads the end of the FIFO.
    ProgramResult FinishWhenRead(pid_t pid, const std::string& captureDir)
    {
        // A timeout only records a failure, and the run is still closed and waited for.
        EXPECT_TRUE(WaitFor([&] { return HasEnded(pid) || Unread() == 0; }));
        // Closing drops the last writer, so a program waiting on the empty FIFO reads end of file
        // and can end.
        Close();
        return FinishTextswapProgram(pid, captureDir);
    }
    void Close()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

enum class Kind { Fifo, Device, Link, Regular };

Kind KindOf(const std::string& path)
{
    struct stat st { };
    // lstat reports a link itself, not its target; a missing path counts as Regular, so a FIFO or
    // device that was replaced by nothing fails the kind check.
    if (lstat(path.c_str(), &st) != 0)
        return Kind::Regular;
    return S_ISFIFO(st.st_mode) ? Kind::Fifo
        : S_ISCHR(st.st_mode)   ? Kind::Device
        : S_ISLNK(st.st_mode)   ? Kind::Link
                                : Kind::Regular;
}

void PrintTo(Kind kind, std::ostream* os)
{
    // Indexed by the enumerator's value, so the order must follow Kind.
    const char* names[] = { "a FIFO", "a device", "a link", "a regular file" };
    *os << names[static_cast<int>(kind)];
}

struct NotRegularCase {
    const char* name;
    Kind kind; // what the input is: a FIFO, a device, or a link to the program's standard input, a pipe
    bool namedAsOutput; // the input is given as <output> too
};

const NotRegularCase kNotRegular[] = {
    { "Fifo", Kind::Fifo, false },
    { "FifoNamedAsOutputToo", Kind::Fifo, true },
    { "CharacterDevice", Kind::Device, false },
    { "LinkToAPipeOnStandardInput", Kind::Link, false },
};

void PrintTo(const NotRegularCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextswapNotRegularInput : public ::testing::TestWithParam<NotRegularCase> { };

TEST_P(TextswapNotRegularInput, IsNotReplacedAndExitsWith2)
{
    const NotRegularCase& c = GetParam();
    TempDir dir, capture;
    const std::string input = dir.File("in");
    const std::string text = "an old line\n";
    std::unique_ptr<FedFifo> fifo;
    int pipeEnds[2] = { -1, -1 };
    RunOptions options;
    if (c.kind == Kind::Fifo) {
        fifo = std::make_unique<FedFifo>(input, text);
        ASSERT_GE(fifo->fd, 0);
    } else if (c.kind == Kind::Device) {
        if (!MakeNullDevice(input))
            GTEST_SKIP() << "no device can be made here";
    } else {
        // In the opening process, /proc/self/fd/0 resolves to its own standard input, here the
        // pipe. After the write end is closed, the pipe holds the text and then end of file.
        std::filesystem::create_symlink("/proc/self/fd/0", input);
        // dup2 gives the child's fd 0 without close-on-exec, while both original ends close at
        // exec.
        ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        ASSERT_EQ(write(pipeEnds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(pipeEnds[1]);
        options.standardInput = pipeEnds[0];
    }
    std::vector<std::string> args { "old", "new", input };
    if (c.namedAsOutput)
        args.push_back(input);

    const pid_t pid = StartTextswapProgram(args, options, capture.Path());
    ASSERT_GT(pid, 0);
    int unread = -1;
    ProgramResult r;
    if (fifo) {
        EXPECT_TRUE(WaitFor([&] { return HasEnded(pid) || fifo->Unread() == 0; }));
        // Taken before FinishWhenRead closes the FIFO; the full text.size() means the program
        // never read from it.
        unread = fifo->Unread();
        r = fifo->FinishWhenRead(pid, capture.Path());
    } else {
        r = FinishTextswapProgram(pid, capture.Path());
    }
    if (pipeEnds[0] >= 0)
        close(pipeEnds[0]);

    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The input must still be the same kind of file, with nothing created beside it.
    EXPECT_EQ(KindOf(input), c.kind);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string> { "in" });
    if (fifo) {
        EXPECT_EQ(unread, static_cast<int>(text.size())) << "the FIFO was read";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextswapNotRegularInput, ::testing::ValuesIn(kNotRegular),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe or device given as <output> is written into; a pipe as <file> is read, when the result
// goes elsewhere.
struct StreamCase {
    const char* name;
    Kind input; // Regular or Fifo
    Kind output; // Fifo, Device, Link (to the program's standard output, a pipe) or Regular
};

const StreamCase kStreams[] = {
    { "OutputFifo", Kind::Regular, Kind::Fifo },
    { "OutputCharacterDevice", Kind::Regular, Kind::Device },
    { "OutputLinkToAPipeOnStandardOutput", Kind::Regular, Kind::Link },
    { "InputFifoToAFile", Kind::Fifo, Kind::Regular },
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextswapStream : public ::testing::TestWithParam<StreamCase> { };

TEST_P(TextswapStream, IsWrittenOrReadInPlace)
{
    const StreamCase& c = GetParam();
    TempDir dir, capture;
    const std::string input = dir.File("in");
    const std::string output = dir.File("out");
    const std::string text = "an old line\n";
    std::unique_ptr<FedFifo> inputFifo;
    if (c.input == Kind::Fifo) {
        inputFifo = std::make_unique<FedFifo>(input, text);
        ASSERT_GE(inputFifo->fd, 0);
    } else {
        WriteFileBytes(input, text);
    }
    int reader = -1; // where the test reads what the program wrote into a pipe
    int pipeEnds[2] = { -1, -1 };
    RunOptions options;
    if (c.output == Kind::Fifo) {
        ASSERT_EQ(mkfifo(output.c_str(), 0644), 0);
        // A non-blocking open for reading succeeds with no writer, and the reader it creates lets
        // the program open the FIFO for writing; the bytes then wait for the test.
        reader = open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); // so that the program's open does not wait
        ASSERT_GE(reader, 0);
    } else if (c.output == Kind::Device) {
        if (!MakeNullDevice(output))
            GTEST_SKIP() << "no device can be made here";
    } else if (c.output == Kind::Link) {
        // In the opening process this resolves to its standard output, here the write end of the
        // pipe.
        std::filesystem::create_symlink("/proc/self/fd/1", output);
        ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        options.standardOutput = pipeEnds[1];
        reader = pipeEnds[0];
    }

    const pid_t pid = StartTextswapProgram({ "old", "new", input, output }, options, capture.Path());
    ASSERT_GT(pid, 0);
    // A FIFO input is finished through FedFifo, so the program sees end of file after the text.
    ProgramResult r
        = inputFifo ? inputFifo->FinishWhenRead(pid, capture.Path()) : FinishTextswapProgram(pid, capture.Path());
    // The parent's write end stays open until the program has ended.
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(KindOf(input), c.input);
    EXPECT_EQ(KindOf(output), c.output);
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string> { "in", "out" }));
    const std::string expected = Utf16File(u"an new line\r\n");
    if (reader >= 0) {
        // Small enough to wait in the pipe whole after the program ended.
        std::string got(64, '\0');
        // One read is enough: the expected 28 bytes (the BOM plus 13 units) fit in 64. Nothing
        // read, or an error, gives an empty string.
        const ssize_t n = read(reader, got.data(), got.size());
        got.resize(n > 0 ? static_cast<size_t>(n) : 0);
        EXPECT_EQ(got, expected);
        close(reader);
    } else if (c.output == Kind::Regular) {
        EXPECT_EQ(ReadFileBytes(output), expected);
    }
    if (c.input == Kind::Regular) {
        EXPECT_EQ(ReadFileBytes(input), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextswapStream, ::testing::ValuesIn(kStreams),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextswapArguments, FileNamesArePassedThroughAsBytes)
{
    // Neither name is UTF-8: the system keeps names as bytes, and so must the program.
    const std::string inName = "in-\xFF\xFE.txt";
    const std::string outName = "out-caf\xE9.txt";
    // SCOPED_TRACE labels each failure with the mode it happened in.
    for (bool fourth : { false, true }) {
        SCOPED_TRACE(fourth);
        TempDir dir;
        WriteFileBytes(dir.File(inName), "old \xE2\x98\x83\n");
        std::vector<std::string> args { "\xE2\x98\x83", "new", dir.File(inName) };
        if (fourth)
            args.push_back(dir.File(outName));
        ProgramResult r = RunTextswapProgram(args, { "C.UTF-8" });
        EXPECT_EQ(r.exitCode, 0);
        // The multibyte character named by find is replaced, while "old" is left, since it is not
        // the find text here.
        EXPECT_EQ(ReadFileBytes(dir.File(fourth ? outName : inName)), Utf16File(u"old new\r\n"));
        std::vector<std::string> expected { inName };
        if (fourth)
            expected.push_back(outName);
        EXPECT_EQ(FolderEntries(dir.Path()), expected);
    }
}

TEST(TextswapArguments, BeyondTheFourthAreIgnored)
{
    TempDir dir;
    WriteFileBytes(dir.File("in.txt"), "old\n");
    // The arguments after the fourth change nothing, and the input stays as it was because an
    // output was named.
    ProgramResult r = RunTextswapProgram({ "old", "new", dir.File("in.txt"), dir.File("out.txt"), "more", "and more" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), Utf16File(u"new\r\n"));
    EXPECT_EQ(ReadFileBytes(dir.File("in.txt")), "old\n");
}

} // namespace

// Runs the built textswap program for the tests: in a chosen locale, optionally with a limit on
// the size of the files it writes, capturing what it prints.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace textswaptest {

struct ProgramResult {
    int exitCode = -1; // -1: not run or ended by a signal
    std::string out;
    std::string err;
};

struct RunOptions {
    // "C.UTF-8", or "latin1" for the generated ISO-8859-1 locale.
    std::string locale = "C.UTF-8";
    // RLIMIT_FSIZE in bytes (writes beyond it fail with EFBIG), or -1 for none.
    long long fileSizeLimit = -1;
    // Descriptors the program gets as its standard input and output, or -1 for the test's own
    // input and the captured output.
    int standardInput = -1;
    int standardOutput = -1;
};

// Runs textswap with the arguments and waits for it.
ProgramResult RunTextswapProgram(const std::vector<std::string>& args, const RunOptions& options = {});
// Starts textswap without waiting; Finish waits for it.
pid_t StartTextswapProgram(
    const std::vector<std::string>& args, const RunOptions& options, const std::string& outputDir);
ProgramResult FinishTextswapProgram(pid_t pid, const std::string& outputDir);

// Whether the started program has ended (and is not waited for yet).
bool HasEnded(pid_t pid);
// Whether the process waits for a file lock that another one holds.
bool WaitsForLock(pid_t pid);
// Checks the condition until it holds; false when it has not after a minute (a hung run).
bool WaitFor(const std::function<bool()>& condition);

// The folder for LOCPATH holding an ISO-8859-1 locale named "en_US.ISO-8859-1", generated once
// with localedef; empty when it cannot be made here.
std::string Latin1LocaleDir();

// The bytes Textswap writes for the text: the UTF-16LE BOM, then the UTF-16LE units.
std::string Utf16File(const std::u16string& text);

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& dir);

} // namespace textswaptest

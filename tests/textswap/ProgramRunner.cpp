/*
 * Starts the textswap program in a child process with a locale environment chosen by the test,
 * sends its standard output and error into two files of a folder, and reads them back once the
 * child is waited for. Start and Finish split a run, so a test can act while the program is still
 * running. Meanwhile it can poll /proc with HasEnded and WaitsForLock inside WaitFor until a state
 * is reached. Run joins the two halves over a temporary folder, and Latin1LocaleDir builds, once
 * per test process, the locale folder that the child's LOCPATH points at.
 */
#include "tests/textswap/ProgramRunner.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace textswaptest {

namespace {

    // Drops every locale variable of the test's own environment, so that only the options decide
    // the program's locale; the LC_ALL added last then overrides every category.
    std::vector<std::string> ChildEnvironment(const RunOptions& options)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("LC_", 0) == 0 || v.rfind("LANG=", 0) == 0 || v.rfind("LANGUAGE=", 0) == 0
                || v.rfind("LOCPATH=", 0) == 0)
                continue;
            env.push_back(v);
        }
        if (options.locale == "latin1") {
            env.push_back("LOCPATH=" + Latin1LocaleDir());
            env.push_back("LC_ALL=en_US.ISO-8859-1");
        } else {
            env.push_back("LC_ALL=" + options.locale);
        }
        return env;
    }

} // namespace

pid_t StartTextswapProgram(
    const std::vector<std::string>& args, const RunOptions& options, const std::string& outputDir)
{
    // The environment and the capture paths are built in the parent before fork, and the child
    // inherits them.
    std::vector<std::string> env = ChildEnvironment(options);
    std::string outPath = outputDir + "/stdout", errPath = outputDir + "/stderr";
    // The parent returns at once with the child's pid, or with -1 when fork failed, which Finish
    // then treats as a run that never happened.
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126 here and 127 after a failed execve lie outside the codes 0 to 3 the tests expect, so a
    // launch that went wrong fails the test rather than passing it.
    if (out < 0 || err < 0)
        _exit(126);
    if (options.standardInput >= 0)
        dup2(options.standardInput, 0);
    // A given standardOutput takes the place of the capture file, which then stays empty.
    dup2(options.standardOutput >= 0 ? options.standardOutput : out, 1);
    dup2(err, 2);
    if (options.fileSizeLimit >= 0) {
        // Soft and hard limits are both set, so the program cannot raise the soft limit again.
        rlimit limit { static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit) };
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN); // kept over exec: a write beyond the limit then fails with EFBIG
    }
    // argv[0] is the program's path, and execve does no PATH search.
    std::vector<char*> argv { const_cast<char*>(TEXTSWAP_PROGRAM) };
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // env outlives the execve call, so the pointers stay valid until the process image is
    // replaced.
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(TEXTSWAP_PROGRAM, argv.data(), envp.data());
    _exit(127);
}

ProgramResult FinishTextswapProgram(pid_t pid, const std::string& outputDir)
{
    ProgramResult result;
    int status = 0;
    // Only a normal exit sets exitCode; a signal, a failed wait or a pid of -1 leave it at -1, yet
    // both capture files are read in every case.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = testsupport::ReadFileBytes(outputDir + "/stdout");
    result.err = testsupport::ReadFileBytes(outputDir + "/stderr");
    return result;
}

bool HasEnded(pid_t pid)
{
    // The state follows the name in parentheses, which may itself hold any character.
    const std::string stat = testsupport::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    // rfind, because the name may hold ')'. For "42 (a) b) Z ..." the last ')' comes right before
    // " Z". A missing stat file, for a reaped or unknown process, has no ')' and counts as ended;
    // Z is a zombie, one that has ended but is not yet waited for.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

bool WaitsForLock(pid_t pid)
{
    // A waiting lock is listed as "<n>: -> FLOCK ADVISORY WRITE <pid> ...".
    std::istringstream locks(testsupport::ReadFileBytes("/proc/locks"));
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode, owner;
        // For a held lock the second field is the lock type, so only a waiting lock has "->" there
        // and its sixth field is the owner's pid; a lock of any type matches.
        if (fields >> number >> arrow >> kind >> advisory >> mode >> owner && arrow == "->"
            && owner == std::to_string(pid))
            return true;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        // Polls once a millisecond.
        usleep(1000);
    }
    return true;
}

ProgramResult RunTextswapProgram(const std::vector<std::string>& args, const RunOptions& options)
{
    // The capture folder lives only for this call, and Finish has read both files before it is
    // removed.
    testsupport::TempDir capture;
    return FinishTextswapProgram(StartTextswapProgram(args, options, capture.Path()), capture.Path());
}

std::string Latin1LocaleDir()
{
    // A function-local static: built once per process with thread-safe initialisation, and an
    // empty result is kept too, so a failed build is not tried again.
    static std::string made = [] {
        namespace fs = std::filesystem;
        std::string dir = std::string(TEST_WORK_DIR) + "/locales";
        std::string name = dir + "/en_US.ISO-8859-1";
        if (fs::exists(name + "/LC_CTYPE"))
            return dir;
        // Built beside and renamed into place, so that tests running at the same time agree.
        fs::create_directories(dir);
        // The pid in the scratch name keeps test processes that run at the same time out of each
        // other's way.
        std::string scratch = dir + "/make-" + std::to_string(getpid());
        fs::create_directories(scratch);
        std::string command = "localedef -i en_US -f ISO-8859-1 " + scratch + "/en_US.ISO-8859-1 >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        (void)rc; // localedef reports warnings by its exit code; the files decide
        std::error_code ec;
        if (fs::exists(scratch + "/en_US.ISO-8859-1/LC_CTYPE"))
            fs::rename(scratch + "/en_US.ISO-8859-1", name, ec);
        fs::remove_all(scratch, ec);
        return fs::exists(name + "/LC_CTYPE") ? dir : std::string();
    }();
    return made;
}

std::string Utf16File(const std::u16string& text)
{
    // Each unit is written low byte first; u"a" gives FF FE 61 00. A character beyond U+FFFF
    // already arrives as two surrogate units, and each of them is written on its own.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, and the tests compare against fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace textswaptest

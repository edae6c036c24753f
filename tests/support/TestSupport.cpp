/*
 * Gives tests POSIX helpers: a temporary directory deleted with its contents, whole-file reads and
 * writes, a program run by fork and exec that returns its exit code, environment changes undone in
 * reverse order, and one home directory per process. Each ScopedHome empties that home and points
 * HOME, ODBCINI and XDG_DATA_HOME into it.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir()
{
    std::string base = std::filesystem::temp_directory_path().string();
    std::string tmpl = base + "/merivane-test-XXXXXX";
    // mkdtemp fills in the X's in the buffer itself, so tmpl must be writable.
    char* made = mkdtemp(tmpl.data());
    if (!made)
        throw std::runtime_error("mkdtemp failed");
    m_path = made;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream failed and yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    // symlink_status counts a dangling link as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

int RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // When execv fails, the child ends with 127 through _exit, so it runs no exit handlers of
        // the copied parent.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    // Returns -1 when fork or wait fails or the program died from a signal. A program exiting with
    // 127 looks the same as a failed exec.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedEnv::~ScopedEnv()
{
    // Restoring in reverse order means a name set twice ends at its first saved value, the
    // original.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->bWasSet)
            setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
}

void ScopedEnv::Set(const std::string& name, const std::string& value)
{
    const char* old = std::getenv(name.c_str());
    // Whether the variable was set is recorded, so one that was unset gets removed again rather
    // than set to empty.
    m_saved.push_back({ name, old != nullptr, old ? old : "" });
    setenv(name.c_str(), value.c_str(), 1);
}

namespace {

    const TempDir& ProcessHome()
    {
        // Created on first use and removed at process exit, when statics are destroyed.
        static TempDir home;
        return home;
    }

} // namespace

ScopedHome::ScopedHome()
{
    // The home is emptied rather than made anew, so Path() stays the same across tests.
    for (const auto& entry : std::filesystem::directory_iterator(Path()))
        std::filesystem::remove_all(entry.path());
    m_env.Set("HOME", Path());
    m_env.Set("ODBCINI", File(".odbc.ini"));
    m_env.Set("XDG_DATA_HOME", File(".local/share"));
}

const std::string& ScopedHome::Path() const
{
    return ProcessHome().Path();
}

std::string ScopedHome::File(const std::string& name) const
{
    return ProcessHome().File(name);
}

} // namespace testsupport

// Test helpers shared by every test binary: a temporary folder that removes itself, and whole-file
// reads and writes of bytes.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder below the test's work folder (or /tmp), removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Runs argv[0] with the arguments (no shell) and returns its exit code, or -1 when it could not
// be run or ended by a signal.
int RunProgram(const std::string& program, const std::vector<std::string>& args);

// Environment variables set for the life of the object, then put back as they were.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const std::string& name, const std::string& value);

private:
    struct Saved {
        std::string name;
        bool bWasSet;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

// A user's home for the life of the object: HOME, ODBCINI (unixODBC's user data sources, as
// ~/.odbc.ini) and XDG_DATA_HOME point into it, then back. One at a time: every ScopedHome of the
// process has the same folder, emptied first, because unixODBC keeps what it read of a data
// source for a while, whichever file ODBCINI names (a missing one too).
class ScopedHome {
public:
    ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::string& Path() const;
    // Path() + "/" + name.
    std::string File(const std::string& name) const;

private:
    ScopedEnv m_env;
};

} // namespace testsupport

#include "platform/sys/ConfigStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_pathsMutex;
std::vector<std::string> g_overridePaths;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

CString Trimmed(const CString& text)
{
    int first = 0;
    int last = text.GetLength();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.Mid(first, last - first);
}

// The paths named on standard error, with what was said of each: a file is named again only when
// what is wrong with it changes.
std::map<std::string, std::string> g_reported;

void Report(const std::string& path, const std::string& problem)
{
    {
        std::lock_guard<std::mutex> guard(g_pathsMutex);
        auto [it, bNew] = g_reported.try_emplace(path, problem);
        if (!bNew && it->second == problem)
            return;
        it->second = problem;
    }
    std::fprintf(stderr, "Merivane: the configuration file %s is not read: %s\n", path.c_str(), problem.c_str());
}

void Forget(const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_pathsMutex);
    g_reported.erase(path);
}

// The whole content of the file at path. Only a regular file is read (links followed): a device
// may never end and a FIFO may block for ever. False for a missing file, and for one that cannot
// be read, after naming it.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    // Not blocking: a FIFO without a writer would hold the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            Forget(path);
        else
            Report(path, std::strerror(errno));
        return false;
    }
    struct stat info { };
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = "it is not a regular file";
    char buffer[8192];
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got > 0)
            bytes.append(buffer, static_cast<size_t>(got));
        else if (got == 0)
            break;
        else if (errno != EINTR)
            problem = std::strerror(errno);
    }
    ::close(fd);
    if (!problem.empty()) {
        Report(path, problem);
        return false;
    }
    Forget(path);
    return true;
}

// The value of [section] name in the file at path; false when the file or the value is missing.
bool ReadFromFile(const std::string& path, const CString& section, const CString& name, CString& out)
{
    std::string utf8;
    if (!ReadWholeFile(path, utf8))
        return false;
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        utf8.erase(0, 3);
    CString text = CString::FromUtf8(utf8);

    bool bInSection = false;
    int pos = 0;
    while (pos <= text.GetLength()) {
        int end = text.Find(u'\n', pos);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(pos, end - pos);
        pos = end + 1;
        line.TrimRight(u'\r');
        line = Trimmed(line);
        if (line.IsEmpty() || line[0] == u';' || line[0] == u'#')
            continue;
        if (line[0] == u'[') {
            int close = line.Find(u']');
            bInSection = close > 0 && Trimmed(line.Mid(1, close - 1)).CompareNoCase(section) == 0;
            continue;
        }
        if (!bInSection)
            continue;
        int eq = line.Find(u'=');
        if (eq <= 0 || Trimmed(line.Left(eq)).CompareNoCase(name) != 0)
            continue;
        CString value = Trimmed(line.Mid(eq + 1));
        if (value.GetLength() >= 2 && value[0] == u'"' && value[value.GetLength() - 1] == u'"')
            value = value.Mid(1, value.GetLength() - 2);
        if (value.IsEmpty())
            return false;
        out = value;
        return true;
    }
    return false;
}

bool ParseDword(const CString& text, DWORD& out)
{
    CString digits = Trimmed(text);
    if (digits.IsEmpty() || digits.GetLength() > 10)
        return false;
    ULONGLONG value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        char16_t c = digits[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<ULONGLONG>(c - u'0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    out = static_cast<DWORD>(value);
    return true;
}

} // namespace

std::vector<std::string> CConfigStore::GetSearchPaths()
{
    {
        std::lock_guard<std::mutex> guard(g_pathsMutex);
        if (!g_overridePaths.empty())
            return g_overridePaths;
    }
    std::vector<std::string> paths;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (xdg && xdg[0] == '/')
        paths.push_back(std::string(xdg) + "/Quendrel/Merivane.ini");
    else if (home && *home)
        paths.push_back(std::string(home) + "/.config/Quendrel/Merivane.ini");
    paths.push_back("/etc/xdg/Quendrel/Merivane.ini");
    return paths;
}

void CConfigStore::SetSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> guard(g_pathsMutex);
    g_overridePaths = paths;
}

bool CConfigStore::ReadString(const CString& section, const CString& name, CString& out, std::string* pFile)
{
    for (const std::string& path : GetSearchPaths()) {
        if (ReadFromFile(path, section, name, out)) {
            if (pFile)
                *pFile = path;
            return true;
        }
    }
    return false;
}

bool CConfigStore::ReadDword(const CString& section, const CString& name, DWORD& out)
{
    for (const std::string& path : GetSearchPaths()) {
        CString text;
        if (ReadFromFile(path, section, name, text) && ParseDword(text, out))
            return true;
    }
    return false;
}

bool CConfigStore::ReadBool(const CString& section, const CString& name, bool& out)
{
    DWORD value = 0;
    if (!ReadDword(section, name, value))
        return false;
    out = value != 0;
    return true;
}

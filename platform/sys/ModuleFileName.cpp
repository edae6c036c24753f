#include "platform/sys/ModuleFileName.h"

#include <climits>
#include <unistd.h>

namespace {

CString g_override;

CString ProgramPath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so only the n bytes it reports are used; 0 or -1 gives an
    // empty path.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CString();
    return CString::FromUtf8(std::string_view(buffer, static_cast<size_t>(n)));
}

} // namespace

DWORD GetModuleFileName(void* hModule, LPTSTR lpFilename, DWORD nSize)
{
    if (hModule || !lpFilename || nSize == 0)
        return 0;
    // A nonempty override is answered without reading the link.
    const CString path = g_override.IsEmpty() ? ProgramPath() : g_override;
    if (path.IsEmpty()) {
        lpFilename[0] = 0;
        return 0;
    }
    // nSize 5 with a 10-character path copies 4 characters, terminates at index 4 and returns 4.
    const DWORD n = std::min<DWORD>(static_cast<DWORD>(path.GetLength()), nSize - 1);
    for (DWORD i = 0; i < n; ++i)
        lpFilename[i] = path[static_cast<int>(i)];
    lpFilename[n] = 0;
    return n;
}

void SetModuleFileNameOverride(const CString& path)
{
    g_override = path;
}

#include "platform/ui/HtmlHelp.h"

#include "platform/sys/Process.h"

namespace {

std::function<bool(const CString&)> g_viewer;

// What HtmlHelp answers for an opened viewer: it has no window of ours to hand back.
HWND ViewerStarted()
{
    static int viewer = 0;
    return reinterpret_cast<HWND>(&viewer);
}

} // namespace

void SetHelpViewer(std::function<bool(const CString&)> viewer)
{
    g_viewer = std::move(viewer);
}

HWND HtmlHelp(HWND, LPCTSTR pszFile, UINT uCommand, DWORD_PTR)
{
    if (uCommand != HH_DISPLAY_TOPIC || !pszFile || !*pszFile)
        return nullptr;
    const CString file(pszFile);
    const bool started = g_viewer ? g_viewer(file) : StartDetachedProcess(u"xdg-open", { file }) != FALSE;
    return started ? ViewerStarted() : nullptr;
}

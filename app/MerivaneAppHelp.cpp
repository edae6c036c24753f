// The application's small services: the program file's version, the help file and the computer
// names of the network.
#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"
#include "platform/sys/FileVersion.h"
#include "platform/sys/ModuleFileName.h"
#include "platform/sys/NetworkComputers.h"
#include "platform/ui/HtmlHelp.h"
#include "platform/ui/Wnd.h"
#include "res/StringTable.h"

#include <fstream>
#include <vector>

// Cache shared by every GetComputerNames call; once it holds a list, no further lookup runs. An
// empty result is never stored, so a skipped or failed lookup is tried again on the next call.
CString CMerivaneApp::s_strComputerNames;

CString CMerivaneApp::GetFileVersionString()
{
    TCHAR szPath[260] = {};
    // A null module handle gives the path of the running executable. The 260-character buffer
    // starts zeroed, so the string handed on below is always terminated.
    GetModuleFileName(nullptr, szPath, 260);
    DWORD dwHandle = 0;
    // A size of 0 means the file has no version resource or cannot be read; the caller then gets
    // an empty string.
    const DWORD dwSize = GetFileVersionInfoSize(szPath, &dwHandle);
    if (dwSize == 0)
        return CString();
    std::vector<BYTE> block(dwSize);
    if (!GetFileVersionInfo(szPath, dwHandle, dwSize, block.data()))
        return CString();
    LPVOID pValue = nullptr;
    UINT nLength = 0;
    // The root path "\\" returns the fixed VS_FIXEDFILEINFO block rather than a string entry.
    if (!VerQueryValue(block.data(), u"\\", &pValue, &nLength))
        return CString();
    const auto* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    CString strVersion;
    strVersion.Format(u"%d.%d.%d.%d", static_cast<int>(HIWORD(pInfo->dwFileVersionMS)),
        static_cast<int>(LOWORD(pInfo->dwFileVersionMS)), static_cast<int>(HIWORD(pInfo->dwFileVersionLS)),
        static_cast<int>(LOWORD(pInfo->dwFileVersionLS)));
    return strVersion;
}

void CMerivaneApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    TCHAR szHelp[260] = {};
    // At most 259 characters are copied so the zeroed last slot ends the string; a longer path is
    // cut short.
    const int nCopy = std::min(m_strHelpFilePath.GetLength(), 259);
    for (int i = 0; i < nCopy; ++i)
        szHelp[i] = m_strHelpFilePath[i];
    CString strHelp(szHelp);
    // The text after the last dot is replaced. For example, "C:\Help\app.hlp" becomes
    // "C:\Help\app.CHM". A path without any dot keeps its name and gets no extension.
    const int nDot = strHelp.ReverseFind(u'.');
    if (nDot >= 0)
        strHelp = strHelp.Left(nDot) + u".CHM";
    // If the file cannot be opened, the request is dropped without a message.
    if (!std::ifstream(strHelp.ToUtf8(), std::ios::binary))
        return;
    HWND hWnd = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    switch (nCmd) {
    case HELP_CONTEXT:
        // HtmlHelp returns null when the context id has no topic; the file's default topic is then
        // shown instead.
        if (!HtmlHelp(hWnd, strHelp, HH_HELP_CONTEXT, dwData))
            HtmlHelp(hWnd, strHelp, HH_DISPLAY_TOPIC, 0);
        break;
    case HELP_FINDER:
        HtmlHelp(hWnd, strHelp, HH_DISPLAY_TOPIC, 0);
        break;
    default:
        break;
    }
}

CString CMerivaneApp::GetComputerNames()
{
    if (!s_strComputerNames.IsEmpty())
        return s_strComputerNames;
    // The original ran only on one platform family (0) and where the setting asks for names.
    if (m_nOSType != 0 || !m_bShowComputerNames)
        return CString();
    std::vector<CString> names;
    // On failure the user is warned and nothing is cached, so each later call repeats the lookup
    // and the warning.
    if (!GetNetworkComputerLookup().LookUpComputers(names)) {
        AfxMessageBox(LoadResString(IDS_NO_RIGHTS_COMPUTER_NAMES));
        return CString();
    }
    CString strList;
    // Every name is followed by ';'. For example, names A and B give "A;B;".
    for (const CString& name : names)
        strList.AppendFormat(u"%s;", name);
    s_strComputerNames = strList;
    return strList;
}

/*
 * Keeps window classes in one name-keyed map, made on first use and seeded with the built-in
 * tooltip class. Lookup, registration and removal all go through it. Each failure records its
 * error in a per-thread value that GetLastError reads; a success leaves that value unchanged.
 */
#include "platform/ui/WndClass.h"

#include "platform/base/String.h"

#include <map>

namespace {

struct ClassEntry {
    UINT style = 0;
    // A built-in class cannot be unregistered.
    bool bBuiltIn = false;
};

std::map<CString, ClassEntry>& Classes()
{
    static std::map<CString, ClassEntry> classes { { CString(u"tooltips_class32"),
        ClassEntry { CS_DROPSHADOW | CS_SAVEBITS, true } } };
    return classes;
}

thread_local DWORD t_lastError = 0;

} // namespace

BOOL GetClassInfo(HINSTANCE, LPCTSTR lpszClass, WNDCLASS* lpWndClass)
{
    auto it = lpszClass ? Classes().find(CString(lpszClass)) : Classes().end();
    if (it == Classes().end()) {
        t_lastError = ERROR_CLASS_DOES_NOT_EXIST;
        return FALSE;
    }
    if (lpWndClass) {
        lpWndClass->style = it->second.style;
        // The name points into the map's key, which stays put until the class is unregistered.
        lpWndClass->lpszClassName = it->first.GetString();
    }
    return TRUE;
}

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName) {
        t_lastError = ERROR_CLASS_ALREADY_EXISTS;
        return 0;
    }
    auto [it, added] = Classes().emplace(CString(lpWndClass->lpszClassName), ClassEntry { lpWndClass->style, false });
    if (!added) {
        t_lastError = ERROR_CLASS_ALREADY_EXISTS;
        return 0;
    }
    // The atom is 0xC000 plus the class count after the insert. The first class a program adds
    // joins the built-in one, giving 0xC002.
    return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL UnregisterClass(LPCTSTR lpszClassName, HINSTANCE)
{
    auto it = lpszClassName ? Classes().find(CString(lpszClassName)) : Classes().end();
    if (it == Classes().end() || it->second.bBuiltIn) {
        t_lastError = ERROR_CLASS_DOES_NOT_EXIST;
        return FALSE;
    }
    Classes().erase(it);
    return TRUE;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

// Window classes by name: a class gives its windows their class style (CS_*). The layer knows
// "tooltips_class32" (CS_DROPSHADOW | CS_SAVEBITS) from the start; a program may register more
// under new names and unregister its own. No toolkit here.
#pragma once

#include "platform/ui/Cursor.h"
#include "platform/ui/WinDef.h"

constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_DROPSHADOW = 0x00020000;

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;

using ATOM = WORD;

struct WNDCLASS {
    UINT style = 0;
    HINSTANCE hInstance = nullptr;
    LPCTSTR lpszClassName = nullptr;
};

// The class's attributes; FALSE (and ERROR_CLASS_DOES_NOT_EXIST) for a name not registered.
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpszClass, WNDCLASS* lpWndClass);
// A new class; 0 with ERROR_CLASS_ALREADY_EXISTS when the name is taken (or no name is given).
ATOM RegisterClass(const WNDCLASS* lpWndClass);
// FALSE for a name not registered or one of the layer's own classes.
BOOL UnregisterClass(LPCTSTR lpszClassName, HINSTANCE hInstance);
// The error of the last failed class call on this thread.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

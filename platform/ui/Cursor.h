// Mouse cursors: the standard shapes by id (LoadCursor(nullptr, IDC_ARROW) ...), the cursor shown
// now (SetCursor: on the window that is handling the current mouse message, else the window under
// the pointer), the pointer position, and the application's wait cursor, which shows over every
// window while one or more long operations run.
#pragma once

#include "platform/ui/WinDef.h"

struct HICON__;
using HCURSOR = HICON__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// A resource id given where a name is expected.
inline LPCTSTR MAKEINTRESOURCE(UINT_PTR id)
{
    return reinterpret_cast<LPCTSTR>(id);
}

// The standard cursors.
inline LPCTSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCTSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCTSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCTSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCTSTR const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCTSTR const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline LPCTSTR const IDC_NO = MAKEINTRESOURCE(32648);
inline LPCTSTR const IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCTSTR const IDC_APPSTARTING = MAKEINTRESOURCE(32650);

// A standard cursor (hInstance null); null for an unknown id or a named resource, which the
// program does not carry.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// Shows the cursor (null: the default arrow) and returns the one shown before.
HCURSOR SetCursor(HCURSOR hCursor);
// The cursor last set (null before any).
HCURSOR GetCursor();
// The pointer in screen coordinates; moving it makes the window under it receive a mouse move.
BOOL GetCursorPos(POINT* lpPoint);
BOOL SetCursorPos(int x, int y);

// 1: one more long operation (the wait cursor shows); -1: one fewer (the last one takes it
// away); 0: shows it again when operations are still running.
void AfxDoWaitCursor(int nCode);

// The wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor() { AfxDoWaitCursor(1); }
    ~CWaitCursor() { AfxDoWaitCursor(-1); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxDoWaitCursor(0); }
};

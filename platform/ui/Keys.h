// The keyboard vocabulary of the original platform: the key messages, the virtual-key codes,
// the message form that PreTranslateMessage and the accelerator tables read, and the key state.
// No toolkit here.
#pragma once

#include "platform/ui/WinDef.h"

// The key messages (WM_KEYDOWN ... WM_SYSCHAR, WinDef.h) lie between these two.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYLAST = 0x0109;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12; // Alt
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70; // to VK_F24 = 0x87
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_F24 = 0x87;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_1 = 0xBA; // ';'
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF; // '/'
constexpr UINT VK_OEM_3 = 0xC0; // '`'
constexpr UINT VK_OEM_4 = 0xDB; // '['
constexpr UINT VK_OEM_5 = 0xDC; // '\'
constexpr UINT VK_OEM_6 = 0xDD; // ']'
constexpr UINT VK_OEM_7 = 0xDE; // '\''

// A key message as the message loop hands it to PreTranslateMessage: the window that has the
// focus, WM_KEYDOWN / WM_SYSKEYDOWN (Alt held, or F10) / WM_KEYUP / WM_SYSKEYUP, the virtual key
// and the key data (repeat count 1, the scan code in bits 16-23, Alt in bit 29, "was down" in bit
// 30, released in bit 31).
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
using LPMSG = MSG*;

// Bits of a key message's key data as OnKeyDown / OnKeyUp get them (its high word).
constexpr UINT KF_EXTENDED = 0x0100;
constexpr UINT KF_ALTDOWN = 0x2000;
constexpr UINT KF_REPEAT = 0x4000;
constexpr UINT KF_UP = 0x8000;

// The state of a key as of the input the program has seen: negative (the high bit) while the key
// is held, the low bit set while a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) is on. Shift,
// Control and Alt follow the keyboard events, the mouse buttons the mouse events, every other key
// its own presses and releases; the locks are read from the display server where it tells them
// (X11 through XKB) and are off elsewhere.
SHORT GetKeyState(int nVirtKey);
// The same state (input arrives on the one user-interface thread).
SHORT GetAsyncKeyState(int nVirtKey);
// The time in milliseconds of the input the program saw last (the message being handled): the
// display server's time of the event, or the program's clock for an event that carries none.
// Only differences between two such times mean anything.
LONG GetMessageTime();
// Whether the lock keys' state can be read on this display (false: GetKeyState reports them off).
bool CanReadLockKeys();

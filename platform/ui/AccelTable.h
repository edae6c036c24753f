// Accelerator tables: key combinations that stand for commands, read from the program's
// resources (res/Accelerators.txt, format in the file). A frame translates key presses of its
// table into WM_COMMAND from its PreTranslateMessage.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Keys.h"

#include <map>
#include <string_view>
#include <vector>

// An entry: the virtual key with the modifiers that must be held, and the command it stands for.
struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct HACCEL__;
// A loaded table (null: none). Tables live as long as the program.
using HACCEL = HACCEL__*;

// Table nID of the program's resources; null when there is none.
HACCEL LoadAccelerators(UINT nID);
// The entries of a table, in the resource's order (empty for null).
const std::vector<ACCEL>& GetAcceleratorEntries(HACCEL hAccel);

// For a WM_KEYDOWN or WM_SYSKEYDOWN whose key and held Shift, Control and Alt (exactly those)
// match an entry: sends WM_COMMAND (the command, code 1, no control) to hWnd and returns
// nonzero. When the command is an item of hWnd's menu that its update handler disables, nothing
// is sent but the key still counts as translated. 0 for any other message or key.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

// Reads every table of a template text; false with the line and reason in error.
bool ParseAcceleratorTables(std::string_view text, std::map<UINT, std::vector<ACCEL>>& out, CString& error);

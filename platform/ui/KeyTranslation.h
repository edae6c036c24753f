// Toolkit side of the keyboard: the virtual key of a toolkit key event, the key message built
// from it, and the modifier state the layer remembers from the events it saw. For the window
// classes' .cpp files only.
#pragma once

#include "platform/ui/Keys.h"

#include <qnamespace.h>

class QKeyEvent;

// The virtual-key code of the event's key; 0 when the key has none.
UINT ToVirtualKey(const QKeyEvent& event);
// The message of a key press or release for window hwnd; false when the key has no virtual key.
bool MakeKeyMessage(const QKeyEvent& event, HWND hwnd, MSG& msg);
// Records the modifiers held at an input event (GetKeyState answers from them).
void RememberModifiers(Qt::KeyboardModifiers modifiers);
// The state of lock key VK_CAPITAL, VK_NUMLOCK or VK_SCROLL as the display server tells it; false
// where it cannot be read (see CanReadLockKeys).
bool ReadLockKey(int nVirtKey);

// Toolkit side: the messages a toolkit input event stands for. Shared by the layer's .cpp files
// only (the keys themselves: KeyTranslation.h).
#pragma once

#include "platform/ui/Keys.h"

#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

struct CInputMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A key press: WM_KEYDOWN (WM_SYSKEYDOWN with Alt) and, when the key types a character, the
// WM_CHAR (WM_SYSCHAR) that follows it; a release: WM_KEYUP (WM_SYSKEYUP). Returns the count.
int KeyMessagesOf(const QKeyEvent* event, CInputMessage out[2]);
// A button press, release, double click or move at clientPos: FALSE for other buttons.
bool MouseMessageOf(const QMouseEvent* event, QPoint clientPos, CInputMessage& out);
// A wheel turn: WM_MOUSEWHEEL with the screen position.
CInputMessage WheelMessageOf(const QWheelEvent* event);
// The MK_* flags of buttons and modifiers.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

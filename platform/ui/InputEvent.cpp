/*
 * Turns toolkit key, mouse and wheel events into the message, wParam and lParam of the original
 * platform's input messages. KeyMessagesOf builds the key message through MakeKeyMessage and, on a
 * press, adds the character message that CharOf finds. The mouse and wheel functions fill wParam
 * with the MK_* flags from MouseKeyFlags and lParam with a packed point.
 */
#include "platform/ui/InputEvent.h"

#include "platform/ui/KeyTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The character a key press types, as the original platform delivers it: Ctrl with a letter
// gives the control character (Ctrl+V is 0x16), Enter a carriage return; 0 for none.
UINT CharOf(const QKeyEvent* event, UINT vk)
{
    Qt::KeyboardModifiers mods = event->modifiers();
    bool ctrl = (mods & Qt::ControlModifier) != 0;
    // Ctrl together with Alt skips the control characters and falls through to the fixed keys and
    // the event text below. Example: Ctrl+C has vk 0x43, giving 0x43 - 0x41 + 1 = 3.
    if (ctrl && !(mods & Qt::AltModifier)) {
        if (vk >= 'A' && vk <= 'Z')
            return vk - 'A' + 1;
        switch (vk) {
        case VK_OEM_4:
            return 0x1B;
        case VK_OEM_5:
            return 0x1C;
        case VK_OEM_6:
            return 0x1D;
        case VK_BACK:
            return 0x7F;
        case VK_RETURN:
            return 0x0A;
        default:
            return 0;
        }
    }
    // These keys get fixed characters whatever text the event carries.
    switch (vk) {
    case VK_RETURN:
        return 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    case VK_TAB:
        return 0x09;
    case VK_BACK:
        return 0x08;
    default:
        break;
    }
    QString text = event->text();
    if (text.isEmpty())
        return 0;
    char16_t c = text.at(0).unicode();
    // Cursor keys and the like report private-use or control texts on some platforms.
    if (c < 0x20 || c == 0x7F)
        return 0;
    // Only the first UTF-16 unit is returned, so a character outside the basic plane yields its
    // leading surrogate alone.
    return c;
}

} // namespace

int KeyMessagesOf(const QKeyEvent* event, CInputMessage out[2])
{
    MSG msg;
    if (!MakeKeyMessage(*event, nullptr, msg))
        return 0;
    out[0] = { msg.message, msg.wParam, msg.lParam };
    // A release gives only its key message; no character follows it.
    if (event->type() != QEvent::KeyPress)
        return 1;
    UINT ch = CharOf(event, static_cast<UINT>(msg.wParam));
    if (ch == 0)
        return 1;
    // The character message reuses the key message's key data, and is the system form when the key
    // message was.
    out[1] = { msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg.lParam };
    return 2;
}

UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

bool MouseMessageOf(const QMouseEvent* event, QPoint clientPos, CInputMessage& out)
{
    static constexpr UINT kLeft[] = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK };
    static constexpr UINT kRight[] = { WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK };
    static constexpr UINT kMiddle[] = { WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK };
    // Filled before the event type is checked, so out changes even when false is returned; wParam
    // holds the buttons still down after the event.
    out.wParam = MouseKeyFlags(event->buttons(), event->modifiers());
    out.lParam = MAKEPOINTLPARAM(clientPos.x(), clientPos.y());
    // kind indexes the tables above in the order press, release, double click.
    int kind;
    switch (event->type()) {
    case QEvent::MouseMove:
        out.message = WM_MOUSEMOVE;
        return true;
    case QEvent::MouseButtonPress:
        kind = 0;
        break;
    case QEvent::MouseButtonRelease:
        kind = 1;
        break;
    case QEvent::MouseButtonDblClick:
        kind = 2;
        break;
    default:
        return false;
    }
    switch (event->button()) {
    case Qt::LeftButton:
        out.message = kLeft[kind];
        return true;
    case Qt::RightButton:
        out.message = kRight[kind];
        return true;
    case Qt::MiddleButton:
        out.message = kMiddle[kind];
        return true;
    default:
        return false;
    }
}

CInputMessage WheelMessageOf(const QWheelEvent* event)
{
    QPoint global = event->globalPosition().toPoint();
    // Vertical turns take precedence; a purely horizontal turn is reported through the same
    // message.
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x();
    // Clamped to the SHORT range so the casts below keep the sign: a delta of -120 goes into the
    // high word as 0xFF88.
    delta = std::max(-32768, std::min(32767, delta));
    UINT keys = MouseKeyFlags(event->buttons(), event->modifiers());
    // lParam carries the screen position, unlike the client position that mouse messages carry.
    return { WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<SHORT>(delta))),
        MAKEPOINTLPARAM(global.x(), global.y()) };
}

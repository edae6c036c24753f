#include "platform/ui/InputEvent.h"

#include "platform/ui/KeyState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <set>

namespace {

Qt::KeyboardModifiers g_modifiers;
Qt::MouseButtons g_buttons;
std::set<UINT> g_keysDown;

struct KeyPair {
    int qtKey;
    UINT vk;
};

// Keys whose code does not follow from their character.
constexpr KeyPair kKeys[] = {
    { Qt::Key_Backspace, VK_BACK },
    { Qt::Key_Tab, VK_TAB },
    { Qt::Key_Backtab, VK_TAB },
    { Qt::Key_Clear, VK_CLEAR },
    { Qt::Key_Return, VK_RETURN },
    { Qt::Key_Enter, VK_RETURN },
    { Qt::Key_Shift, VK_SHIFT },
    { Qt::Key_Control, VK_CONTROL },
    { Qt::Key_Alt, VK_MENU },
    { Qt::Key_Pause, VK_PAUSE },
    { Qt::Key_CapsLock, VK_CAPITAL },
    { Qt::Key_Escape, VK_ESCAPE },
    { Qt::Key_Space, VK_SPACE },
    { Qt::Key_PageUp, VK_PRIOR },
    { Qt::Key_PageDown, VK_NEXT },
    { Qt::Key_End, VK_END },
    { Qt::Key_Home, VK_HOME },
    { Qt::Key_Left, VK_LEFT },
    { Qt::Key_Up, VK_UP },
    { Qt::Key_Right, VK_RIGHT },
    { Qt::Key_Down, VK_DOWN },
    { Qt::Key_Print, VK_SNAPSHOT },
    { Qt::Key_Insert, VK_INSERT },
    { Qt::Key_Delete, VK_DELETE },
    { Qt::Key_Help, VK_HELP },
    { Qt::Key_Meta, VK_LWIN },
    { Qt::Key_Menu, VK_APPS },
    { Qt::Key_NumLock, VK_NUMLOCK },
    { Qt::Key_ScrollLock, VK_SCROLL },
    { Qt::Key_Semicolon, VK_OEM_1 },
    { Qt::Key_Colon, VK_OEM_1 },
    { Qt::Key_Plus, VK_OEM_PLUS },
    { Qt::Key_Equal, VK_OEM_PLUS },
    { Qt::Key_Comma, VK_OEM_COMMA },
    { Qt::Key_Less, VK_OEM_COMMA },
    { Qt::Key_Minus, VK_OEM_MINUS },
    { Qt::Key_Underscore, VK_OEM_MINUS },
    { Qt::Key_Period, VK_OEM_PERIOD },
    { Qt::Key_Greater, VK_OEM_PERIOD },
    { Qt::Key_Slash, VK_OEM_2 },
    { Qt::Key_Question, VK_OEM_2 },
    { Qt::Key_QuoteLeft, VK_OEM_3 },
    { Qt::Key_AsciiTilde, VK_OEM_3 },
    { Qt::Key_BracketLeft, VK_OEM_4 },
    { Qt::Key_BraceLeft, VK_OEM_4 },
    { Qt::Key_Backslash, VK_OEM_5 },
    { Qt::Key_Bar, VK_OEM_5 },
    { Qt::Key_BracketRight, VK_OEM_6 },
    { Qt::Key_BraceRight, VK_OEM_6 },
    { Qt::Key_Apostrophe, VK_OEM_7 },
    { Qt::Key_QuoteDbl, VK_OEM_7 },
};

// Keys of the numeric pad.
constexpr KeyPair kKeypad[] = {
    { Qt::Key_Asterisk, VK_MULTIPLY },
    { Qt::Key_Plus, VK_ADD },
    { Qt::Key_Minus, VK_SUBTRACT },
    { Qt::Key_Period, VK_DECIMAL },
    { Qt::Key_Comma, VK_DECIMAL },
    { Qt::Key_Slash, VK_DIVIDE },
};

// Keys whose messages carry the extended-key bit.
bool IsExtended(UINT vk)
{
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// The character a key press types, as the original platform delivers it: Ctrl with a letter
// gives the control character (Ctrl+V is 0x16), Enter a carriage return; 0 for none.
UINT CharOf(const QKeyEvent* event, UINT vk)
{
    Qt::KeyboardModifiers mods = event->modifiers();
    bool ctrl = (mods & Qt::ControlModifier) != 0;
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
    return c;
}

} // namespace

UINT VirtualKeyOf(const QKeyEvent* event)
{
    int key = event->key();
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        for (const KeyPair& k : kKeypad)
            if (k.qtKey == key)
                return k.vk;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qtKey == key)
            return k.vk;
    return 0;
}

void NoteInputState(const QInputEvent* event)
{
    g_modifiers = event->modifiers();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        g_buttons = static_cast<const QMouseEvent*>(event)->buttons();
        break;
    case QEvent::KeyPress:
        if (UINT vk = VirtualKeyOf(static_cast<const QKeyEvent*>(event)))
            g_keysDown.insert(vk);
        break;
    case QEvent::KeyRelease:
        if (UINT vk = VirtualKeyOf(static_cast<const QKeyEvent*>(event)))
            g_keysDown.erase(vk);
        break;
    default:
        break;
    }
}

SHORT GetKeyState(int nVirtKey)
{
    bool down = false;
    switch (static_cast<UINT>(nVirtKey)) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        down = (g_modifiers & Qt::ShiftModifier) != 0;
        break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        down = (g_modifiers & Qt::ControlModifier) != 0;
        break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        down = (g_modifiers & Qt::AltModifier) != 0;
        break;
    case VK_LBUTTON:
        down = (g_buttons & Qt::LeftButton) != 0;
        break;
    case VK_RBUTTON:
        down = (g_buttons & Qt::RightButton) != 0;
        break;
    case VK_MBUTTON:
        down = (g_buttons & Qt::MiddleButton) != 0;
        break;
    default:
        down = g_keysDown.count(static_cast<UINT>(nVirtKey)) != 0;
        break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    return GetKeyState(nVirtKey);
}

int KeyMessagesOf(const QKeyEvent* event, CInputMessage out[2])
{
    UINT vk = VirtualKeyOf(event);
    if (vk == 0)
        return 0;
    bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    DWORD flags = 0;
    if (IsExtended(vk))
        flags |= KF_EXTENDED;
    if (alt)
        flags |= KF_ALTDOWN;
    bool press = event->type() == QEvent::KeyPress;
    if (press && event->isAutoRepeat())
        flags |= KF_REPEAT;
    if (!press)
        flags |= KF_UP | KF_REPEAT;
    WORD count = static_cast<WORD>(event->count() > 0 ? event->count() : 1);
    LPARAM lParam = MAKELPARAM(count, static_cast<WORD>(flags));
    bool sys = alt || vk == VK_F10;
    if (!press) {
        out[0] = { sys ? WM_SYSKEYUP : WM_KEYUP, vk, lParam };
        return 1;
    }
    out[0] = { sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam };
    UINT ch = CharOf(event, vk);
    if (ch == 0)
        return 1;
    out[1] = { alt ? WM_SYSCHAR : WM_CHAR, ch, lParam };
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
    out.wParam = MouseKeyFlags(event->buttons(), event->modifiers());
    out.lParam = MAKEPOINTLPARAM(clientPos.x(), clientPos.y());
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
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x();
    delta = std::max(-32768, std::min(32767, delta));
    UINT keys = MouseKeyFlags(event->buttons(), event->modifiers());
    return { WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<SHORT>(delta))),
        MAKEPOINTLPARAM(global.x(), global.y()) };
}

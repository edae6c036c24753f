/*
 * Maps toolkit key events to virtual-key codes and key messages, and keeps the input state that
 * GetKeyState, GetAsyncKeyState and GetMessageTime report. Each input event must pass through
 * RememberInput (or RememberModifiers for modifiers alone) before those queries can see it; both
 * update the file's shared modifier, button, held-key and time values. ToVirtualKey serves both
 * MakeKeyMessage and RememberInput, so a key without a virtual key neither produces a message nor
 * counts as held.
 */
#include "platform/ui/KeyTranslation.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <set>

namespace {

// State as of the last input event passed to RememberInput; g_keysDown holds the virtual keys
// pressed and not yet released, each once however often a press repeats.
Qt::KeyboardModifiers g_modifiers;
Qt::MouseButtons g_buttons;
std::set<UINT> g_keysDown;
LONG g_messageTime = 0;

// The unshifted key of a shifted symbol on the common layout, so that Shift+1 is the key '1'.
UINT ShiftedSymbolKey(int key)
{
    // The shifted and unshifted symbol of a key map to the same code; a key not listed gives 0,
    // which makes ToVirtualKey report no key.
    static const struct {
        int key;
        UINT vk;
    } symbols[] = {
        { Qt::Key_Exclam, '1' },
        { Qt::Key_At, '2' },
        { Qt::Key_NumberSign, '3' },
        { Qt::Key_Dollar, '4' },
        { Qt::Key_Percent, '5' },
        { Qt::Key_AsciiCircum, '6' },
        { Qt::Key_Ampersand, '7' },
        { Qt::Key_Asterisk, '8' },
        { Qt::Key_ParenLeft, '9' },
        { Qt::Key_ParenRight, '0' },
        { Qt::Key_Semicolon, VK_OEM_1 },
        { Qt::Key_Colon, VK_OEM_1 },
        { Qt::Key_Equal, VK_OEM_PLUS },
        { Qt::Key_Plus, VK_OEM_PLUS },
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
    for (const auto& s : symbols)
        if (s.key == key)
            return s.vk;
    return 0;
}

} // namespace

UINT ToVirtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Keypad digits and operators get their own codes; other keypad keys fall through to the
    // ordinary mapping, so keypad Enter becomes VK_RETURN.
    if (keypad) {
        // Example: keypad 7 gives VK_NUMPAD0 + 7 = 0x67.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            break;
        }
    }
    // Letters give the upper-case code whatever the Shift state, since the toolkit's letter key
    // codes are the upper-case ones.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    // Example: F10 is VK_F1 + 9 = 0x79, which MakeKeyMessage below treats as a system key.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return ShiftedSymbolKey(key);
    }
}

bool MakeKeyMessage(const QKeyEvent& event, HWND hwnd, MSG& msg)
{
    const UINT vk = ToVirtualKey(event);
    if (vk == 0)
        return false;
    const bool press = event.type() == QEvent::KeyPress;
    const bool alt = event.modifiers() & Qt::AltModifier;
    // Alt held (or F10 alone) makes it a system key, as the menu bar's keys are.
    const bool system = alt || vk == VK_F10;
    // Reset first so fields not set here, such as pt, keep their defaults.
    msg = MSG();
    msg.hwnd = hwnd;
    if (press)
        msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else
        msg.message = system ? WM_SYSKEYUP : WM_KEYUP;
    msg.wParam = vk;
    // Repeat count 1 in the low word and the low byte of the native scan code in bits 16-23.
    // Example: releasing a key with scan code 0x1E gives 0x001E0001 plus bits 30 and 31, that is
    // 0xC01E0001.
    uint32_t data = 1u | ((event.nativeScanCode() & 0xFFu) << 16);
    if (alt)
        data |= 1u << 29;
    // Bit 30 is set on every release and on auto-repeated presses, but not on a first press.
    if (!press || event.isAutoRepeat())
        data |= 1u << 30;
    if (!press)
        data |= 1u << 31;
    // The cast through int32_t sign-extends, so a set bit 31 gives a negative lParam where LPARAM
    // is wider.
    msg.lParam = static_cast<LPARAM>(static_cast<int32_t>(data));
    msg.time = static_cast<DWORD>(event.timestamp());
    return true;
}

void RememberModifiers(Qt::KeyboardModifiers modifiers)
{
    g_modifiers = modifiers;
}

void RememberInput(const QInputEvent& event)
{
    g_modifiers = event.modifiers();
    // A zero timestamp means the event carries none; a clock started at the first such event
    // supplies the time instead.
    if (event.timestamp()) {
        g_messageTime = static_cast<LONG>(static_cast<DWORD>(event.timestamp()));
    } else {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        g_messageTime = static_cast<LONG>(static_cast<DWORD>(clock.elapsed()));
    }
    // Buttons come from mouse events only; key presses and releases add and remove held virtual
    // keys.
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        g_buttons = static_cast<const QMouseEvent&>(event).buttons();
        break;
    case QEvent::KeyPress:
        if (UINT vk = ToVirtualKey(static_cast<const QKeyEvent&>(event)))
            g_keysDown.insert(vk);
        break;
    case QEvent::KeyRelease:
        if (UINT vk = ToVirtualKey(static_cast<const QKeyEvent&>(event)))
            g_keysDown.erase(vk);
        break;
    default:
        break;
    }
}

SHORT GetKeyState(int nVirtKey)
{
    // The high bit, so the SHORT is negative while the key is held.
    const auto down = static_cast<SHORT>(0x8000);
    switch (static_cast<UINT>(nVirtKey)) {
    // Left and right variants answer from the same modifier flag, so the two sides cannot be told
    // apart.
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return (g_modifiers & Qt::ShiftModifier) ? down : 0;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        return (g_modifiers & Qt::ControlModifier) ? down : 0;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return (g_modifiers & Qt::AltModifier) ? down : 0;
    case VK_LBUTTON:
        return (g_buttons & Qt::LeftButton) ? down : 0;
    case VK_RBUTTON:
        return (g_buttons & Qt::RightButton) ? down : 0;
    case VK_MBUTTON:
        return (g_buttons & Qt::MiddleButton) ? down : 0;
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        // Lock keys report their toggle in the low bit, never the held bit.
        return ReadLockKey(nVirtKey) ? 1 : 0;
    default:
        // Any other key reads as held while its last seen press has no release yet; keys never
        // seen read as 0.
        return g_keysDown.count(static_cast<UINT>(nVirtKey)) ? down : 0;
    }
}

LONG GetMessageTime()
{
    return g_messageTime;
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    // Input is handled on one thread, so the last seen state serves both queries.
    return GetKeyState(nVirtKey);
}

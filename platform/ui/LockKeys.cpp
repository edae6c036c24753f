// The lock keys' state from an X11 display through XKB. Other displays (Wayland, the offscreen
// platform) do not tell it: the locks then read as off.
#include "platform/ui/KeyTranslation.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// After the toolkit's headers: the X11 headers define names (None, KeyPress ...) the toolkit uses.
#include <X11/XKBlib.h>

namespace {

Display* X11Display()
{
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
#endif
    return nullptr;
}

} // namespace

bool CanReadLockKeys()
{
    return X11Display() != nullptr;
}

bool ReadLockKey(int nVirtKey)
{
    Display* display = X11Display();
    if (!display)
        return false;
    const char* name = nVirtKey == VK_CAPITAL ? "Caps Lock" : nVirtKey == VK_NUMLOCK ? "Num Lock" : "Scroll Lock";
    Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != False;
}

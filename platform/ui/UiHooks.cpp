// The application-wide hooks of the layer: every key press and release is offered to
// PreTranslateMessage before its widget sees it, a change of the application's palette reaches
// every window as WM_SYSCOLORCHANGE, and the idle updates run whenever the event loop has nothing
// left to do. A Shift+F10 or Menu key press that no window translated asks the focus window for
// its context menu from the keyboard (WM_CONTEXTMENU at -1, -1), as the original platform's
// default handling does; where the display server sends its own context menu event for the Menu
// key, that second one is dropped. Alt with a character that nothing took types nothing into a
// field (the desktop's warning sound instead), as the platform's dialogs treat it.
#include "platform/ui/KeyTranslation.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>

namespace {

// Offers key events to the windows' PreTranslateMessage, from the focus window up to its
// top-level window, and hears of the application's palette changing. The toolkit delivers a key the focus widget
// ignores to each parent in turn; that is one key, offered once.
class CKeyHook : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationPaletteChange && receiver == qApp)
            PostSysColorChange();
        if (type == QEvent::ContextMenu && m_bKeyboardMenuSent && event->spontaneous()
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            m_bKeyboardMenuSent = false;
            return true;
        }
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            m_bKeyboardMenuSent = false;
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::Wheel)
                RememberModifiers(static_cast<QInputEvent*>(event)->modifiers());
            m_pLastEvent = nullptr;
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        RememberModifiers(key->modifiers());
        if (!receiver->isWidgetType()) {
            m_pLastEvent = nullptr;
            return false;
        }
        auto* widget = static_cast<QWidget*>(receiver);
        const bool propagated = event == m_pLastEvent && type == m_lastType && m_pLastReceiver
            && m_pLastReceiver != widget && widget->isAncestorOf(m_pLastReceiver);
        m_pLastEvent = event;
        m_lastType = type;
        m_pLastReceiver = widget;
        if (propagated)
            return false;
        if (Offer(widget, *key))
            return true;
        if (type == QEvent::KeyPress && IsContextMenuKey(*key) && !QApplication::activePopupWidget()) {
            // The event goes to the widget that has the keyboard: the receiver.
            const QPoint at = widget->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), key->modifiers());
            QCoreApplication::sendEvent(widget, &menu);
            m_bKeyboardMenuSent = true;
            return true;
        }
        // Alt with a character that no mnemonic or accelerator took is a command key that found
        // nothing: it never types into a field. Ctrl with Alt is AltGr and types.
        if (type == QEvent::KeyPress && IsUntakenAltCharacter(*key) && !QApplication::activePopupWidget()
            && widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            QApplication::beep();
            return true;
        }
        return false;
    }

private:
    static bool IsUntakenAltCharacter(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        return mods == Qt::AltModifier && !key.text().isEmpty() && key.text().front().isPrint();
    }

    static bool IsContextMenuKey(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers mods
            = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        return (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier) || (key.key() == Qt::Key_Menu && mods == 0);
    }

    // Once the toolkit has given every widget the new palette: one message for a burst of changes.
    static void PostSysColorChange()
    {
        static bool pending = false;
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            qApp,
            [] {
                pending = false;
                CWndImpl::BroadcastSysColorChange();
            },
            Qt::QueuedConnection);
    }
    static bool Offer(QWidget* widget, const QKeyEvent& key)
    {
        // An open popup menu keeps its keys, as does a window that is none of ours (a message
        // box): the target is looked for within the receiver's own window.
        if (QApplication::activePopupWidget())
            return false;
        CWnd* target = nullptr;
        for (QWidget* w = widget; w && !target; w = w->isWindow() ? nullptr : w->parentWidget())
            target = CWndImpl::FromWidget(w);
        if (!target || !target->GetSafeHwnd())
            return false;
        MSG msg;
        if (!MakeKeyMessage(key, target->GetSafeHwnd(), msg))
            return false;
        const QPoint pos = QCursor::pos();
        msg.pt = POINT { pos.x(), pos.y() };
        // A handler may close windows on the way: the chain is followed by widget, guarded.
        QPointer<QWidget> w = widget;
        while (w) {
            const bool top = w->isWindow();
            QPointer<QWidget> parent = w->parentWidget();
            if (CWnd* wnd = CWndImpl::FromWidget(w); wnd && wnd->GetSafeHwnd() && wnd->PreTranslateMessage(&msg))
                return true;
            if (top)
                break;
            w = parent;
        }
        return false;
    }

    const QEvent* m_pLastEvent = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    QPointer<QWidget> m_pLastReceiver;
    // A context menu was asked for from the keyboard since the last key or button press.
    bool m_bKeyboardMenuSent = false;
};

void RunIdle()
{
    // Not while a modal box or a popup menu runs: the windows behind it wait as they would on
    // the original platform.
    static bool running = false;
    if (running || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    running = true;
    app->OnIdle(0);
    running = false;
}

} // namespace

void CWndImpl::InstallHooks()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* keyHook = new CKeyHook;
    keyHook->setParent(qApp);
    qApp->installEventFilter(keyHook);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, &RunIdle);
}

// Keys and text as a user gives them: to the widget that has the keyboard focus, or to the open
// drop list; a window brought forward; and whether the user sees the wait cursor. For tests with
// real widgets (Qt Test); header only, so the test support library itself needs no toolkit.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Makes the window the active one, as the desktop does when the user brings it forward; false
// when it did not become active.
inline bool ActivateWindow(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// True while the application shows the wait cursor over its windows.
inline bool WaitCursorShown()
{
    const QCursor* pCursor = QApplication::overrideCursor();
    return pCursor && pCursor->shape() == Qt::WaitCursor;
}

inline QWidget* KeyboardTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyboardTarget(), key, modifiers);
}

inline void TypeText(const QString& text)
{
    QTest::keyClicks(KeyboardTarget(), text);
}

} // namespace testsupport

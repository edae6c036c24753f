// Toolkit side of CWnd, shared by the window classes' .cpp files only (never by public headers):
// the widget, the timers on the event loop, and the conversions between the program's and the
// toolkit's texts and rectangles.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Wnd.h"

#include <QCloseEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

QString ToQString(const CString& text);
CString FromQString(const QString& text);
QRect ToQRect(const RECT& rc);
RECT FromQRect(const QRect& rc);
// A control or caption text with '&' mnemonics as the toolkit writes them ("&&" is a plain '&').
// The program's texts use the same convention, so this only exists to name the intent.
inline QString ToMnemonicText(const CString& text)
{
    return ToQString(text);
}
// The text shown without mnemonic marks: "&Name" -> "Name", "A && B" -> "A & B".
QString StripMnemonics(const CString& text);

// Runs a window's timers: one toolkit timer a timer id.
class CTimerHost : public QObject {
public:
    explicit CTimerHost(CWnd* owner)
        : m_pOwner(owner)
    {
    }
    std::map<UINT_PTR, int> m_timers; // the window's id -> the toolkit's id
    void (*m_pfnFire)(CWnd*, UINT_PTR) = nullptr;
    bool m_bFiring = false;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    CWnd* m_pOwner;
};

struct CWndImpl {
    QPointer<QWidget> widget;
    std::unique_ptr<CTimerHost> timers;
    bool bFinishPending = false;

    // Drops the timers; a host that is delivering a tick right now (its window was deleted
    // from its own OnTimer) is deleted once the tick has returned.
    void ReleaseTimers();

    // Passes the toolkit's close request to the window as WM_CLOSE; the toolkit itself never
    // closes a window of ours.
    static void ForwardClose(CWnd* owner, QCloseEvent* event);
    // Sends WM_COMMAND with the id to the window, as a menu item or a button does.
    static void ForwardCommand(CWnd* owner, UINT nID);
    // The window a widget backs; null for a widget of no window of ours.
    static CWnd* FromWidget(const QObject* widget);
    // The window of the widget or of its nearest parent widget that backs one.
    static CWnd* FromWidgetOrParent(const QWidget* widget);
    // Gives every key press to PreTranslateMessage first and runs the idle updates (once).
    static void InstallHooks();
};

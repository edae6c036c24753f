// Toolkit side of CWnd, shared by the window classes' .cpp files only (never by public headers):
// the widget, the timers on the event loop, the turning of the widget's events into messages,
// and the conversions between the program's and the toolkit's texts, rectangles and fonts.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/WinGdi.h"
#include "platform/ui/Wnd.h"

#include <QCloseEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

#include <map>
#include <memory>

class QPainter;

// The widget that receives the mouse message being delivered (for SetCursor).
extern QPointer<QWidget> g_mouseWidget;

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
// Fonts: a description as the toolkit's font and back (pixel heights).
QFont ToQFont(const LOGFONT& lf);
LOGFONT FromQFont(const QFont& font);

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

// A toolkit event being delivered as a message: Default() on that message runs the widget's own
// handling of the event once.
struct CToolkitEvent {
    QEvent* pEvent = nullptr;
    QWidget* pWidget = nullptr;
    UINT nMessage = 0;
    bool bDone = false;
};

struct CWndImpl {
    QPointer<QWidget> widget;
    std::unique_ptr<CTimerHost> timers;
    bool bFinishPending = false;
    // The event whose message is being handled (null when none).
    CToolkitEvent* pToolkitEvent = nullptr;
    // The device context of the paint being delivered (null outside painting).
    CDC* pPaintDC = nullptr;
    QRect rcPaint;
    // TrackMouseEvent(TME_LEAVE) was asked and WM_MOUSELEAVE not yet sent.
    bool bTrackLeave = false;
    // SetFont gave the window a font of its own.
    bool bOwnFont = false;
    // The controls this window is the label of: their accessible name is its text, also when it
    // changes.
    std::vector<QPointer<QWidget>> named;
    // The window whose text names this control (the label a sighted user reads before it), null
    // while none does.
    QPointer<QWidget> label;

    // Drops the timers; a host that is delivering a tick right now (its window was deleted
    // from its own OnTimer) is deleted once the tick has returned.
    void ReleaseTimers();

    // Passes the toolkit's close request to the window as WM_CLOSE; the toolkit itself never
    // closes a window of ours.
    static void ForwardClose(CWnd* owner, QCloseEvent* event);
    // Sends WM_COMMAND with the id to the window, as a menu item or a button does.
    static void ForwardCommand(CWnd* owner, UINT nID);
    // Sends WM_COMMAND with the control's id and notification code to its parent, with the
    // control's handle, as a control's notification travels.
    static void NotifyParent(CWnd* control, WORD nCode);
    // The window a widget backs; null for a widget of no window of ours.
    static CWnd* FromWidget(const QObject* widget);
    // The window of the widget or of its nearest parent widget that backs one.
    static CWnd* FromWidgetOrParent(const QWidget* widget);
    // Makes the label's text the accessible name of the control, now and after each change.
    static void AddNamed(CWnd& label, CWnd& control);
    // Forgets the controls the window named and the label that named it (a dialog arranging its
    // children again).
    static void ClearNamed(CWnd& label);
    // The widget of the label that names the control backed by the widget; null when none does.
    static QWidget* LabelOf(const QWidget* control);
    // Gives the window's text, without mnemonic and outer blanks, to the controls it names.
    static void NameControls(CWnd& label);
    // Gives every key press to PreTranslateMessage first and runs the idle updates (once).
    static void InstallHooks();
    // WM_SYSCOLORCHANGE to every top-level window, which passes it on to the windows inside it.
    static void BroadcastSysColorChange();
    // Delivers a toolkit event of the window's widget as its message(s); TRUE when the event was
    // turned into a message (it is then finished: handled, or handled by the toolkit in
    // Default()). Events that stand for no message are left to the toolkit (FALSE).
    static bool DeliverEvent(CWnd* owner, QWidget* widget, QEvent* event, bool bToolkitDefault);
    // Delivers a paint: WM_ERASEBKGND and WM_PAINT with a device context over the painter, whose
    // coordinates are the window's client coordinates; origin: where client (0, 0) lies in the
    // painter's coordinates; rcPaint: the area to paint, in client coordinates.
    static void DeliverPaint(CWnd* owner, QPainter& painter, QPoint origin, const QRect& rcPaint);
    // The client-coordinate origin in the widget.
    static QPoint ClientOrigin(const CWnd* owner);
    // The device context of the paint the window is handling (null outside painting).
    static CDC* PaintDCOf(const CWnd* owner);
    // Mouse-leave tracking of the window on or off.
    static BOOL TrackLeave(CWnd* owner, bool bTrack);
};

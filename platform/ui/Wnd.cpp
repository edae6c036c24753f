/*
 * Runs each window object on a Qt widget. A created CWnd owns one widget that carries a property
 * pointing back at it, and the object's own address serves as its HWND while it is in the live
 * set. Widget events become window messages in DeliverEvent, either through an event filter or
 * through the plain widget's paint and close overrides. Messages pass SendMessage → Deliver →
 * WindowProc → the On… handlers, and a handler that calls Default reaches DefWindowProc, which
 * runs the toolkit's own handling of the event in flight at most once. DestroyWindow sends
 * WM_DESTROY and tears down at once, then deletes the widget and sends WM_NCDESTROY from a posted
 * call. Control notifications and commands are offered to the sending child first, through the
 * reflect maps.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/KeyTranslation.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PainterSurface.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

// Copies exactly GetLength() UTF-16 code units, so the copy does not depend on a terminator.
QString ToQString(const CString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

CString FromQString(const QString& text)
{
    // The inverse of ToQString: Qt's UTF-16 buffer is read as char16_t for the same count of
    // units.
    return CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

// RECT's right and bottom lie just outside the rectangle, so the width is right - left: {10, 20,
// 110, 70} becomes QRect(10, 20, 100, 50).
QRect ToQRect(const RECT& rc)
{
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

RECT FromQRect(const QRect& rc)
{
    // Uses x + width rather than QRect::right(), which is one less. QRect(10, 20, 100, 50) gives
    // back {10, 20, 110, 70}.
    return RECT { rc.x(), rc.y(), rc.x() + rc.width(), rc.y() + rc.height() };
}

// Drops each '&' and keeps the character after it literally. "&Save" gives "Save" and "A && B"
// gives "A & B". A '&' in last place has no follower and is kept.
QString StripMnemonics(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        if (c == u'&' && i + 1 < text.GetLength())
            c = text[++i];
        out += c;
    }
    return ToQString(out);
}

// Starts from the application font and overrides only the fields the LOGFONT sets. A zero height
// and an empty face keep the application's. Both -12 and 12 give 12 pixels, so the cell/character
// distinction is lost. Any weight of 700 or more is bold and anything else is normal.
QFont ToQFont(const LOGFONT& lf)
{
    QFont font = QApplication::font();
    if (lf.lfFaceName[0])
        font.setFamily(QString::fromUtf16(lf.lfFaceName));
    if (lf.lfHeight != 0)
        font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight)));
    if (lf.lfWeight != FW_DONTCARE)
        font.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

// The height comes from the font Qt actually resolved, and is negated so that it reads as a
// character height. The face name is cut to 31 characters, so the zeroed last element stays a
// terminator.
LOGFONT FromQFont(const QFont& font)
{
    LOGFONT lf;
    lf.lfHeight = -QFontInfo(font).pixelSize();
    lf.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    QString family = font.family();
    for (int i = 0; i < family.size() && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = family.at(i).unicode();
    return lf;
}

// Finds the window's timer id by searching for the Qt timer id. The loop returns right after the
// handler because the handler may change the map it is walking.
void CTimerHost::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            UINT_PTR nIDEvent = id;
            // The handler may stop this timer or destroy the window; nothing here is used after it.
            m_bFiring = true;
            QPointer<QObject> self(this);
            m_pfnFire(m_pOwner, nIDEvent);
            // Clears the flag only when the host still exists after the handler.
            if (self)
                m_bFiring = false;
            return;
        }
    }
}

namespace {

// The windows that exist now: a handle is valid exactly while its window is in here.
std::unordered_set<const CWnd*>& LiveWindows()
{
    // A function-local static, so it is built on first use whatever the order of static
    // initialisation.
    static std::unordered_set<const CWnd*> live;
    return live;
}

// The property that ties a widget to the window it backs.
constexpr const char* kWndProperty = "merivaneWnd";

// The window that lost the focus to a window of ours, for the WM_SETFOCUS that follows.
QPointer<QWidget> g_lostFocus;

// Turns the widget's events into the window's messages.
class CWndEventFilter : public QObject {
public:
    // Parented to the widget, so the filter is deleted together with the widget.
    CWndEventFilter(CWnd* owner, QWidget* widget)
        : QObject(widget)
        , m_pOwner(owner)
        , m_pWidget(widget)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed on its own widget only; any other watched object passes
        // untouched.
        if (watched != m_pWidget)
            return false;
        // TRUE for bToolkitDefault lets Default run Qt's own handling. A TRUE result here stops
        // Qt's normal dispatch, so the toolkit's handling runs only through RunToolkit.
        return CWndImpl::DeliverEvent(m_pOwner, m_pWidget, event, true);
    }

private:
    CWnd* m_pOwner;
    QWidget* m_pWidget;
};

// The widget of a plain window: forwards its close request, tracks the mouse and paints through
// the window's WM_PAINT.
class CWndWidget : public QWidget {
public:
    CWndWidget(CWnd* owner, QWidget* parent)
        : QWidget(parent)
        , m_pOwner(owner)
    {
        // Without tracking, Qt would report moves only while a button is held, and WM_MOUSEMOVE
        // would be missed.
        setMouseTracking(true);
    }

protected:
    // The close request is always ignored by Qt; the window decides through WM_CLOSE, whose
    // default OnClose destroys it.
    void closeEvent(QCloseEvent* event) override { CWndImpl::ForwardClose(m_pOwner, event); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        QPoint origin = CWndImpl::ClientOrigin(m_pOwner);
        // The damaged rectangle is moved into client coordinates by subtracting the client origin,
        // which is (0,0) for this plain widget.
        CWndImpl::DeliverPaint(m_pOwner, painter, origin, event->rect().translated(-origin));
    }

private:
    CWnd* m_pOwner;
};

// Runs the toolkit's own handling of the event (once).
void RunToolkit(CToolkitEvent& te)
{
    // bDone makes the toolkit run at most once per event. A null widget (no toolkit default, or
    // the widget was deleted) runs nothing.
    if (te.bDone || !te.pWidget)
        return;
    te.bDone = true;
    // Called through QObject because QWidget::event is protected. Calling event() directly also
    // skips the event filters, so the event is not turned into messages again.
    static_cast<QObject*>(te.pWidget)->event(te.pEvent);
}

} // namespace

// A host whose timerEvent is still on the stack must not be deleted now: its timers are stopped
// and deleteLater deletes it once control is back in the loop.
void CWndImpl::ReleaseTimers()
{
    if (timers && timers->m_bFiring) {
        for (const auto& [id, qtId] : timers->m_timers)
            timers->killTimer(qtId);
        timers.release()->deleteLater();
        return;
    }
    timers.reset();
}

// The control's widget is kept through a QPointer, so it reads as null once deleted. The control
// remembers its label, and the name is applied at once.
void CWndImpl::AddNamed(CWnd& label, CWnd& control)
{
    if (QWidget* w = control.GetSafeWidget())
        label.m_pImpl->named.emplace_back(w);
    control.m_pImpl->label = label.GetSafeWidget();
    NameControls(label);
}

void CWndImpl::ClearNamed(CWnd& label)
{
    // Empties both the list of controls this window labels and the label this window itself points
    // at.
    label.m_pImpl->named.clear();
    label.m_pImpl->label.clear();
}

QWidget* CWndImpl::LabelOf(const QWidget* control)
{
    // Null for a widget that backs no window.
    const CWnd* wnd = FromWidget(control);
    return wnd ? wnd->m_pImpl->label.data() : nullptr;
}

void CWndImpl::NameControls(CWnd& label)
{
    // The label's text, without mnemonic ampersands and outer spaces, becomes each labelled
    // control's accessible name; a control that already has it is left alone.
    const QString name = StripMnemonics(label.GetWindowText()).trimmed();
    for (const QPointer<QWidget>& w : label.m_pImpl->named)
        if (w && w->accessibleName() != name)
            w->setAccessibleName(name);
}

void CWndImpl::ForwardClose(CWnd* owner, QCloseEvent* event)
{
    // Ignored so that Qt neither closes nor hides the widget itself.
    event->ignore();
    if (owner->GetSafeHwnd())
        owner->SendMessage(WM_CLOSE);
}

void CWndImpl::ForwardCommand(CWnd* owner, UINT nID)
{
    // Code 0 and no control handle, so OnCommand treats it as a menu or accelerator command
    // (CN_COMMAND).
    if (owner->GetSafeHwnd())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
}

void CWndImpl::NotifyParent(CWnd* control, WORD nCode)
{
    CWnd* parent = control->GetParent();
    // WM_COMMAND with the control id in the low word, the notification in the high word and the
    // control's handle in lParam, so the parent's OnCommand offers it back to the control first.
    if (control->GetSafeHwnd() && parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->GetDlgCtrlID()), nCode),
            reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
}

CWnd* CWndImpl::FromWidget(const QObject* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property(kWndProperty);
    // Widgets without the property give null. The address is not checked against the live set
    // here.
    return v.isValid() ? reinterpret_cast<CWnd*>(v.value<quintptr>()) : nullptr;
}

CWnd* CWndImpl::FromWidgetOrParent(const QWidget* widget)
{
    // Walks up from the widget to the nearest one that backs a window, so a focus widget inside a
    // composite control maps to its window.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (CWnd* wnd = FromWidget(w))
            return wnd;
    return nullptr;
}

QPoint CWndImpl::ClientOrigin(const CWnd* owner)
{
    // The client area's top-left, in the widget's coordinates.
    RECT area = owner->GetClientAreaInWidget();
    return QPoint(area.left, area.top);
}

CDC* CWndImpl::PaintDCOf(const CWnd* owner)
{
    // The DC of the paint in progress for this window; null outside DeliverPaint.
    return owner ? owner->m_pImpl->pPaintDC : nullptr;
}

BOOL CWndImpl::TrackLeave(CWnd* owner, bool bTrack)
{
    // One request only: DeliverEvent clears the flag when it delivers WM_MOUSELEAVE.
    owner->m_pImpl->bTrackLeave = bTrack;
    return TRUE;
}

// Returns false to leave the event to Qt's normal dispatch, and true once it has been turned into
// messages. There are at most two messages per event.
bool CWndImpl::DeliverEvent(CWnd* owner, QWidget* widget, QEvent* event, bool bToolkitDefault)
{
    if (!owner->GetSafeHwnd())
        return false;
    CInputMessage messages[2];
    int count = 0;
    // Events the toolkit must see whatever the window does (focus, size ...).
    bool alwaysToolkit = false;
    bool forceAccept = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Keys go to the focus window only; a key passed up from a child is the toolkit's.
        if (QApplication::focusWidget() != widget)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        RememberInput(*key);
        // The last of the messages names the one whose Default runs the toolkit.
        count = KeyMessagesOf(key, messages);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // A disabled window takes no mouse input; the toolkit drops the event.
        if (!widget->isEnabled())
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        RememberInput(*mouse);
        // Positions are turned into client coordinates. MouseMessageOf may produce no message,
        // which leaves count at 0 and the event to Qt.
        if (MouseMessageOf(mouse, mouse->position().toPoint() - ClientOrigin(owner), messages[0]))
            count = 1;
        // Accepted even when no handler ran the toolkit, so Qt does not also pass the event to the
        // parent widget.
        forceAccept = true;
        break;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        RememberInput(*wheel);
        // There is no enabled check here; a child passes a wheel it does not take to its parent in
        // DefWindowProc.
        messages[0] = WheelMessageOf(wheel);
        count = 1;
        break;
    }
    case QEvent::Leave:
        // Only when TrackMouseEvent armed it, and the flag is cleared first, so one request gives
        // one WM_MOUSELEAVE.
        if (!owner->m_pImpl->bTrackLeave)
            return false;
        owner->m_pImpl->bTrackLeave = false;
        messages[0] = { WM_MOUSELEAVE, 0, 0 };
        count = 1;
        alwaysToolkit = true;
        break;
    case QEvent::FocusIn: {
        // A popup menu opening or closing leaves the focus where it is, as on the original
        // platform: an edit with its context menu open is still being edited.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // FocusOut recorded which widget lost the focus; the record is cleared once it is used.
        CWnd* other = FromWidgetOrParent(g_lostFocus.data());
        g_lostFocus = nullptr;
        messages[0] = { WM_SETFOCUS, reinterpret_cast<WPARAM>(other ? other->GetSafeHwnd() : nullptr), 0 };
        count = 1;
        alwaysToolkit = true;
        break;
    }
    case QEvent::FocusOut: {
        // Focus moves while a popup is up are not reported, to match the FocusIn rule above.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget())
            return false;
        QWidget* next = QApplication::focusWidget();
        // The widget is recorded only when the focus goes to another widget.
        g_lostFocus = next ? widget : nullptr;
        CWnd* other = FromWidgetOrParent(next);
        messages[0] = { WM_KILLFOCUS, reinterpret_cast<WPARAM>(other ? other->GetSafeHwnd() : nullptr), 0 };
        count = 1;
        alwaysToolkit = true;
        break;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu opened from the keyboard gets lParam 0xFFFFFFFF, which GET_X_LPARAM and
        // GET_Y_LPARAM read as (-1, -1). A mouse menu gets the screen position.
        LPARAM at = menu->reason() == QContextMenuEvent::Keyboard
            ? static_cast<LPARAM>(0xFFFFFFFF)
            : MAKEPOINTLPARAM(menu->globalPos().x(), menu->globalPos().y());
        messages[0] = { WM_CONTEXTMENU, reinterpret_cast<WPARAM>(owner->GetSafeHwnd()), at };
        count = 1;
        // DefWindowProc hands a menu that no one takes to the parent window, so Qt must not also
        // propagate it to the parent widget.
        forceAccept = true;
        break;
    }
    case QEvent::Resize: {
        RECT area = owner->GetClientAreaInWidget();
        // The size type comes from the widget's state. The width and height are cut to 16 bits
        // each by MAKELPARAM.
        UINT type = widget->isMaximized() ? SIZE_MAXIMIZED : widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        messages[0] = { WM_SIZE, type,
            MAKELPARAM(static_cast<WORD>(area.right - area.left), static_cast<WORD>(area.bottom - area.top)) };
        count = 1;
        // Resizes, focus changes and leave must still reach Qt whatever the handlers do, so the
        // toolkit runs after the messages if no Default ran it.
        alwaysToolkit = true;
        break;
    }
    default:
        return false;
    }
    if (count == 0)
        return false;

    CToolkitEvent te;
    te.pEvent = event;
    te.pWidget = bToolkitDefault ? widget : nullptr;
    // Without a toolkit default the event counts as handled from the start, so DefWindowProc never
    // runs Qt's handling.
    te.bDone = !bToolkitDefault;
    // The toolkit's handling of a key that types a character belongs to the character message.
    te.nMessage = messages[count - 1].message;
    // The handlers may delete the widget, the window or the whole object, so each is checked
    // afterwards.
    QPointer<QWidget> guard(widget);
    std::weak_ptr<int> alive = owner->m_alive;
    // Deliveries nest: the outer toolkit event is saved here and restored after the messages.
    CToolkitEvent* outer = owner->m_pImpl->pToolkitEvent;
    owner->m_pImpl->pToolkitEvent = &te;
    // Set to this widget only while its mouse messages run, and restored so a nested delivery
    // leaves the outer value.
    QPointer<QWidget> outerMouse = g_mouseWidget;
    bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
    if (mouse)
        g_mouseWidget = widget;
    // Stops between the two messages if the first one destroyed the window or deleted the object.
    for (int i = 0; i < count && !alive.expired() && owner->GetSafeHwnd(); ++i)
        owner->SendMessage(messages[i].message, messages[i].wParam, messages[i].lParam);
    if (mouse)
        g_mouseWidget = outerMouse;
    // Nothing of a deleted object may be touched, and the event counts as consumed.
    if (alive.expired())
        return true;
    owner->m_pImpl->pToolkitEvent = outer;
    // A deleted widget must not be handed to RunToolkit.
    if (!guard)
        te.pWidget = nullptr;
    // When the toolkit already ran, the event keeps Qt's own accept state; when no handler let it
    // run, the event is accepted so that it goes no further.
    if (alwaysToolkit)
        RunToolkit(te);
    else if (!te.bDone || forceAccept)
        event->accept();
    return true;
}

void CWndImpl::DeliverPaint(CWnd* owner, QPainter& painter, QPoint origin, const QRect& rcPaint)
{
    if (!owner->GetSafeHwnd())
        return;
    // The CDC draws on Qt's painter in client coordinates. Publishing it through pPaintDC lets
    // PaintDCOf hand the same DC to code run from the handlers.
    CPainterSurface surface(painter, owner->GetSafeWidget(), origin, rcPaint);
    CDC dc(&surface);
    CDC* outer = owner->m_pImpl->pPaintDC;
    owner->m_pImpl->pPaintDC = &dc;
    std::weak_ptr<int> alive = owner->m_alive;
    // Erase first, then paint with the same DC. WM_PAINT is skipped when the erase handler
    // destroyed the window or deleted the object.
    owner->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    if (!alive.expired() && owner->GetSafeHwnd())
        owner->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    if (!alive.expired())
        owner->m_pImpl->pPaintDC = outer;
}

// Markers for SetWindowPos, told apart by address only. wndTopMost, wndNoTopMost and wndBottom are
// handled specially; wndTop, like any other window, just raises.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd()
    : m_pImpl(std::make_unique<CWndImpl>())
{
}

// If still created, the children are destroyed at once with their WM_DESTROY and WM_NCDESTROY.
// This window itself is taken apart without WM_DESTROY. Deleting a null widget does nothing.
CWnd::~CWnd()
{
    if (m_bCreated) {
        // No handler of a derived class can run any more: take the window apart quietly.
        for (CWnd* child : std::vector<CWnd*>(m_children))
            child->DestroyWindowNow();
        TearDown();
    }
    delete m_pImpl->widget.data();
    m_pImpl->ReleaseTimers();
}

BOOL CWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // rect is in the parent's client coordinates, or the screen's for a window without a parent.
    return CreateWindowOfKind(lpszWindowName, dwStyle, &rect, pParentWnd, nID);
}

QWidget* CWnd::CreateWidget(QWidget* parentWidget)
{
    // The widget factory; the plain window gets a CWndWidget under the parent's widget, or a
    // top-level Qt window when there is no parent.
    return new CWndWidget(this, parentWidget);
}

CString CWnd::GetWidgetText() const
{
    QWidget* w = GetSafeWidget();
    // A top-level window reads its title from Qt; a child keeps its text only in m_strText.
    return w && w->isWindow() ? FromQString(w->windowTitle()) : m_strText;
}

void CWnd::SetWidgetText(const CString& text)
{
    QWidget* w = GetSafeWidget();
    // The plain widget shows text only as a top-level title; for a child the stored text is all
    // there is.
    if (w && w->isWindow())
        w->setWindowTitle(ToQString(text));
}

RECT CWnd::GetClientAreaInWidget() const
{
    QWidget* w = GetSafeWidget();
    // The whole widget starting at (0,0); an empty RECT when there is no widget.
    return w ? FromQRect(QRect(QPoint(0, 0), w->size())) : RECT();
}

void CWnd::InvalidateWidget(const RECT* lpRect, BOOL)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    // A client rectangle is moved into widget coordinates. The erase flag makes no difference:
    // every paint sends WM_ERASEBKGND.
    if (lpRect)
        w->update(ToQRect(*lpRect).translated(CWndImpl::ClientOrigin(this)));
    else
        w->update();
}

BOOL CWnd::CreateWindowOfKind(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID)
{
    // Also refuses while an earlier DestroyWindow still awaits FinishDestroy, whose deferred
    // widget deletion would otherwise hit the new widget.
    if (m_bCreated || m_pImpl->bFinishPending)
        return FALSE;
    CREATESTRUCT cs;
    cs.hwndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.style = dwStyle;
    cs.dwExStyle = m_dwExStyle;
    cs.lpszName = lpszWindowName;
    if (pRect) {
        cs.x = pRect->left;
        cs.y = pRect->top;
        cs.cx = pRect->right - pRect->left;
        cs.cy = pRect->bottom - pRect->top;
    }
    // PreCreateWindow may change the style and extended style, or return FALSE to abort before
    // anything is made.
    if (!PreCreateWindow(cs))
        return FALSE;
    dwStyle = cs.style;
    m_dwExStyle = cs.dwExStyle;
    m_strText = lpszWindowName ? lpszWindowName : u"";
    // WS_VISIBLE is stored only when ShowWindow runs after WM_CREATE. WS_CHILD | WS_VISIBLE is
    // kept as WS_CHILD until ShowWindow(SW_SHOW) adds WS_VISIBLE back.
    m_dwStyle = dwStyle & ~WS_VISIBLE;
    m_nID = static_cast<int>(nID);
    m_pParentWnd = pParentWnd;
    QWidget* widget = CreateWidget(pParentWnd ? pParentWnd->GetSafeWidget() : nullptr);
    m_pImpl->widget = widget;
    // The back-pointer and live-set entry come before WM_CREATE, so OnCreate can already map the
    // widget and the handle to this window.
    widget->setProperty(kWndProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    LiveWindows().insert(this);
    CWndImpl::InstallHooks();
    if (pRect) {
        QRect rc = ToQRect(*pRect);
        // A child's rectangle is relative to the parent's client area, so it is moved by the
        // parent's client origin.
        if (pParentWnd)
            rc.translate(CWndImpl::ClientOrigin(pParentWnd));
        widget->setGeometry(rc);
    }
    SetWidgetText(m_strText);
    widget->setEnabled((dwStyle & WS_DISABLED) == 0);
    // Set before WM_CREATE, so GetSafeHwnd is non-null inside OnCreate.
    m_bCreated = true;
    if (pParentWnd)
        pParentWnd->m_children.push_back(this);
    // Only window kinds that translate their widget's events get the filter.
    if (TranslatesWidgetEvents())
        widget->installEventFilter(new CWndEventFilter(this, widget));
    // -1 from WM_CREATE undoes everything, with no WM_DESTROY or WM_NCDESTROY.
    if (SendMessage(WM_CREATE) == -1) {
        // A failed creation leaves the object to its owner: no PostNcDestroy.
        TearDown();
        delete m_pImpl->widget.data();
        m_pImpl->ReleaseTimers();
        return FALSE;
    }
    // Visibility is applied last, after OnCreate has built any children.
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    else if (m_pImpl->widget && !m_pImpl->widget->isWindow())
        m_pImpl->widget->hide(); // a child stays hidden when its parent is shown
    return TRUE;
}

void CWnd::TearDown()
{
    // A copy, because each child removes itself from m_children. The children get WM_DESTROY after
    // their parent's.
    for (CWnd* child : std::vector<CWnd*>(m_children))
        child->DestroyWindow();
    if (m_pImpl->timers) {
        // The timers are stopped now, but the host stays until ReleaseTimers, because a timer
        // handler may be the caller.
        for (const auto& [id, qtId] : m_pImpl->timers->m_timers)
            m_pImpl->timers->killTimer(qtId);
        m_pImpl->timers->m_timers.clear();
    }
    if (m_pImpl->widget)
        m_pImpl->widget->hide();
    if (m_pParentWnd) {
        auto& siblings = m_pParentWnd->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_pParentWnd = nullptr;
    }
    m_bCreated = false;
    LiveWindows().erase(this);
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The program ends with its main window, after the calls posted so far.
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
}

// WM_DESTROY arrives while the handle is still valid and the children still exist.
BOOL CWnd::DestroyWindow()
{
    if (!m_bCreated)
        return FALSE;
    SendMessage(WM_DESTROY);
    // Blocks a new Create until the posted FinishDestroy has run. If the object is deleted first,
    // the posted call is dropped and the destructor deletes the widget.
    m_pImpl->bFinishPending = true;
    // Posted before TearDown posts the quit, so that it runs before the loop ends.
    PostCall([this] { FinishDestroy(); });
    TearDown();
    return TRUE;
}

void CWnd::DestroyWindowNow()
{
    // Does the same work as DestroyWindow, but finishes at once. It also completes a DestroyWindow
    // whose posted call has not run yet.
    if (m_bCreated) {
        SendMessage(WM_DESTROY);
        m_pImpl->bFinishPending = true;
        TearDown();
    }
    FinishDestroy();
}

void CWnd::FinishDestroy()
{
    // Runs once per destruction; a second call does nothing.
    if (!m_pImpl->bFinishPending)
        return;
    m_pImpl->bFinishPending = false;
    delete m_pImpl->widget.data();
    m_pImpl->ReleaseTimers();
    // The window is gone: WM_NCDESTROY reaches the object directly.
    Deliver(WM_NCDESTROY, 0, 0);
}

HWND CWnd::GetSafeHwnd() const
{
    // The object's own address while created, and null before creation and after TearDown.
    return m_bCreated ? reinterpret_cast<HWND>(const_cast<CWnd*>(this)) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    auto* wnd = reinterpret_cast<CWnd*>(hWnd);
    // Only a handle in the live set maps back, so a handle kept after its window was destroyed
    // gives null.
    return hWnd && LiveWindows().count(wnd) ? wnd : nullptr;
}

void CWndImpl::BroadcastSysColorChange()
{
    // The handles are collected first, because handlers may create or destroy windows and change
    // the live set; each one is checked again before sending.
    std::vector<HWND> tops;
    for (const CWnd* wnd : LiveWindows())
        if (wnd->m_bCreated && !wnd->m_pParentWnd)
            tops.push_back(wnd->GetSafeHwnd());
    for (HWND hWnd : tops)
        if (CWnd* wnd = CWnd::FromHandle(hWnd))
            wnd->SendMessage(WM_SYSCOLORCHANGE);
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return nullptr;
    // Goes through the widget's top-level window, so a top-level window returns itself.
    return CWndImpl::FromWidgetOrParent(w->window());
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself.
    for (CWnd* p = m_pParentWnd; p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    // No check against the siblings' ids: duplicates are allowed, and GetDlgItem finds the first
    // one.
    int old = m_nID;
    m_nID = nID;
    return old;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    // Removes first, then adds. WS_CHILD | WS_VISIBLE, with WS_VISIBLE removed and WS_BORDER
    // added, becomes WS_CHILD | WS_BORDER. Only the stored word changes here, not the widget. The
    // flags argument is ignored.
    STYLESTRUCT ss { m_dwStyle, (m_dwStyle & ~dwRemove) | dwAdd };
    if (ss.styleNew == ss.styleOld)
        return FALSE;
    m_dwStyle = ss.styleNew;
    if (m_bCreated)
        SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&ss));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    // Works as ModifyStyle does, for the extended style word, with GWL_EXSTYLE in wParam.
    STYLESTRUCT ss { m_dwExStyle, (m_dwExStyle & ~dwRemove) | dwAdd };
    if (ss.styleNew == ss.styleOld)
        return FALSE;
    m_dwExStyle = ss.styleNew;
    if (m_bCreated)
        SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), reinterpret_cast<LPARAM>(&ss));
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Direct children only, searched in creation order.
    for (CWnd* child : m_children)
        if (child->m_nID == nID)
            return child;
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL) const
{
    // Direct children first, then depth-first through each child; the second argument is ignored.
    if (CWnd* direct = GetDlgItem(nID))
        return direct;
    for (CWnd* child : m_children)
        if (CWnd* found = child->GetDescendantWindow(nID))
            return found;
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // Starts at pWnd's parent, so a window is not its own child; null gives FALSE.
    for (const CWnd* w = pWnd ? pWnd->m_pParentWnd : nullptr; w; w = w->m_pParentWnd)
        if (w == this)
            return TRUE;
    return FALSE;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // Kept even before creation, so Create and GetWindowText see it. Controls that this window
    // labels get their accessible names updated.
    m_strText = lpszString ? lpszString : u"";
    if (m_bCreated)
        SetWidgetText(m_strText);
    if (!m_pImpl->named.empty())
        CWndImpl::NameControls(*this);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = m_bCreated ? GetWidgetText() : m_strText;
}

CString CWnd::GetWindowText() const
{
    CString s;
    GetWindowText(s);
    return s;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // A missing item leaves the string empty and returns 0.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    BOOL wasVisible = w->isVisible();
    // SW_SHOWNORMAL and SW_RESTORE un-maximise only top-level windows. SW_SHOWNA falls to the
    // default and is shown like SW_SHOW. The return value is the visibility before the call.
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
    if (nCmdShow == SW_HIDE)
        m_dwStyle &= ~WS_VISIBLE;
    else
        m_dwStyle |= WS_VISIBLE;
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isVisible();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isMaximized();
}

void CWnd::UpdateWindow()
{
    // Paints at once, before returning, instead of waiting for the event loop.
    if (QWidget* w = GetSafeWidget())
        w->repaint();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    // Returns the state before the call: TRUE when the window was disabled. WS_DISABLED follows
    // the new state.
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isEnabled();
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    QWidget* w = GetSafeWidget();
    if (!w)
        return old;
    QWidget* top = w->window();
    // The top-level window is activated first, because Qt gives keyboard focus only in the active
    // window.
    if (top && top->isVisible() && QApplication::activeWindow() != top)
        QApplication::setActiveWindow(top);
    w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus()
{
    // A widget whose window is being taken apart no longer counts.
    CWnd* pWnd = CWndImpl::FromWidgetOrParent(QApplication::focusWidget());
    // Null also when the focus widget belongs to no window.
    return pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr;
}

CWnd* CWnd::GetActiveWindow()
{
    return CWndImpl::FromWidgetOrParent(QApplication::activeWindow());
}

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateWidget(nullptr, bErase);
}

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase)
{
    InvalidateWidget(lpRect, bErase);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    // Goes through WM_SETREDRAW, so a handler can react; DefWindowProc switches the widget's
    // updates on or off.
    SendMessage(WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetSafeWidget());
    // Works only for scroll-area widgets. A bar that is hidden inside its area reports FALSE, like
    // a window without that bar.
    if (!lpScrollInfo || !area || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    QScrollBar* bar = nBar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
    if (!bar->isVisibleTo(area))
        return FALSE;
    lpScrollInfo->fMask = nMask;
    if (nMask & SIF_RANGE) {
        lpScrollInfo->nMin = bar->minimum();
        // Qt's maximum is the last top position. A range of 0..80 with a page of 20 gives nMax 99,
        // so nMin..nMax spans the 100 units of content.
        lpScrollInfo->nMax = bar->maximum() + bar->pageStep() - 1;
    }
    if (nMask & SIF_PAGE)
        lpScrollInfo->nPage = static_cast<UINT>(bar->pageStep());
    if (nMask & SIF_POS)
        lpScrollInfo->nPos = bar->value();
    if (nMask & SIF_TRACKPOS)
        lpScrollInfo->nTrackPos = bar->sliderPosition();
    return TRUE;
}

CFont* CWnd::GetFont() const
{
    // Asked through WM_GETFONT, so a window that handles the message answers for itself.
    return reinterpret_cast<CFont*>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont), bRedraw);
}

CDC* CWnd::GetDC()
{
    // Each call makes a new client DC, which must be passed back to ReleaseDC; ReleaseDC deletes
    // it.
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC)
{
    delete pDC;
    return pDC ? 1 : 0;
}

void CWnd::MoveWindow(const RECT& rect, BOOL)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    QRect rc = ToQRect(rect);
    if (m_pParentWnd)
        rc.translate(CWndImpl::ClientOrigin(m_pParentWnd));
    // A window the user cannot size (a dialog's modal frame) is still sized by the program.
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(rc.size());
    w->setGeometry(rc);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    MoveWindow(RECT { x, y, x + nWidth, y + nHeight }, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    // Topmost changes apply only to top-level windows. Any window other than the markers raises
    // this one rather than placing it after that window.
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter) {
        if ((pWndInsertAfter == &wndTopMost || pWndInsertAfter == &wndNoTopMost) && w->isWindow()) {
            bool top = pWndInsertAfter == &wndTopMost;
            bool visible = w->isVisible();
            w->setWindowFlag(Qt::WindowStaysOnTopHint, top);
            if (top)
                m_dwExStyle |= WS_EX_TOPMOST;
            else
                m_dwExStyle &= ~WS_EX_TOPMOST;
            // Changing the flags hides a window; it comes back as it was.
            if (visible)
                w->show();
        } else if (pWndInsertAfter == &wndBottom) {
            w->lower();
        } else {
            w->raise();
        }
    }
    if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE)) {
        RECT now;
        // The current rectangle in screen coordinates, turned into the parent's client coordinates
        // for a child. With SWP_NOSIZE, x = 10 and y = 20, a 300x200 window becomes {10, 20, 310,
        // 220}.
        GetWindowRect(&now);
        if (m_pParentWnd)
            m_pParentWnd->ScreenToClient(&now);
        RECT rc = now;
        if (!(nFlags & SWP_NOMOVE))
            rc = RECT { x, y, x + (now.right - now.left), y + (now.bottom - now.top) };
        if (!(nFlags & SWP_NOSIZE))
            rc.right = rc.left + cx, rc.bottom = rc.top + cy;
        // A top-level window's rectangle stays in screen coordinates. A child goes through
        // MoveWindow, which adds the parent's client origin.
        if (w->isWindow())
            w->setGeometry(ToQRect(rc));
        else
            MoveWindow(rc);
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(RECT* pRect) const
{
    *pRect = RECT();
    if (QWidget* w = GetSafeWidget())
        *pRect = FromQRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

void CWnd::GetClientRect(RECT* pRect) const
{
    RECT area = GetClientAreaInWidget();
    *pRect = RECT { 0, 0, area.right - area.left, area.bottom - area.top };
}

void CWnd::ScreenToClient(RECT* pRect) const
{
    // Treats left/top and right/bottom as two POINTs, which depends on RECT's four LONGs being
    // laid out in that order.
    ScreenToClient(reinterpret_cast<POINT*>(&pRect->left));
    ScreenToClient(reinterpret_cast<POINT*>(&pRect->right));
}

void CWnd::ScreenToClient(POINT* pPoint) const
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    // The client origin in screen coordinates; both conversions move by it.
    QPoint origin = w->mapToGlobal(CWndImpl::ClientOrigin(this));
    pPoint->x -= origin.x();
    pPoint->y -= origin.y();
}

void CWnd::ClientToScreen(RECT* pRect) const
{
    ClientToScreen(reinterpret_cast<POINT*>(&pRect->left));
    ClientToScreen(reinterpret_cast<POINT*>(&pRect->right));
}

void CWnd::ClientToScreen(POINT* pPoint) const
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    QPoint origin = w->mapToGlobal(CWndImpl::ClientOrigin(this));
    pPoint->x += origin.x();
    pPoint->y += origin.y();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer)
{
    // Refuses before creation, for id 0, and when a callback function is passed: timers only come
    // as WM_TIMER.
    if (!m_bCreated || nIDEvent == 0 || lpfnTimer)
        return 0;
    if (!m_pImpl->timers) {
        m_pImpl->timers = std::make_unique<CTimerHost>(this);
        m_pImpl->timers->m_pfnFire = [](CWnd* w, UINT_PTR id) { w->OnTimerEvent(id); };
    }
    // Setting an id that is already running replaces its timer. Intervals above INT_MAX are
    // clamped.
    KillTimer(nIDEvent);
    int qtId = m_pImpl->timers->startTimer(static_cast<int>(std::min<UINT>(nElapse, 0x7FFFFFFF)));
    // Qt returns 0 when it cannot start a timer, and so does this.
    if (qtId == 0)
        return 0;
    m_pImpl->timers->m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_pImpl->timers)
        return FALSE;
    // FALSE for an id that was never set or was already killed.
    auto it = m_pImpl->timers->m_timers.find(nIDEvent);
    if (it == m_pImpl->timers->m_timers.end())
        return FALSE;
    m_pImpl->timers->killTimer(it->second);
    m_pImpl->timers->m_timers.erase(it);
    return TRUE;
}

void CWnd::OnTimerEvent(UINT_PTR nIDEvent)
{
    // Sent as WM_TIMER, so timers go through WindowProc and OnTimer like every other message.
    SendMessage(WM_TIMER, nIDEvent, 0);
}

LRESULT CWnd::Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::weak_ptr<int> alive = m_alive;
    // A stack, so that Default and SendChildNotifyLastMsg see the message being handled even while
    // nested sends run.
    m_current.push_back({ message, wParam, lParam });
    LRESULT result = WindowProc(message, wParam, lParam);
    // The handler may have deleted this object.
    if (!alive.expired())
        m_current.pop_back();
    return result;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs the handler at once, on the caller's stack.
    return Deliver(message, wParam, lParam);
}

// Always TRUE. The message is dropped if the object is deleted or the window destroyed before the
// queued call runs.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostCall([this, message, wParam, lParam] {
        if (m_bCreated)
            Deliver(message, wParam, lParam);
    });
    return TRUE;
}

void CWnd::PostCall(std::function<void()> call)
{
    std::weak_ptr<int> alive = m_alive;
    // Queued behind the calls posted so far. The weak pointer drops the call if the object is
    // deleted first.
    AfxPostCall([alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    // A copy of the list; children destroyed by an earlier handler are skipped, and recursion
    // happens only if the child still exists after its own message.
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        if (!FromHandle(reinterpret_cast<HWND>(child)))
            continue;
        child->SendMessage(message, wParam, lParam);
        if (bDeep && FromHandle(reinterpret_cast<HWND>(child)))
            child->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

QWidget* CWnd::GetSafeWidget() const
{
    return m_pImpl->widget.data();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 1;
        // TRUE from OnCommand returns 1; an unhandled command goes on to DefWindowProc.
        return DefWindowProc(message, wParam, lParam);
    case WM_NOTIFY: {
        LRESULT result = 0;
        // A null lParam never reaches OnNotify, which reads the header through it.
        if (lParam && OnNotify(wParam, lParam, &result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SYSKEYUP:
        OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SYSCHAR:
        OnSysChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), CPoint(lParam));
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam));
        return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_HSCROLL:
        // The scroll bar pointer is always null here.
        OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // TRUE whether or not a child drew the item.
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_STYLECHANGED:
        OnStyleChanged(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<STYLESTRUCT*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    // FALSE: the message is not handled here and goes on to normal dispatch.
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CToolkitEvent* te = m_pImpl->pToolkitEvent;
    // Runs Qt's handling only for the message made from the event in flight. A WM_KEYDOWN whose
    // event also made a WM_CHAR does nothing here; the WM_CHAR's Default runs it.
    if (te && !te->bDone && te->nMessage == message) {
        std::weak_ptr<int> alive = m_alive;
        QEvent* event = te->pEvent;
        RunToolkit(*te);
        // A child's context menu that Qt left unaccepted goes to the parent instead.
        if (message == WM_CONTEXTMENU && !alive.expired() && !event->isAccepted() && (m_dwStyle & WS_CHILD)
            && m_pParentWnd) {
            // Not taken by the control: the parent's turn, as on the original platform.
            event->accept();
            return m_pParentWnd->SendMessage(message, wParam, lParam);
        }
        return 0;
    }
    switch (message) {
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // A child without a handler for its context menu or wheel passes it up, so the nearest
        // window that handles it answers.
        if ((m_dwStyle & WS_CHILD) && m_pParentWnd)
            return m_pParentWnd->SendMessage(message, wParam, lParam);
        return 0;
    case WM_SETREDRAW:
        if (QWidget* w = GetSafeWidget())
            w->setUpdatesEnabled(wParam != 0);
        return 0;
    case WM_SETFONT: {
        auto* font = reinterpret_cast<CFont*>(wParam);
        LOGFONT lf;
        if (!font || !font->GetLogFont(&lf))
            return 0;
        // The description is copied into the window's own font, so the caller's CFont may go away.
        // lParam non-zero asks for a repaint.
        m_font.CreateFontIndirect(&lf);
        m_pImpl->bOwnFont = true;
        if (QWidget* w = GetSafeWidget()) {
            w->setFont(ToQFont(lf));
            if (lParam)
                w->update();
        }
        return 0;
    }
    case WM_GETFONT:
        // Without a font set by WM_SETFONT, a CFont is built from the widget's current font. The
        // result is the address of the member, valid as long as the window object.
        if (!m_pImpl->bOwnFont) {
            LOGFONT lf = FromQFont(GetSafeWidget() ? GetSafeWidget()->font() : QApplication::font());
            m_font.CreateFontIndirect(&lf);
        }
        return reinterpret_cast<LRESULT>(&m_font);
    default:
        return 0;
    }
}

bool CWnd::IsDeliveringToolkitEvent(UINT message) const
{
    // Lets a handler ask whether Default would now run the toolkit's handling for this message.
    const CToolkitEvent* te = m_pImpl->pToolkitEvent;
    return te && !te->bDone && te->nMessage == message;
}

LRESULT CWnd::Default()
{
    // Re-dispatches the message being handled to DefWindowProc, and returns 0 outside any handler.
    if (m_current.empty())
        return 0;
    CurrentMessage msg = m_current.back();
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* child = FromHandle(hWndChild);
    // An unknown handle, or this window itself, is not reflected. A null pResult is replaced by a
    // scratch value, so handlers can always write to it.
    if (!child || child == this)
        return FALSE;
    LRESULT scratch = 0;
    return child->OnChildNotify(message, wParam, lParam, pResult ? pResult : &scratch);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The control that sent the notification gets the first chance; only then the handlers mapped
    // here by (code, id).
    if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    auto it = m_notify.find({ header->code, static_cast<UINT>(header->idFrom) });
    if (it == m_notify.end())
        return FALSE;
    // A copy, because the handler may remap or erase its own entry.
    auto handler = it->second;
    return handler(static_cast<UINT>(header->idFrom), header, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A reflected WM_NOTIFY is matched by notification code only, and a WM_COMMAND by the
    // notification code in its high word; the handlers are copied for the same reason as in
    // OnNotify.
    if (message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        auto it = m_notifyReflect.find(header->code);
        if (it == m_notifyReflect.end())
            return FALSE;
        auto handler = it->second;
        return handler(header, pResult);
    }
    if (message == WM_COMMAND) {
        auto it = m_controlReflect.find(HIWORD(wParam));
        if (it == m_controlReflect.end())
            return FALSE;
        auto handler = it->second;
        return handler();
    }
    return FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    if (m_current.empty())
        return FALSE;
    // Offers the message being handled to this window as if its parent had reflected it.
    CurrentMessage msg = m_current.back();
    LRESULT scratch = 0;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult ? pResult : &scratch);
}

void CWnd::MapNotify(UINT nCode, UINT nID, std::function<void(NMHDR*, LRESULT*)> handler)
{
    // A handler without a result counts as handled. A later mapping for the same code and id
    // replaces the earlier one.
    m_notify[{ nCode, nID }] = [handler = std::move(handler)](UINT, NMHDR* p, LRESULT* r) {
        handler(p, r);
        return TRUE;
    };
}

void CWnd::MapNotifyEx(UINT nCode, UINT nID, std::function<BOOL(UINT, NMHDR*, LRESULT*)> handler)
{
    // The handler's BOOL decides: FALSE lets WindowProc go on to DefWindowProc.
    m_notify[{ nCode, nID }] = std::move(handler);
}

void CWnd::MapNotifyReflect(UINT nCode, std::function<void(NMHDR*, LRESULT*)> handler)
{
    // Keyed by code alone, because a reflected notification always comes from this window.
    m_notifyReflect[nCode] = [handler = std::move(handler)](NMHDR* p, LRESULT* r) {
        handler(p, r);
        return TRUE;
    };
}

void CWnd::MapNotifyReflectEx(UINT nCode, std::function<BOOL(NMHDR*, LRESULT*)> handler)
{
    m_notifyReflect[nCode] = std::move(handler);
}

void CWnd::MapControlReflect(WORD nCode, std::function<void()> handler)
{
    // Handlers are keyed by notification code; a handler without a result counts as handled.
    m_controlReflect[nCode] = [handler = std::move(handler)] {
        handler();
        return TRUE;
    };
}

void CWnd::MapControlReflectEx(WORD nCode, std::function<BOOL()> handler)
{
    m_controlReflect[nCode] = std::move(handler);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    // Returning FALSE aborts Create before any widget is made.
    return TRUE;
}

int CWnd::OnCreate()
{
    // 0 lets creation go on; -1 makes Create fail and undo everything.
    return 0;
}

void CWnd::OnClose()
{
    // The base reply to a close request is to destroy the window.
    DestroyWindow();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    PostNcDestroy();
}

// Does nothing: the object stays with its owner after its window is gone.
void CWnd::PostNcDestroy() { }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // No control handle means a menu or an accelerator, routed as CN_COMMAND. A control's command
    // first goes back to the control, then is routed with the control's notification code.
    if (!hWndCtrl) {
        // Menus and accelerators.
        nCode = CN_COMMAND;
    } else {
        LRESULT result = 0;
        if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    // Like the other message defaults below, Default lets Qt handle the key only when this message
    // came from the event in flight.
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // Returns what DefWindowProc returns: the toolkit's answer, or the parent's answer for a
    // child.
    return static_cast<BOOL>(Default());
}

void CWnd::OnMouseLeave()
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // Usually 0 from DefWindowProc, so the base erases nothing itself.
    return static_cast<BOOL>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Offered first to the control named in the struct; Default follows only when no control took
    // it.
    if (lpDrawItemStruct
        && ReflectToChild(lpDrawItemStruct->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
            reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct) {
        // MEASUREITEMSTRUCT carries no window handle, so the control is found by CtlID among all
        // descendants.
        CWnd* child = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID));
        if (child
            && ReflectToChild(child->GetSafeHwnd(), WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr))
            return;
    }
    Default();
}

void CWnd::OnSysColorChange()
{
    // Each top-level window reaches its descendants here, so a nested child is told once.
    Default();
    // A top-level window passes the change on to every window inside it.
    if (!m_pParentWnd)
        SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE);
}

void CWnd::OnStyleChanged(int, STYLESTRUCT*)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack)
{
    if (!lpEventTrack)
        return FALSE;
    CWnd* wnd = CWnd::FromHandle(lpEventTrack->hwndTrack);
    if (!wnd)
        return FALSE;
    // Only TME_LEAVE without TME_CANCEL arms the leave report; any other request disarms it. FALSE
    // for a handle that is not a live window.
    return CWndImpl::TrackLeave(wnd, (lpEventTrack->dwFlags & TME_LEAVE) && !(lpEventTrack->dwFlags & TME_CANCEL));
}

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    static std::map<std::u16string, UINT> registered;
    if (!lpString || !*lpString)
        return 0;
    // The same string always gives the same number. New strings are numbered from 0xC000 in the
    // order they are first registered: 0xC000, then 0xC001. Strings are compared exactly, and a
    // null or empty one gives 0.
    auto [it, added] = registered.emplace(lpString, 0xC000u + static_cast<UINT>(registered.size()));
    return it->second;
}

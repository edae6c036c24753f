/*
 * Hosts the list-view core in a Qt scroll area. Qt key, mouse, wheel, scroll-bar and paint events
 * become window messages or deliveries to the host CWnd. The core, in turn, pushes layouts,
 * repaint requests and accessibility announcements back through the widget. A layout given to
 * ApplyLayout is applied once, later on the event loop, or sooner through FlushLayout when a
 * paint, resize, show or scroll needs the current geometry. The viewport starts below the header,
 * so points and rectangles are shifted by the header height between viewport and client
 * coordinates.
 */
#include "platform/ui/ListCtrlWidget.h"

#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/KeyTranslation.h"
#include "platform/ui/ListAccessible.h"
#include "platform/ui/PainterSurface.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

// Uses the widget's font, or the application font without a widget. The cached metrics are rebuilt
// only when there is no cache yet or the font has changed.
const QFontMetrics& CFontListMetrics::Metrics() const
{
    QFont font = m_widget ? m_widget->font() : QApplication::font();
    if (!m_metrics || font != m_font) {
        m_font = font;
        m_metrics.emplace(font);
    }
    return *m_metrics;
}

int CFontListMetrics::TextWidth(const CString& text) const
{
    return Metrics().horizontalAdvance(ToQString(text));
}

int CFontListMetrics::TextRowHeight() const
{
    // Row height is the font height plus 4 pixels of padding; the header below adds 8.
    return Metrics().height() + 4;
}

int CFontListMetrics::HeaderHeight() const
{
    return Metrics().height() + 8;
}

// Without a widget the size defaults to 16x16; otherwise the style's indicator size is used, so
// drawn check boxes match the style.
SIZE CFontListMetrics::CheckBoxSize() const
{
    if (!m_widget)
        return SIZE { 16, 16 };
    QStyle* style = m_widget->style();
    return SIZE { style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_widget),
        style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_widget) };
}

namespace {

// A key that types a character into the list's type-ahead (no Ctrl or Alt with it).
bool TypesAhead(const QKeyEvent& key)
{
    if (key.type() != QEvent::KeyPress
        || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = key.text();
    // Only printable characters count: anything at or below space, and DEL, is rejected. Space
    // itself is handled as VK_SPACE instead.
    return !text.isEmpty() && text.at(0).unicode() > 0x20 && text.at(0).unicode() != 0x7F;
}

} // namespace

// The frame follows the host's border styles. Scroll bars start hidden until FlushLayout shows
// them, and bar actions go to OnScrollAction. The viewport skips the auto-fill because the core
// erases and paints the whole client area. The core is attached before accessibility is installed.
CListCtrlWidget::CListCtrlWidget(CListCtrlCore& core, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_core(core)
    , m_fontMetrics(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    CWnd& host = core.Host();
    if ((host.GetStyle() & WS_BORDER) || (host.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
        [this](int action) { OnScrollAction(false, action); });
    connect(
        verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(true, action); });
    core.AttachWidget(this);
    InstallListAccessibility();
}

// The accessible object is detached first so it stops querying the list; the core is then detached
// so it no longer calls into this widget.
CListCtrlWidget::~CListCtrlWidget()
{
    if (m_pAccessible)
        m_pAccessible->Detach();
    m_core.AttachWidget(nullptr);
}

SIZE CListCtrlWidget::WidgetSize() const
{
    return SIZE { width(), height() };
}

int CListCtrlWidget::FrameWidth() const
{
    return frameWidth();
}

int CListCtrlWidget::ScrollBarExtent() const
{
    // When the style frames only the contents, the gap between bar and frame is added to the bar's
    // width.
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
        extent += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    return extent;
}

// Stores the latest layout and queues at most one FlushLayout. Further calls before it runs only
// replace the stored layout.
void CListCtrlWidget::ApplyLayout(const CListLayout& layout)
{
    m_layout = layout;
    if (m_bLayoutPending)
        return;
    m_bLayoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] { FlushLayout(); }, Qt::QueuedConnection);
}

// Returns at once unless a layout is pending, so the queued call does nothing after an earlier
// flush. Horizontal scrolling steps by 8 pixels and vertical scrolling by one unit.
void CListCtrlWidget::FlushLayout()
{
    if (!m_bLayoutPending)
        return;
    m_bLayoutPending = false;
    const CListLayout& layout = m_layout;
    setHorizontalScrollBarPolicy(layout.bHScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(layout.bVScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, layout.nHMax);
    h->setPageStep(std::max(1, layout.nHPage));
    h->setSingleStep(8);
    h->setValue(layout.nHPos);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, layout.nVMax);
    v->setPageStep(std::max(1, layout.nVPage));
    v->setSingleStep(1);
    v->setValue(layout.nVPos);
    // Also lays the children out at once, shown or not.
    setViewportMargins(0, layout.nHeaderHeight, 0, 0);
    // The header is placed across the top of the client area and raised above the viewport.
    if (QWidget* header = m_core.Header().GetSafeWidget()) {
        header->setGeometry(layout.rcClient.left, layout.rcClient.top, layout.rcClient.right - layout.rcClient.left,
            layout.nHeaderHeight);
        header->raise();
    }
}

// Converts a viewport point to client coordinates by adding the header height; UpdateClient below
// does the reverse for rectangles.
QPoint CListCtrlWidget::ToClient(QPoint viewportPoint) const
{
    return viewportPoint + QPoint(0, m_layout.nHeaderHeight);
}

void CListCtrlWidget::UpdateClient(const RECT* prc)
{
    // A null rectangle repaints the whole viewport.
    if (!prc)
        viewport()->update();
    else
        viewport()->update(ToQRect(*prc).translated(0, -m_layout.nHeaderHeight));
}

void CListCtrlWidget::AnnounceFocus(int nItem)
{
    if (m_pAccessible)
        m_pAccessible->AnnounceFocus(nItem);
}

void CListCtrlWidget::AnnounceSelection(int nItem, bool bSelected)
{
    if (m_pAccessible)
        m_pAccessible->AnnounceSelection(nItem, bSelected);
}

void CListCtrlWidget::AnnounceRowsChanged()
{
    if (m_pAccessible)
        m_pAccessible->AnnounceRowsChanged();
}

// Paints an unchecked image, then a checked one, at the list's icon size, and adds nothing if the
// size is unknown. The painter is closed by its scope before each image is added.
void CListCtrlWidget::PaintCheckBoxes(CImageList& images)
{
    int cx = 0, cy = 0;
    if (!images.GetIconSize(&cx, &cy))
        return;
    for (UINT ticked : { 0u, static_cast<UINT>(DFCS_CHECKED) }) {
        QImage picture(cx, cy, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            CPainterSurface surface(painter, this, QPoint(0, 0), picture.rect());
            CDC dc(&surface);
            RECT box { 0, 0, cx, cy };
            dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | ticked);
        }
        images.AddImage(picture);
    }
}

void CListCtrlWidget::AnnounceRows(RowChange change, int nFirst, int nLast)
{
    if (m_pAccessible)
        m_pAccessible->AnnounceRows(change, nFirst, nLast);
}

// Maps a Qt slider action to an SB_ code and sends WM_VSCROLL or WM_HSCROLL with the slider
// position in the high word; any other action is ignored. The HWND is taken before the send
// because the handler may destroy the window, and the bar is resynced only if the window still
// exists.
void CListCtrlWidget::OnScrollAction(bool bVertical, int action)
{
    QScrollBar* bar = bVertical ? verticalScrollBar() : horizontalScrollBar();
    UINT code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    CWnd& host = m_core.Host();
    HWND self = host.GetSafeHwnd();
    host.SendMessage(bVertical ? WM_VSCROLL : WM_HSCROLL,
        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(bar->sliderPosition())), 0);
    // The bar shows where the list is, whatever the action asked for.
    if (CWnd::FromHandle(self)) {
        FlushLayout();
        bar->setSliderPosition(bVertical ? m_layout.nVPos : m_layout.nHPos);
    }
}

// Tab always goes to Qt, and inside a dialog so do Enter and Escape. Every other key is delivered
// to the host, but only navigation, activation, Ctrl+Add and type-ahead keys are accepted, so the
// rest can propagate to parent widgets. A keyboard context menu sends WM_CONTEXTMENU with -1
// coordinates. On focus changes and resizes Qt's base handling runs first, then the host delivery.
bool CListCtrlWidget::event(QEvent* e)
{
    CWnd& host = m_core.Host();
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(e);
        UINT vk = ToVirtualKey(*key);
        bool dialog = qobject_cast<QDialog*>(window()) != nullptr;
        // Tab moves on, and a dialog keeps its Enter and Escape, as the dialog manager does.
        if (vk == VK_TAB || (dialog && (vk == VK_RETURN || vk == VK_ESCAPE)))
            return QAbstractScrollArea::event(e);
        CWndImpl::DeliverEvent(&host, this, e, false);
        bool wanted = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END
            || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_SPACE || vk == VK_RETURN
            || (vk == VK_ADD && (key->modifiers() & Qt::ControlModifier)) || TypesAhead(*key);
        e->setAccepted(wanted);
        return true;
    }
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard)
            host.SendMessage(
                WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.GetSafeHwnd()), static_cast<LPARAM>(0xFFFFFFFF));
        e->accept();
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize: {
        bool result = QAbstractScrollArea::event(e);
        CWndImpl::DeliverEvent(&host, this, e, false);
        if (e->type() == QEvent::Resize)
            FlushLayout();
        return result;
    }
    case QEvent::Show:
        FlushLayout();
        return QAbstractScrollArea::event(e);
    default:
        return QAbstractScrollArea::event(e);
    }
}

// Painting flushes the layout first, so the header height is current, then shifts the dirty
// rectangle into client coordinates. The origin offset maps client row ItemsTop onto the
// viewport's top edge.
bool CListCtrlWidget::viewportEvent(QEvent* e)
{
    CWnd& host = m_core.Host();
    switch (e->type()) {
    case QEvent::Paint: {
        FlushLayout();
        QPainter painter(viewport());
        QRect rc = static_cast<QPaintEvent*>(e)->rect().translated(0, m_layout.nHeaderHeight);
        CWndImpl::DeliverPaint(&host, painter, QPoint(0, -m_layout.nHeaderHeight), rc);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // A disabled list takes no mouse input (the toolkit's filter shows it the events anyway).
        if (!isEnabled()) {
            e->accept();
            return true;
        }
        auto* mouse = static_cast<QMouseEvent*>(e);
        RememberInput(*mouse);
        CInputMessage msg;
        if (MouseMessageOf(mouse, ToClient(mouse->position().toPoint()), msg)) {
            // The global mouse widget is set to the viewport only for the send and then restored,
            // so nested sends see their own widget.
            QPointer<QWidget> outer = g_mouseWidget;
            g_mouseWidget = viewport();
            host.SendMessage(msg.message, msg.wParam, msg.lParam);
            g_mouseWidget = outer;
        }
        e->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(e);
        RememberInput(*wheel);
        CInputMessage msg = WheelMessageOf(wheel);
        host.SendMessage(msg.message, msg.wParam, msg.lParam);
        e->accept();
        return true;
    }
    case QEvent::ContextMenu:
        // The list raises its own after NM_RCLICK.
        e->accept();
        return true;
    case QEvent::Leave:
        CWndImpl::DeliverEvent(&host, viewport(), e, false);
        return QAbstractScrollArea::viewportEvent(e);
    default:
        return QAbstractScrollArea::viewportEvent(e);
    }
}

// The new widget attaches itself to this core in its constructor.
QWidget* CListCtrlCore::CreateWidget(QWidget* parentWidget)
{
    return new CListCtrlWidget(*this, parentWidget);
}

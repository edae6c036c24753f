/*
 * Drives the MDI area behind the client window. It places new subwindows, tiles and cascades them
 * on WM_MDITILE and WM_MDICASCADE, and tracks the main window's maximise. A new subwindow gets
 * three quarters of the viewport, cascaded from the newest normal one, once the area is visible;
 * one added while the area is hidden waits in a list until it shows. A tile asked for while a
 * maximise is still settling is done again when the final size arrives, because the first layout
 * uses the old size.
 */
#include "platform/ui/MDIClientWnd.h"

#include "platform/ui/WndImpl.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindowStateChangeEvent>

#include <vector>

namespace {

// The step between cascaded windows: one caption and its frame.
int CascadeStep(const QMdiSubWindow* sub)
{
    // The title bar's height depends on the window's flags and style state, so the option is
    // filled from sub itself.
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = sub->windowFlags();
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub)
        + sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
}

// The default place of sub: the share of the client, cascaded from the window opened before it
// that is still there.
QRect DefaultPlacement(const QMdiArea* area, const QMdiSubWindow* sub)
{
    const QSize client = area->viewport()->size();
    // For example, an 800x600 viewport gives 600x450.
    const QSize size(client.width() * 3 / 4, client.height() * 3 / 4);
    QList<QMdiSubWindow*> before = area->subWindowList(QMdiArea::CreationOrder);
    // Only windows created before sub count: sub's own entry and everything after it are cut off.
    if (const qsizetype at = before.indexOf(const_cast<QMdiSubWindow*>(sub)); at >= 0)
        before.resize(at);
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        // Hidden, minimised and maximised windows give no usable position, so the search moves on
        // to an older one.
        if ((*it)->isHidden() || (*it)->isMinimized() || (*it)->isMaximized())
            continue;
        const int step = CascadeStep(sub);
        const QPoint next = (*it)->pos() + QPoint(step, step);
        // Only the newest usable window is tried. Example: viewport 800x600, size 600x450,
        // previous window at (150,100), step 30 gives (180,130); 180+600=780 and 130+450=580 both
        // fit. If either edge would pass the viewport, placement restarts at the corner.
        if (next.x() + size.width() <= client.width() && next.y() + size.height() <= client.height())
            return QRect(next, size);
        break;
    }
    return QRect(QPoint(0, 0), size);
}

QList<QMdiSubWindow*> Tiled(QMdiArea* area)
{
    QList<QMdiSubWindow*> list;
    // Visible, non-minimised windows in creation order; Tile and GetTiledWindowCount share this
    // list, so their counts match.
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            list.append(w);
    return list;
}

// The MDI area, which places new windows, and tells its window when the frame around it is
// maximised and when it is resized.
class CMDIAreaWidget : public QMdiArea {
public:
    explicit CMDIAreaWidget(QWidget* parent)
        : QMdiArea(parent)
    {
        // The filter watches the top-level window, whose maximise state the area reports to its
        // client.
        if (parent)
            parent->window()->installEventFilter(this);
    }

    void AddChild(QMdiSubWindow* sub)
    {
        addSubWindow(sub);
        // The area's own placement runs when it is added (or when the area shows): ours after it.
        if (isVisible())
            Place(sub);
        else
            m_pending.emplace_back(sub);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            auto* window = static_cast<QWidget*>(watched);
            const bool maximized = window->isMaximized();
            auto* client = dynamic_cast<CMDIClientWnd*>(CWndImpl::FromWidget(this));
            // Only a real change of the maximised bit is reported, so other state changes such as
            // a minimise are ignored.
            if (client && maximized != ((change->oldState() & Qt::WindowMaximized) != 0))
                client->OnFrameMaximized(maximized, window->width(), window->height());
        }
        return QMdiArea::eventFilter(watched, event);
    }
    void showEvent(QShowEvent* event) override
    {
        QMdiArea::showEvent(event);
        // The list is moved into a local so Place cannot disturb it while it is walked, and
        // clear() leaves the member certainly empty. QPointer skips subwindows deleted in the
        // meantime.
        const std::vector<QPointer<QMdiSubWindow>> pending = std::move(m_pending);
        m_pending.clear();
        for (const QPointer<QMdiSubWindow>& sub : pending)
            if (sub)
                Place(sub);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMdiArea::resizeEvent(event);
        if (auto* client = dynamic_cast<CMDIClientWnd*>(CWndImpl::FromWidget(this)))
            client->OnResized(window()->width(), window()->height());
    }

private:
    void Place(QMdiSubWindow* sub)
    {
        sub->setGeometry(DefaultPlacement(this, sub));
        // Fitting after setGeometry lets the content's minimum size override the default three
        // quarters.
        CMDIClientWnd::FitChildWindow(sub);
    }

    // Windows added while the area was hidden, placed when it shows.
    std::vector<QPointer<QMdiSubWindow>> m_pending;
};

} // namespace

QWidget* CMDIClientWnd::CreateWidget(QWidget* parentWidget)
{
    return new CMDIAreaWidget(parentWidget);
}

void CMDIClientWnd::AddChildWindow(QMdiSubWindow* sub)
{
    if (auto* area = dynamic_cast<CMDIAreaWidget*>(GetSafeWidget()))
        area->AddChild(sub);
}

void CMDIClientWnd::FitChildWindow(QMdiSubWindow* sub)
{
    QWidget* content = sub->widget();
    if (!content)
        return;
    const QMargins frame = sub->contentsMargins();
    // Takes the larger of the content's size hint and its set minimum, plus the subwindow's frame
    // margins; the subwindow only grows here, never shrinks.
    const QSize needed = content->minimumSizeHint().expandedTo(content->minimumSize())
        + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    sub->resize(sub->size().expandedTo(needed));
}

LRESULT CMDIClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* area = static_cast<QMdiArea*>(GetSafeWidget());
    if (message == WM_MDITILE && area) {
        Tile(wParam);
        // During a maximise the tile runs now at the current size and is remembered so it can run
        // again at the final size.
        if (m_bAwaitingSize) {
            m_bTilePending = true;
            m_nPendingTile = wParam;
        }
        return TRUE;
    }
    if (message == WM_MDICASCADE && area) {
        // A cascade replaces any remembered tile.
        m_bTilePending = false;
        area->cascadeSubWindows();
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CMDIClientWnd::OnFrameMaximized(bool bMaximized, int cx, int cy)
{
    // Records the window size at the state change; OnResized treats a resize to that same size as
    // not yet final.
    m_bAwaitingSize = bMaximized;
    m_bTilePending = false;
    m_cxShown = cx;
    m_cyShown = cy;
}

void CMDIClientWnd::OnResized(int cx, int cy)
{
    // The show lays the frame out at its old size first: that is not the final one.
    if (!m_bAwaitingSize || (cx == m_cxShown && cy == m_cyShown))
        return;
    m_bAwaitingSize = false;
    if (m_bTilePending) {
        m_bTilePending = false;
        Tile(m_nPendingTile);
    }
}

int CMDIClientWnd::GetTiledWindowCount() const
{
    auto* area = static_cast<QMdiArea*>(GetSafeWidget());
    return area ? static_cast<int>(Tiled(area).size()) : 0;
}

void CMDIClientWnd::Tile(WPARAM how)
{
    auto* area = static_cast<QMdiArea*>(GetSafeWidget());
    QList<QMdiSubWindow*> list = Tiled(area);
    if (list.isEmpty())
        return;
    QRect all = area->viewport()->rect();
    int n = static_cast<int>(list.size());
    // Without MDITILE_HORIZONTAL the windows stand side by side in columns; with it they stack in
    // rows.
    bool sideBySide = (how & MDITILE_HORIZONTAL) == 0;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = list[i];
        // A maximised window is restored first so it can take its tile's geometry.
        if (w->isMaximized())
            w->showNormal();
        if (sideBySide) {
            // Edges come from integer shares, so the tiles fill the width with no gaps: 3 windows
            // in 800 px get 0-266, 266-533 and 533-800.
            int x0 = all.width() * i / n, x1 = all.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, all.height());
        } else {
            int y0 = all.height() * i / n, y1 = all.height() * (i + 1) / n;
            w->setGeometry(0, y0, all.width(), y1 - y0);
        }
    }
}

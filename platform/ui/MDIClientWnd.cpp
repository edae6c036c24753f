#include "platform/ui/MDIClientWnd.h"

#include "platform/ui/WndImpl.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow*> Tiled(QMdiArea* area)
{
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            list.append(w);
    return list;
}

} // namespace

QWidget* CMDIClientWnd::CreateWidget(QWidget* parentWidget)
{
    return new QMdiArea(parentWidget);
}

LRESULT CMDIClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* area = static_cast<QMdiArea*>(GetSafeWidget());
    if (message == WM_MDITILE && area) {
        Tile(wParam);
        return TRUE;
    }
    if (message == WM_MDICASCADE && area) {
        area->cascadeSubWindows();
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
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
    bool sideBySide = (how & MDITILE_HORIZONTAL) == 0;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = list[i];
        if (w->isMaximized())
            w->showNormal();
        if (sideBySide) {
            int x0 = all.width() * i / n, x1 = all.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, all.height());
        } else {
            int y0 = all.height() * i / n, y1 = all.height() * (i + 1) / n;
            w->setGeometry(0, y0, all.width(), y1 - y0);
        }
    }
}

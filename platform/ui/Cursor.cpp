/*
 * Maps the standard cursor ids onto Qt cursor shapes, and a handle is the address of its table
 * entry, so no cursor objects are created or freed. SetCursor records the handle and applies its
 * shape to the widget delivering the current mouse message, falling back to the widget under the
 * pointer. The wait cursor is a counted application override, so nested long operations show it
 * once and only the last one to end removes it.
 */
#include "platform/ui/Cursor.h"

#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

namespace {

struct CursorEntry {
    UINT_PTR id;
    Qt::CursorShape shape;
};

// The standard cursors; a handle is the address of its entry.
const CursorEntry kCursors[] = {
    { 32512, Qt::ArrowCursor },
    { 32513, Qt::IBeamCursor },
    { 32514, Qt::WaitCursor },
    { 32515, Qt::CrossCursor },
    { 32644, Qt::SizeHorCursor },
    { 32645, Qt::SizeVerCursor },
    { 32648, Qt::ForbiddenCursor },
    { 32649, Qt::PointingHandCursor },
    { 32650, Qt::BusyCursor },
};

// The handle last passed to SetCursor; GetCursor returns it even when no widget received the
// shape.
HCURSOR g_current = nullptr;
int g_nWaitCount = 0;

HCURSOR HandleOf(const CursorEntry& entry)
{
    return reinterpret_cast<HCURSOR>(const_cast<CursorEntry*>(&entry));
}

const CursorEntry* EntryOf(HCURSOR h)
{
    for (const CursorEntry& entry : kCursors)
        if (HandleOf(entry) == h)
            return &entry;
    return nullptr;
}

} // namespace

// The widget that receives mouse messages now (set while a mouse message is delivered).
QPointer<QWidget> g_mouseWidget;

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    auto id = reinterpret_cast<UINT_PTR>(lpCursorName);
    // Only standard ids with no module are served; a value above 0xFFFF is a real name pointer,
    // not an id made by MAKEINTRESOURCE.
    if (hInstance || id > 0xFFFF)
        return nullptr;
    for (const CursorEntry& entry : kCursors)
        if (entry.id == id)
            return HandleOf(entry);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    const CursorEntry* entry = EntryOf(hCursor);
    QWidget* target = g_mouseWidget.data();
    if (!target)
        target = QApplication::widgetAt(QCursor::pos());
    if (target)
        target->setCursor(entry ? entry->shape : Qt::ArrowCursor);
    return old;
}

HCURSOR GetCursor()
{
    return g_current;
}

BOOL GetCursorPos(POINT* lpPoint)
{
    if (!lpPoint)
        return FALSE;
    QPoint p = QCursor::pos();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

void AfxDoWaitCursor(int nCode)
{
    if (!qApp)
        return;
    if (nCode > 0) {
        if (g_nWaitCount++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (nCode < 0) {
        // A -1 while the count is already zero is ignored, so the count stays at zero or above.
        if (g_nWaitCount > 0 && --g_nWaitCount == 0)
            QApplication::restoreOverrideCursor();
    } else if (g_nWaitCount > 0) {
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    }
}

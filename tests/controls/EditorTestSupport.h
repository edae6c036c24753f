// The in-place editors under test: a top-level window that records the end-of-edit notifications
// its list child's editors send, and helpers to drive a context menu as a user does.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Wnd.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testcontrols {

struct EndNote {
    WPARAM wParam = 0;
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    int item = -1;
    int subItem = -1;
    std::optional<std::u16string> text; // none: the editor reported no change
    int length = -1;
    LPARAM lParam = 0;
};

class CEndEditParent : public CWnd {
public:
    std::vector<EndNote> m_ends;
    // Runs inside the notification, after it was recorded.
    std::function<void(const EndNote&)> m_onEnd;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == LVN_ENDLABELEDITW) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            EndNote note { wParam, hdr->hwndFrom, hdr->idFrom, info->item.iItem, info->item.iSubItem, std::nullopt,
                info->item.cchTextMax, info->item.lParam };
            if (info->item.pszText)
                note.text = std::u16string(info->item.pszText);
            m_ends.push_back(note);
            if (m_onEnd)
                m_onEnd(note);
            *pResult = 0;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// A shown, active window with a list (id 100) to hold the editors.
struct EditorHost {
    CEndEditParent parent;
    CListCtrl list;

    EditorHost()
    {
        EXPECT_TRUE(parent.Create(u"host", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0));
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &parent, 100));
        EXPECT_TRUE(testsupport::ActivateWindow(parent.GetSafeWidget()));
    }
    // Editors still open close with the list, and go from the event loop.
    ~EditorHost()
    {
        list.DestroyWindow();
        QTest::qWait(0);
    }
};

// Opens the widget's context menu with a right click and picks the entry whose text starts with
// entry ("&Paste" ...), as a user does.
inline void PickContextMenuEntry(QWidget* widget, const char* entry)
{
    bool picked = false;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String(entry))) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                picked = true;
                return;
            }
        menu->close();
    });
    // What the window system makes of a right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QPointer<QWidget> guard(widget);
    QApplication::sendEvent(widget, &event);
    QTest::qWait(0);
    // The offscreen platform does not hand the activation back when a popup closes, so the
    // window may have lost the focus (which ends an edit) by now.
    if (guard) {
        EXPECT_TRUE(testsupport::ActivateWindow(guard->window()));
    }
    EXPECT_TRUE(picked) << entry;
}

} // namespace testcontrols

#include "platform/ui/Menu.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MenuWidgets.h"
#include "platform/ui/WndImpl.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

std::function<void(CMenu&, QMenu*, POINT)> g_trackHook;

} // namespace

CMenu::CMenu() = default;

CMenu::CMenu(const CMenuTemplate::Item& popup)
    : m_bLoaded(true)
    , m_items(popup.children)
{
}

CMenu::~CMenu() = default;

void CMenu::SetTrackHook(std::function<void(CMenu&, QMenu*, POINT)> hook)
{
    g_trackHook = std::move(hook);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    if (m_bLoaded)
        return FALSE;
    CMenuTemplate menu;
    if (!menu.Load(nIDResource))
        return FALSE;
    m_items = menu.m_items;
    m_bLoaded = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_bLoaded)
        return FALSE;
    m_items.clear();
    m_subMenus.clear();
    m_bLoaded = false;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos)
{
    if (nPos < 0 || nPos >= GetMenuItemCount())
        return nullptr;
    const auto& item = m_items[static_cast<size_t>(nPos)];
    if (item.kind != CMenuTemplate::Item::Kind::Popup)
        return nullptr;
    if (m_subMenus.size() < m_items.size())
        m_subMenus.resize(m_items.size());
    auto& sub = m_subMenus[static_cast<size_t>(nPos)];
    if (!sub)
        sub.reset(new CMenu(item));
    return sub.get();
}

int CMenu::GetMenuItemCount() const
{
    return m_bLoaded ? static_cast<int>(m_items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= GetMenuItemCount())
        return 0xFFFFFFFF;
    const auto& item = m_items[static_cast<size_t>(nPos)];
    switch (item.kind) {
    case CMenuTemplate::Item::Kind::Separator:
        return 0;
    case CMenuTemplate::Item::Kind::Popup:
        return 0xFFFFFFFF;
    default:
        return item.nID;
    }
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        const auto& item = m_items[static_cast<size_t>(i)];
        const bool match = (nFlags & MF_BYPOSITION)
            ? static_cast<UINT>(i) == nIDItem
            : item.kind == CMenuTemplate::Item::Kind::Command && item.nID == nIDItem;
        if (match) {
            rString = item.strText;
            break;
        }
    }
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT*)
{
    if (!m_bLoaded || m_items.empty() || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    QMenu menu(pWnd->GetSafeWidget());
    AddMenuItems(&menu, m_items, nullptr, nullptr);
    // As before a menu of the frame opens: the states from the owner's command routing.
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pWnd);
    if (!pFrame)
        pFrame = pWnd->GetParentFrame();
    auto update = [pFrame](QMenu* popup) {
        if (pFrame)
            UpdateMenuActions(popup, pFrame);
    };
    update(&menu);
    for (QMenu* sub : menu.findChildren<QMenu*>())
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, update] { update(sub); });
    const POINT pt { x, y };
    if (g_trackHook)
        g_trackHook(*this, &menu, pt);
    QAction* chosen = menu.exec(QPoint(x, y));
    const UINT nID = chosen && chosen->data().isValid() ? chosen->data().toUInt() : 0;
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nID);
    if (nID != 0 && pWnd->GetSafeHwnd())
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
    return TRUE;
}

BOOL GetCursorPos(POINT* lpPoint)
{
    if (!lpPoint)
        return FALSE;
    const QPoint pos = QCursor::pos();
    *lpPoint = POINT { pos.x(), pos.y() };
    return TRUE;
}

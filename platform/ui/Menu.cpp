/*
 * Keeps a menu as a tree of entries, with each popup's menu owned through a unique pointer, and
 * runs it as a toolkit menu when tracked. LoadMenu and AppendItems copy a template into entries,
 * and AppendMenu adds entries one at a time. Locate finds an entry by position at one level, or by
 * command id at any depth; RemoveMenu and GetMenuString use it. TrackPopupMenu turns the entries
 * back into template items with ToItems and builds a QMenu from them. It then applies the entries'
 * states and the frame's routing, and reports the chosen action's id.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MenuWidgets.h"
#include "platform/ui/WndImpl.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// The id of a popup entry, and GetMenuItemID's answer for no item. TrackPopupMenu never reports
// it, because popup actions carry no id.
constexpr UINT kNoCommand = 0xFFFFFFFFu;

// One hook shared by all menus, called by every TrackPopupMenu that gets as far as showing its
// menu.
std::function<void(CMenu&, QMenu*, POINT)> g_trackHook;

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

void CMenu::SetTrackHook(std::function<void(CMenu&, QMenu*, POINT)> hook)
{
    g_trackHook = std::move(hook);
}

// A bar and a popup are made alike: only the created flag changes, so a second call fails without
// touching the entries.
BOOL CMenu::CreateMenu()
{
    if (m_bCreated)
        return FALSE;
    m_bCreated = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    CMenuTemplate menu;
    if (m_bCreated || !menu.Load(nIDResource))
        return FALSE;
    m_bCreated = true;
    AppendItems(menu.m_items);
    return TRUE;
}

void CMenu::AppendItems(const std::vector<CMenuTemplate::Item>& items)
{
    for (const CMenuTemplate::Item& item : items) {
        Entry entry;
        entry.nID = item.nID;
        entry.strText = item.strText;
        // A separator drops its id and text. A popup gets kNoCommand as its id, so GetMenuItemID
        // reports 0xFFFFFFFF, plus a created child menu filled recursively. A command keeps its id
        // and text as read.
        switch (item.kind) {
        case CMenuTemplate::Item::Kind::Separator:
            entry.nID = 0;
            entry.strText.Empty();
            entry.bSeparator = true;
            break;
        case CMenuTemplate::Item::Kind::Popup:
            entry.nID = kNoCommand;
            entry.pPopup = std::make_unique<CMenu>();
            entry.pPopup->m_bCreated = true;
            entry.pPopup->AppendItems(item.children);
            break;
        case CMenuTemplate::Item::Kind::Command:
            break;
        }
        m_entries.push_back(std::move(entry));
    }
}

BOOL CMenu::DestroyMenu()
{
    // Clearing the entries destroys every popup CMenu beneath, so pointers from GetSubMenu stop
    // being valid.
    if (!m_bCreated)
        return FALSE;
    m_entries.clear();
    m_bCreated = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_bCreated)
        return FALSE;
    Entry entry;
    // The separator flag wins over MF_POPUP when both are set, and state bits are kept only for
    // commands.
    if (nFlags & MF_SEPARATOR) {
        entry.bSeparator = true;
    } else if (nFlags & MF_POPUP) {
        // nIDNewItem carries a CMenu address, but the source is not adopted. Its entries move into
        // a fresh popup, and it is left empty and not created for the caller to reuse or destroy.
        // Appending a menu to itself is refused.
        auto* pSource = reinterpret_cast<CMenu*>(nIDNewItem);
        if (!pSource || !pSource->m_bCreated || pSource == this)
            return FALSE;
        entry.nID = kNoCommand;
        entry.strText = lpszNewItem ? lpszNewItem : u"";
        entry.pPopup = std::make_unique<CMenu>();
        entry.pPopup->m_bCreated = true;
        entry.pPopup->m_entries = std::move(pSource->m_entries);
        pSource->m_entries.clear();
        pSource->m_bCreated = false;
    } else {
        entry.nID = static_cast<UINT>(nIDNewItem);
        entry.strText = lpszNewItem ? lpszNewItem : u"";
        entry.nState = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    }
    m_entries.push_back(std::move(entry));
    return TRUE;
}

bool CMenu::Locate(UINT nPosition, UINT nFlags, const CMenu*& pOwner, size_t& nIndex) const
{
    if (nFlags & MF_BYPOSITION) {
        // By position only this level is addressed; nested popups are reached through GetSubMenu.
        if (nPosition >= m_entries.size())
            return false;
        pOwner = this;
        nIndex = nPosition;
        return true;
    }
    // By command the search is depth first in entry order: a command at this level is checked
    // before the search descends into a later popup. The first match wins when an id repeats, and
    // separators and popups never match.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (!entry.pPopup && !entry.bSeparator && entry.nID == nPosition) {
            pOwner = this;
            nIndex = i;
            return true;
        }
        if (entry.pPopup && entry.pPopup->Locate(nPosition, nFlags, pOwner, nIndex))
            return true;
    }
    return false;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    const CMenu* pFound = nullptr;
    size_t nIndex = 0;
    if (!Locate(nPosition, nFlags, pFound, nIndex))
        return FALSE;
    // The entry's menu is this one or one of its popups, all of them ours to change.
    auto& entries = const_cast<CMenu*>(pFound)->m_entries;
    // Erasing a popup entry destroys its child menu and everything under it.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(nIndex));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return RemoveMenu(nPosition, nFlags);
}

int CMenu::GetMenuItemCount() const
{
    return m_bCreated ? static_cast<int>(m_entries.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || static_cast<size_t>(nPos) >= m_entries.size())
        return kNoCommand;
    const Entry& entry = m_entries[static_cast<size_t>(nPos)];
    return entry.bSeparator ? 0 : entry.nID;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || static_cast<size_t>(nPos) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<size_t>(nPos)].pPopup.get();
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Emptied first, so every failed lookup returns 0 with an empty text.
    rString.Empty();
    const CMenu* pOwner = nullptr;
    size_t nIndex = 0;
    if (!Locate(nIDItem, nFlags, pOwner, nIndex))
        return 0;
    rString = pOwner->m_entries[nIndex].strText;
    return rString.GetLength();
}

std::vector<CMenuTemplate::Item> CMenu::ToItems() const
{
    std::vector<CMenuTemplate::Item> items;
    for (const Entry& entry : m_entries) {
        CMenuTemplate::Item item;
        item.nID = entry.nID;
        item.strText = entry.strText;
        if (entry.bSeparator) {
            item.kind = CMenuTemplate::Item::Kind::Separator;
        } else if (entry.pPopup) {
            item.kind = CMenuTemplate::Item::Kind::Popup;
            // A popup's id is written as 0, so its kNoCommand never reaches the toolkit menu.
            item.nID = 0;
            item.children = entry.pPopup->ToItems();
        }
        items.push_back(std::move(item));
    }
    return items;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT*)
{
    if (!m_bCreated || m_entries.empty() || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    // The QMenu lives on the stack, parented to the owner's widget, and it and its submenus go
    // away when the call returns.
    QMenu menu(pWnd->GetSafeWidget());
    AddMenuItems(&menu, ToItems(), nullptr, nullptr);
    // As before a menu of the frame opens: the states from the owner's command routing.
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pWnd);
    if (!pFrame)
        pFrame = pWnd->GetParentFrame();
    // The entries' own states first; the owner's routing may change them.
    const QList<QAction*> actions = menu.actions();
    // Entry i matches action i because AddMenuItems adds one action per entry, separators and
    // popups included; states are applied here only at this top level.
    for (size_t i = 0; i < m_entries.size() && i < static_cast<size_t>(actions.size()); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.bSeparator || entry.pPopup)
            continue;
        QAction* action = actions[static_cast<qsizetype>(i)];
        action->setEnabled(!(entry.nState & (MF_GRAYED | MF_DISABLED)));
        action->setCheckable((entry.nState & MF_CHECKED) != 0);
        action->setChecked((entry.nState & MF_CHECKED) != 0);
    }
    const bool bRoute = !(nFlags & TPM_NONOTIFY);
    // Routing needs both a frame and notifications; with TPM_NONOTIFY or without a frame, the
    // entry states set above stand.
    auto update = [pFrame, bRoute](QMenu* popup) {
        if (pFrame && bRoute)
            UpdateMenuActions(popup, pFrame);
    };
    update(&menu);
    // findChildren searches all depths, so each nested popup gets its routing update as it opens
    // rather than now.
    for (QMenu* sub : menu.findChildren<QMenu*>())
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, update] { update(sub); });
    const POINT pt { x, y };
    if (g_trackHook)
        g_trackHook(*this, &menu, pt);
    QAction* chosen = menu.exec(QPoint(x, y));
    // Only command actions carry data, so a submenu or separator never counts as chosen, while a
    // command with id 0 does.
    const bool bChosen = chosen && chosen->data().isValid();
    const UINT nID = bChosen ? chosen->data().toUInt() : 0;
    // With TPM_RETURNCMD nothing is posted, so a return of 0 means dismissed or command 0.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nID);
    // The owner is checked again because it may be destroyed while the menu's event loop runs.
    // Only the id's low 16 bits fit in the WPARAM.
    if (bChosen && pWnd->GetSafeHwnd())
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
    return TRUE;
}

#include "platform/ui/Menu.h"

namespace {

constexpr UINT kNoCommand = 0xFFFFFFFFu;

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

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
    if (nFlags & MF_SEPARATOR) {
        entry.bSeparator = true;
    } else if (nFlags & MF_POPUP) {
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
    }
    m_entries.push_back(std::move(entry));
    return TRUE;
}

bool CMenu::Locate(UINT nPosition, UINT nFlags, CMenu*& pOwner, size_t& nIndex)
{
    if (nFlags & MF_BYPOSITION) {
        if (nPosition >= m_entries.size())
            return false;
        pOwner = this;
        nIndex = nPosition;
        return true;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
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
    CMenu* pOwner = nullptr;
    size_t nIndex = 0;
    if (!Locate(nPosition, nFlags, pOwner, nIndex))
        return FALSE;
    pOwner->m_entries.erase(pOwner->m_entries.begin() + static_cast<std::ptrdiff_t>(nIndex));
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
    rString.Empty();
    CMenu* pOwner = nullptr;
    size_t nIndex = 0;
    if (!const_cast<CMenu*>(this)->Locate(nIDItem, nFlags, pOwner, nIndex))
        return 0;
    rString = pOwner->m_entries[nIndex].strText;
    return rString.GetLength();
}

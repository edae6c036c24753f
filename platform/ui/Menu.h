// CMenu: a menu the program holds: its entries in order, each a command (id and text), a
// separator (id 0) or a popup with a menu of its own. Made empty with CreateMenu /
// CreatePopupMenu and filled with AppendMenu, or loaded from a menu template. Entries are
// addressed by position (MF_BYPOSITION) or by command id (MF_BYCOMMAND, searched at any depth).
// A menu owns its popups; a CMenu that is not created answers like a menu with no entries.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/MenuTemplate.h"

#include <memory>
#include <vector>

// Entry kinds and addressing, with the values of the original platform.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // An empty menu bar or popup; FALSE when this menu is created already.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // The menu of template nIDResource (its popups and their entries); FALSE when there is no
    // such template or this menu is created already.
    BOOL LoadMenu(UINT nIDResource);
    // Drops every entry; the menu is no longer created. FALSE when it was not.
    BOOL DestroyMenu();
    bool IsCreated() const { return m_bCreated; }

    // Appends a command (MF_STRING: nIDNewItem its id), a separator (MF_SEPARATOR) or a popup
    // (MF_POPUP: nIDNewItem is the address of a created CMenu, whose entries move into the new
    // popup and which is left not created). FALSE when this menu or the popup is not created.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Removes the entry (a popup with its menu). MFC's RemoveMenu keeps the popup's menu for the
    // caller; here both remove it. FALSE when there is no such entry.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // The number of entries; -1 when the menu is not created.
    int GetMenuItemCount() const;
    // The command id at nPos: 0 for a separator, 0xFFFFFFFF for a popup or no entry.
    UINT GetMenuItemID(int nPos) const;
    // The popup's menu at nPos, or null for any other entry. Valid while the entry exists.
    CMenu* GetSubMenu(int nPos) const;
    // The entry's text into rString; its length, 0 (and an empty text) for no such entry.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

private:
    struct Entry {
        UINT nID = 0;
        CString strText;
        bool bSeparator = false;
        std::unique_ptr<CMenu> pPopup;
    };
    // Appends the template's entries, popups with theirs.
    void AppendItems(const std::vector<CMenuTemplate::Item>& items);
    // The menu and position of an entry as nFlags address it; false when there is none.
    bool Locate(UINT nPosition, UINT nFlags, CMenu*& pOwner, size_t& nIndex);

    bool m_bCreated = false;
    std::vector<Entry> m_entries;
};

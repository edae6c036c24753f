// CMenu: a menu the program holds: its entries in order, each a command (id and text), a
// separator (id 0) or a popup with a menu of its own, which it owns. Loaded from the program's
// menu templates, or made empty with CreateMenu / CreatePopupMenu and filled with AppendMenu.
// Entries are addressed by position (MF_BYPOSITION) or by command id (MF_BYCOMMAND, searched at
// any depth). A menu that is not created answers like one with no entries.
//
// TrackPopupMenu shows the menu at a point: it brings the items' states up to date through the
// owner frame's command routing (as before its menus open; not with TPM_NONOTIFY, which keeps
// the states the entries were appended with: MF_GRAYED, MF_DISABLED, MF_CHECKED), runs the menu
// until an item is chosen or it is dismissed, and hands the chosen command to the owner as a
// menu command (id 0 included).
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/ui/WinDef.h"

#include <functional>
#include <memory>
#include <vector>

class CWnd;
class QMenu;

// TrackPopupMenu's flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
// Entry kinds and addressing. GetMenuItemID of a separator is 0; of a popup 0xFFFFFFFF.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010;
// Entry states given to AppendMenu.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // An empty menu bar or popup; FALSE when this menu is created already.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Loads menu nIDResource (its popups and their entries); FALSE when there is none (or this
    // menu is created already).
    BOOL LoadMenu(UINT nIDResource);
    // Frees the menu and its popups (their CMenu objects too); FALSE when none was created.
    BOOL DestroyMenu();

    // Appends a command (MF_STRING: nIDNewItem its id), a separator (MF_SEPARATOR) or a popup
    // (MF_POPUP: nIDNewItem is the address of a created CMenu, whose entries move into the new
    // popup and which is left not created). FALSE when this menu or the popup is not created.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Removes the entry (a popup with its menu). The original keeps a removed popup's menu for
    // the caller; here both remove it. FALSE when there is no such entry.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // The popup at position nPos (owned by this menu), or null when that item is no popup.
    // Valid while the entry exists.
    CMenu* GetSubMenu(int nPos) const;
    // The number of entries; -1 when the menu is not created.
    int GetMenuItemCount() const;
    // The command id at nPos: 0 for a separator, 0xFFFFFFFF for a popup or no item.
    UINT GetMenuItemID(int nPos) const;
    // The text of an item by command (MF_BYCOMMAND, at any depth) or position (MF_BYPOSITION)
    // into rString; its length, 0 (and an empty text) for no such item.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    // Shows the popup with its top-left at x, y (screen coordinates) owned by pWnd, and waits
    // until it closes. The items' states come from pWnd's frame's command routing first. A
    // chosen item is posted to pWnd as WM_COMMAND, or with TPM_RETURNCMD returned instead.
    // Returns TRUE (with TPM_RETURNCMD the command, 0 when none was chosen); FALSE when there is
    // nothing to show or no owner.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* lpRect = nullptr);

    // Called for every popup about to be tracked, with the popup and its toolkit menu, before
    // the menu runs (null: none). Tests use it to choose an item as a user would: posted key
    // presses or clicks reach the open menu.
    static void SetTrackHook(std::function<void(CMenu& popup, QMenu* menu, POINT pt)> hook);

private:
    struct Entry {
        UINT nID = 0;
        CString strText;
        bool bSeparator = false;
        UINT nState = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED
        std::unique_ptr<CMenu> pPopup;
    };
    // Appends the template's entries, popups with theirs.
    void AppendItems(const std::vector<CMenuTemplate::Item>& items);
    // The entries as a template's, for the toolkit menu.
    std::vector<CMenuTemplate::Item> ToItems() const;
    // The menu and position of an entry as nFlags address it; false when there is none.
    bool Locate(UINT nPosition, UINT nFlags, const CMenu*& pOwner, size_t& nIndex) const;

    bool m_bCreated = false;
    std::vector<Entry> m_entries;
};

// CMenu: a menu of the program's resources, or one of its popups, shown at a point as a popup
// menu. TrackPopupMenu brings the items' states up to date through the owner frame's command
// routing (as before its menus open), runs the menu until an item is chosen or it is dismissed,
// and hands the chosen command to the owner as a menu command.
#pragma once

#include "platform/base/String.h"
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
// GetMenuItemID of a separator; of a popup it is 0xFFFFFFFF.
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads menu nIDResource; FALSE when there is none (or one is loaded already).
    BOOL LoadMenu(UINT nIDResource);
    // Frees the menu and its popups (their CMenu objects too); FALSE when none was loaded.
    BOOL DestroyMenu();
    // The popup at position nPos (owned by this menu), or null when that item is no popup.
    CMenu* GetSubMenu(int nPos);
    int GetMenuItemCount() const;
    // The command id at nPos; 0 for a separator, 0xFFFFFFFF for a popup or no item.
    UINT GetMenuItemID(int nPos) const;
    // The text of an item by command (MF_BYCOMMAND) or position (MF_BYPOSITION); its length.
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
    explicit CMenu(const CMenuTemplate::Item& popup);

    bool m_bLoaded = false;
    std::vector<CMenuTemplate::Item> m_items;
    std::vector<std::unique_ptr<CMenu>> m_subMenus; // by position; null for plain items
};

// The cursor's position on the screen.
BOOL GetCursorPos(POINT* lpPoint);

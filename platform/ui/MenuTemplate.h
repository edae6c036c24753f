// CMenuTemplate: a menu resource — the menu bar's popups with their items, read from the
// template text of res/Menus.txt:
//
//   menu <id>
//       popup "<text>"
//           item <command id> "<text>"      (a tab in the text starts the shortcut column)
//           separator
//           popup "<text>" ... end          (popups nest)
//       end
//   end
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string_view>
#include <vector>

class CMenuTemplate {
public:
    struct Item {
        enum class Kind { Command, Separator, Popup };
        Kind kind = Kind::Command;
        UINT nID = 0;
        CString strText;
        std::vector<Item> children; // of a popup
    };

    UINT m_nID = 0;
    std::vector<Item> m_items; // the bar's popups (or, for a context menu, its first popup)

    // Reads every menu of a template text; false with the line and reason in error.
    static bool ParseAll(std::string_view text, std::vector<CMenuTemplate>& out, CString& error);

    // Finds menu nID among the program's embedded templates. False when there is none.
    BOOL Load(UINT nID);
};

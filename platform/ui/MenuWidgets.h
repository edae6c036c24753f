// Toolkit side of menus: the toolkit menus built from menu templates, and their items' states
// brought up to date through command routing. For the window classes' .cpp files only.
#pragma once

#include "platform/ui/MenuTemplate.h"

#include <functional>

class CCmdTarget;
class QMenu;

// Adds the items (with nested popups) to menu. Each command item keeps its id in its action's
// data; onChosen runs with the id when the item is triggered (null: nothing), onShow when a
// nested popup is about to open.
void AddMenuItems(QMenu* menu, const std::vector<CMenuTemplate::Item>& items, const std::function<void(UINT)>& onChosen,
    const std::function<void(QMenu*)>& onShow);
// Sets the enabled, ticked and text state of each command item of menu (not of nested popups)
// from the update handlers that target routes to; items nobody handles are disabled.
void UpdateMenuActions(QMenu* menu, CCmdTarget* target);

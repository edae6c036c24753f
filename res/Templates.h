// The program's embedded dialog and menu templates, as the UTF-8 text of res/Dialogs.txt and
// res/Menus.txt (their format is read by platform/ui's CDialogTemplate and CMenuTemplate).
#pragma once

#include <string_view>

std::string_view GetDialogTemplatesText();
std::string_view GetMenuTemplatesText();

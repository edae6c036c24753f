// The program's embedded dialog, menu, accelerator and toolbar templates, as the UTF-8 text of
// res/Dialogs.txt, res/Menus.txt, res/Accelerators.txt and res/Toolbars.txt (their formats are
// read by platform/ui's CDialogTemplate, CMenuTemplate, accelerator tables and CToolBar).
#pragma once

#include <string_view>

std::string_view GetDialogTemplatesText();
std::string_view GetMenuTemplatesText();
std::string_view GetAcceleratorTemplatesText();
std::string_view GetToolBarTemplatesText();

# The embedded resources beside the string table (included by res/CMakeLists.txt).
merivane_embed(g_resDialogs Dialogs.txt)
merivane_embed(g_resMenus Menus.txt)

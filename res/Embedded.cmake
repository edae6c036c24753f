# Resources embedded besides the string table, one merivane_embed line each
# (included by res/CMakeLists.txt).

# The schema script: UTF-16LE with BOM and CR LF, embedded byte for byte.
merivane_embed(g_resSchemaScript MerivaneCreateAndCheck.sql)

# Dialog templates and menus of the user interface.
merivane_embed(g_resDialogs Dialogs.txt)
merivane_embed(g_resMenus Menus.txt)

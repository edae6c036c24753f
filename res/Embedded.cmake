# Resources embedded besides the string table, one merivane_embed line each.

# The schema script: UTF-16LE with BOM and CR LF, embedded byte for byte.
merivane_embed(g_resSchemaScript MerivaneCreateAndCheck.sql)

# Dialog and menu templates (read by platform/ui).
merivane_embed(g_resDialogs Dialogs.txt)
merivane_embed(g_resMenus Menus.txt)

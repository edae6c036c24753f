// The application's resource and command ids: the main frame's menus, the New and View commands
// of the record types, the document templates and the dialogs.
#pragma once

#include "platform/base/Types.h"

// The New popup (menu 138, its first submenu) and the ten New commands, in its order.
constexpr UINT IDR_NEW_POPUP = 138;
constexpr UINT ID_NEW_TAV = 32803;
constexpr UINT ID_NEW_DID = 32779;
constexpr UINT ID_NEW_EXT_LENGTH = 32794;
constexpr UINT ID_NEW_INT_NR = 32798;
constexpr UINT ID_NEW_LOC_RES = 32804;
constexpr UINT ID_NEW_LOC = 32809;
constexpr UINT ID_NEW_MAILBOX = 32813;
constexpr UINT ID_NEW_EXTERNAL_DIALLER = 32826;
constexpr UINT ID_NEW_WEB_BOX = 32833;
constexpr UINT ID_NEW_WEB_BOX_VAR_DID = 32837;

// The View menu's overview toggles.
constexpr UINT ID_VIEW_TAV = 32792;
constexpr UINT ID_VIEW_DID = 32793;
constexpr UINT ID_VIEW_EXT_LENGTH = 32797;
constexpr UINT ID_VIEW_INT_NR = 32802;
constexpr UINT ID_VIEW_LOC_RES = 32808;
constexpr UINT ID_VIEW_LOC = 32812;
constexpr UINT ID_VIEW_MAILBOX = 32816;
constexpr UINT ID_VIEW_EXTERNAL_DIALLER = 32825;
constexpr UINT ID_VIEW_WEB_BOX = 32832;
constexpr UINT ID_VIEW_WEB_BOX_VAR_DID = 32836;

// Edit "Properties" and the toolbar's Delete, forwarded to the active overview; Options
// "Settings".
constexpr UINT ID_PROPERTIES = 32772;
constexpr UINT ID_DELETE = 32775;
constexpr UINT ID_SETTINGS = 32829;

// The document templates: the program's own (never opened) and one a record type.
constexpr UINT IDR_MERIVANETYPE = 129;
constexpr UINT IDR_TAV = 131;
constexpr UINT IDR_DID = 134;
constexpr UINT IDR_EXT_LENGTH = 136;
constexpr UINT IDR_INT_NR = 140;
constexpr UINT IDR_LOC_RES = 141;
constexpr UINT IDR_LOC = 142;
constexpr UINT IDR_MAILBOX = 143;
constexpr UINT IDR_EXTERNAL_DIALLER = 333;
constexpr UINT IDR_WEB_BOX = 338;
constexpr UINT IDR_WEB_BOX_VAR_DID = 340;

// The toolbar's bitmaps: New, Delete, Undo, Redo, Properties, About.
constexpr UINT IDB_TOOLBAR_FIRST = 232;
constexpr int TOOLBAR_BITMAP_COUNT = 6;

// The about box and its version line.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_VERSION = 1048;

// "You don't have the rights to look up the computernames"
constexpr UINT IDS_NO_RIGHTS_COMPUTER_NAMES = 61419;

// The overviews' context menus: menu 185, one popup a record type.
constexpr UINT IDR_OVERVIEW_CONTEXT = 185;
// The record types' own Properties and Delete commands (their overviews' context menus and
// accelerator tables), and the Set As Default and location Copy and Paste commands.
constexpr UINT ID_TAV_PROPERTIES = 32771;
constexpr UINT ID_TAV_DELETE = 32778;
constexpr UINT ID_TAV_SET_DEFAULT = 32820;
constexpr UINT ID_DID_DELETE = 32780;
constexpr UINT ID_DID_PROPERTIES = 32790;
constexpr UINT ID_EXT_LENGTH_DELETE = 32795;
constexpr UINT ID_EXT_LENGTH_PROPERTIES = 32796;
constexpr UINT ID_INT_NR_DELETE = 32800;
constexpr UINT ID_INT_NR_PROPERTIES = 32801;
constexpr UINT ID_LOC_RES_DELETE = 32805;
constexpr UINT ID_LOC_RES_PROPERTIES = 32806;
constexpr UINT ID_LOC_RES_SET_DEFAULT = 32819;
constexpr UINT ID_LOC_DELETE = 32810;
constexpr UINT ID_LOC_PROPERTIES = 32811;
constexpr UINT ID_LOC_COPY = 32821;
constexpr UINT ID_LOC_PASTE = 32822;
constexpr UINT ID_MAILBOX_DELETE = 32814;
constexpr UINT ID_MAILBOX_PROPERTIES = 32815;
constexpr UINT ID_EXTERNAL_DIALLER_DELETE = 32827;
constexpr UINT ID_EXTERNAL_DIALLER_PROPERTIES = 32828;
constexpr UINT ID_WEB_BOX_DELETE = 32834;
constexpr UINT ID_WEB_BOX_PROPERTIES = 32835;
constexpr UINT ID_WEB_BOX_VAR_DID_DELETE = 32838;
constexpr UINT ID_WEB_BOX_VAR_DID_PROPERTIES = 32839;

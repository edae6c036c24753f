// The record overviews, numbered as their popups in menu 185: the key of every per-type table.
#pragma once

// The overviews, numbered as their popups in menu 185.
enum OverviewKind : int {
    OVERVIEW_TAV = 0,
    OVERVIEW_DID = 1,
    OVERVIEW_EXT_LENGTH = 2,
    OVERVIEW_INT_NR = 3,
    OVERVIEW_LOC_RES = 4,
    OVERVIEW_LOC = 5,
    OVERVIEW_MAILBOX = 6,
    OVERVIEW_EXTERNAL_DIALLER = 7,
    OVERVIEW_WEB_BOX = 8,
    OVERVIEW_WEB_BOX_VAR_DID = 9,
    OVERVIEW_COUNT = 10,
};

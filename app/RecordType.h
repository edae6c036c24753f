// The record-type codes that undo actions carry, and the kinds of queued server notifications.
#pragma once

#include "platform/base/Types.h"

enum RecordType : WORD {
    RT_TAV = 0,
    RT_DID = 1,
    RT_EXT_LENGTH = 2,
    RT_INT_NR = 3,
    RT_LOC_RES = 4,
    RT_LOC = 5,
    RT_MAILBOX = 6,
    RT_GENERAL_SETTING = 7,
    RT_EXTERNAL_DIALLER = 8,
    RT_WEB_BOX = 9,
    RT_WEB_BOX_VAR_DID = 10,
};

// What the server is told to reload; general settings have none. Mailbox notifications are
// queued but send nothing.
enum NotifyType : WORD {
    NOTIFY_TAV = 0,
    NOTIFY_DID = 1,
    NOTIFY_EXT_LENGTH = 2,
    NOTIFY_INT_NR = 3,
    NOTIFY_LOC_RES = 4,
    NOTIFY_LOC = 5,
    NOTIFY_MAILBOX = 6,
    NOTIFY_EXTERNAL_DIALLER = 7,
    NOTIFY_WEB_BOX = 8,
    NOTIFY_WEB_BOX_VAR_DID = 9,
};

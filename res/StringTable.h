// The string table of the program: user-visible texts by id, read from the embedded StringTable.txt.
#pragma once

#include "platform/base/String.h"

// The text of string id, or an empty text when the table has no such id.
CString LoadResString(UINT id);
// Whether the table holds id.
bool HasResString(UINT id);

// CLocResRules: what the location restriction page checks and how it writes its grid back into
// the restriction, without a window: the destination rule, the name checks and the rows' checks
// of Apply in their order, and the rebuild of the forbidden destinations from the grid's rows.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

#include <vector>

class CLocResObject;

// One row of the destinations grid: its item data (the destination's index in the restriction,
// negative for a row the page added) and its two texts.
struct LocResGridRow {
    LPARAM itemData = -1;
    CString destination;
    CString description;
};

class CLocResRules {
public:
    CLocResRules() = delete;

    // Not empty, decimal digits only, except that the last character may be '*' ("*" alone too).
    static bool IsValidDestination(const CString& destination);
    // The end of an edit refuses a non-empty, invalid text in the destination column.
    static bool RefusesCellText(int subItem, const CString& text);
    // The name's message (105 empty, 202 taken by another restriction that is not deleted, the
    // same case), 0 when the name may be stored.
    static UINT CheckName(const CString& name, LONG nID);
    // The message of the first row (the entry row left out) that may not be stored: 61427 for an
    // empty destination, 61428 for an invalid one; 0 when every row may be stored.
    static UINT CheckRows(const std::vector<LocResGridRow>& rows);
    // Every destination of the restriction is flagged deleted, then each row revives and updates
    // its destination or appends a new one; destinations without a row stay deleted. Returns the
    // index each row's destination has now (the rows' new item data, so that a second Apply
    // updates what the first appended instead of appending it again).
    static std::vector<LPARAM> RebuildDestinations(CLocResObject& restriction, const std::vector<LocResGridRow>& rows);
};

// The messages of the page.
constexpr UINT IDS_ENTER_NAME = 105;
constexpr UINT IDS_LOC_RES_NAME_EXISTS = 202;
constexpr UINT IDS_ENTER_DESTINATION = 61427;
constexpr UINT IDS_WRONG_DESTINATION = 61428;

// What the application asks of an open overview: the calls through which the apply functions and
// the undo steps keep its rows in line with the cache. Each record overview implements it and
// registers itself in CMerivaneApp while it is open.
#pragma once

#include "platform/base/Types.h"

class IRecordOverview {
public:
    virtual ~IRecordOverview() = default;
    // Appends a row for the record id (its texts come by callback).
    virtual void AddItem(LONG nID) = 0;
    // Deletes the row of the record id, if there is one.
    virtual void RemoveItem(LONG nID) = 0;
    // Selects and focuses the row of the record id and has it read its texts again.
    virtual void RefreshItem(LONG nID) = 0;
    // Repaints the whole overview (bErase: the background too).
    virtual void Invalidate(BOOL bErase = TRUE) = 0;
    // Redraws every row (the Tav and location restriction overviews show the default mark).
    virtual void RedrawAllItems() {}
};

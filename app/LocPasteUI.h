// What a location paste asks of its windows. The location overview implements it: the count
// dialog, the location page in its sheet, the wait cursor, the "n of m" progress and the chance
// to cancel a long paste. Tests answer it without windows.
#pragma once

#include "platform/base/Types.h"

#include <functional>

class CLocObject;

class ILocPasteUI {
public:
    virtual ~ILocPasteUI() = default;

    // Asks how many clones to paste (1..1000000, the dialog checks the range); nCount comes in as
    // the dialog's start value and goes out as the user's entry. IDOK, or any other end.
    virtual INT_PTR RunCountDialog(LONG& nCount) = 0;

    // Shows clone in the location page of a modal sheet; the page's OK stores it through the
    // application's apply function (filling in its id and name). Restores the cursor for the
    // sheet first. IDOK when the user accepted it (it is stored then), else IDCANCEL.
    virtual INT_PTR RunLocationSheet(CLocObject& clone) = 0;

    // Runs a direct paste of nCount clones in batches: storeBatch stores the next batch and
    // returns false once the paste is over (every clone stored, or stopped). Between batches the
    // program serves its windows and the user may cancel the rest (storeBatch is then not called
    // again); a paste that one batch finishes asks for nothing. True when the user cancelled.
    virtual bool RunBatches(int nCount, const std::function<bool()>& storeBatch)
    {
        while (storeBatch()) { }
        return false;
    }

    // Around each batch of clones stored together (the clone of the page is a batch of its own):
    // the wait cursor begins before it and ends after it. Every begin is followed by its end.
    virtual void OnBatchBegin() { }
    virtual void OnBatchEnd() { }
    // Clone nClone (1-based) of nCount is stored and shown: the progress "nClone of nCount".
    virtual void OnCloneStored(int nClone, int nCount) { }
    // The paste is over (done, stopped or cancelled): the progress goes.
    virtual void OnPasteEnd() { }
};

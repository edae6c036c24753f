// What a location paste asks of its windows. The location overview implements it: the count
// dialog, the location page in its sheet, and the wait cursor and status-bar progress around each
// clone. Tests answer it without windows.
#pragma once

#include "platform/base/Types.h"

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

    // Around clone nClone (1-based) of nCount: the wait cursor begins before it and ends after
    // it; the status bar can show "nClone of nCount". Every begin is followed by its end.
    virtual void OnCloneBegin(int nClone, int nCount) { }
    virtual void OnCloneEnd(int nClone, int nCount) { }
};

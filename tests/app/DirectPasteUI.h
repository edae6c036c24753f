// The windows of a direct paste, which asks for none: a count dialog or a location sheet that it
// asks for all the same is cancelled.
#pragma once

#include "app/LocPasteUI.h"

namespace apptest {

class DirectPasteUI : public ILocPasteUI {
public:
    INT_PTR RunCountDialog(LONG&) override { return IDCANCEL; }
    INT_PTR RunLocationSheet(CLocObject&) override { return IDCANCEL; }
};

} // namespace apptest

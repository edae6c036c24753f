// A CListCtrlEx (or another list over CListBase) in a parent window that records notifications
// and answers text requests, laid out with the fixed metrics of the list-control tests.
#pragma once

#include "controls/ListCtrlEx.h"
#include "tests/ui/ListTestSupport.h"

namespace testlist {

using testui::CListParent;
using testui::kCharWidth;
using testui::kHeaderHeight;
using testui::kRowHeight;
using testui::ListFixture;

// The text of a logical cell as the list answers it.
inline std::u16string CellText(CListCtrlCalls& list, int nItem, int nSubItem)
{
    char16_t buf[64] = {};
    list.GetItemText(nItem, nSubItem, buf, 64);
    return buf;
}

} // namespace testlist

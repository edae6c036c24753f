// The end-of-edit notification every in-place editor of the grid sends: LVN_ENDLABELEDITW to the
// list's parent, naming the list as the sender, so that the parent's reflection hands it back to
// the list.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CommCtrl.h"

class CWnd;

// Sends the notification for the cell (item, subItem) from pEditor, a child of the list. pText
// null: no change. nLength is the length of the editor's text (also when pText is null); lParam
// is the editor type's value (0 for the text editor). The result is the parent's answer; 0 when
// the editor has no list or the list no parent.
LRESULT SendInPlaceEndEdit(CWnd* pEditor, int item, int subItem, const CString* pText, int nLength, LPARAM lParam = 0);

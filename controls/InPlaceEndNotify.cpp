/*
 * Sends the end-of-edit notification for a cell from an in-place editor, synchronously, to the
 * parent of the editor's list, and returns that parent's answer.
 */
#include "controls/InPlaceEndNotify.h"

#include "platform/ui/Wnd.h"

#include <string>

LRESULT SendInPlaceEndEdit(CWnd* pEditor, int item, int subItem, const CString* pText, int nLength, LPARAM lParam)
{
    CWnd* pList = pEditor ? pEditor->GetParent() : nullptr;
    CWnd* pTarget = pList ? pList->GetParent() : nullptr;
    if (!pTarget)
        return 0;
    // The receiver may keep pointing into the text while it handles the notification only.
    std::u16string buffer = pText ? pText->Str() : std::u16string();
    NMLVDISPINFO info;
    info.hdr.hwndFrom = pList->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(pEditor->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = subItem;
    // A null pszText tells the receiver that nothing changed. Otherwise it points into the local
    // copy, which stays alive until SendMessage returns.
    info.item.pszText = pText ? buffer.data() : nullptr;
    info.item.cchTextMax = nLength;
    info.item.lParam = lParam;
    return pTarget->SendMessage(
        WM_NOTIFY, static_cast<WPARAM>(pList->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

/*
 * Wraps each list-view operation as one LVM_* message sent through Send to the window that
 * ListWindow() supplies, and casts the message's answer back to the method's return type.
 * Overloads that take plain arguments fill an LVITEM or LVCOLUMN on the stack, then forward to the
 * pointer overload, so each call still sends exactly one message. Send returns 0 when ListWindow()
 * gives null, so the wrappers then see every answer as 0. Some inputs ride inside the output
 * struct: GetItemRect and GetSubItemRect preload RECT fields before sending.
 */
#include "platform/ui/ListCtrlCalls.h"

#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <vector>

namespace {

// Sign-extends through INT_PTR, so -1 becomes an all-ones WPARAM (for example, GetNextItem(-1,
// ...) starting before the first item) rather than a zero-extended 32-bit value.
WPARAM W(int n)
{
    return static_cast<WPARAM>(static_cast<INT_PTR>(n));
}

// The handler gets the address of the caller's own struct, so results written by the control land
// in it; reinterpret_cast accepts const pointers here as well.
template <class T> LPARAM L(T* p)
{
    return reinterpret_cast<LPARAM>(p);
}

} // namespace

// Every wrapper goes through this one path, so a null list window gives 0 (FALSE, zero count or
// index 0) instead of failing.
LRESULT CListCtrlCalls::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    CWnd* wnd = ListWindow();
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}

int CListCtrlCalls::GetItemCount() const
{
    return static_cast<int>(Send(LVM_GETITEMCOUNT));
}

BOOL CListCtrlCalls::SetItemCount(int nItems)
{
    return static_cast<BOOL>(Send(LVM_SETITEMCOUNT, W(nItems)));
}

int CListCtrlCalls::InsertItem(const LVITEM* pItem)
{
    return static_cast<int>(Send(LVM_INSERTITEM, 0, L(pItem)));
}

int CListCtrlCalls::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrlCalls::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The two short overloads route here with masks LVIF_TEXT and LVIF_TEXT | LVIF_IMAGE, passing 0
// for state, state mask and lParam.
int CListCtrlCalls::InsertItem(
    UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    // LVITEM's pszText is a writable pointer, so the caller's const string has its const cast away
    // to be placed in it for the insert.
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrlCalls::DeleteItem(int nItem)
{
    return static_cast<BOOL>(Send(LVM_DELETEITEM, W(nItem)));
}

BOOL CListCtrlCalls::DeleteAllItems()
{
    return static_cast<BOOL>(Send(LVM_DELETEALLITEMS));
}

BOOL CListCtrlCalls::GetItem(LVITEM* pItem) const
{
    return static_cast<BOOL>(Send(LVM_GETITEM, 0, L(pItem)));
}

BOOL CListCtrlCalls::SetItem(const LVITEM* pItem)
{
    return static_cast<BOOL>(Send(LVM_SETITEM, 0, L(pItem)));
}

BOOL CListCtrlCalls::SetItem(
    int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask, LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

int CListCtrlCalls::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    // Only the sub-item, buffer and capacity are filled; the item index travels in wParam instead
    // of iItem.
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(Send(LVM_GETITEMTEXT, W(nItem), L(&item)));
}

CString CListCtrlCalls::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits with room to spare.
    for (int size = 256;; size *= 2) {
        // A zeroed buffer keeps the CString below well-formed even if nothing is copied.
        std::vector<WCHAR> buffer(static_cast<size_t>(size), 0);
        int length = GetItemText(nItem, nSubItem, buffer.data(), size);
        // A length of size - 1 means the text may have been cut to fit. For a 300-character text,
        // 256 yields 255, which is not below 255, so it retries at 512 and gets 300. The cap of 1
        // << 24 returns whatever was copied, even if cut.
        if (length < size - 1 || size >= (1 << 24))
            return CString(buffer.data(), length);
    }
}

BOOL CListCtrlCalls::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(Send(LVM_SETITEMTEXT, W(nItem), L(&item)));
}

DWORD_PTR CListCtrlCalls::GetItemData(int nItem) const
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed GetItem and a stored value of 0 both give 0, so callers cannot tell them apart.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrlCalls::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Goes through SetItem on sub-item 0 with only LVIF_PARAM in the mask, so text, image and
    // state are passed as empty.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrlCalls::GetItemState(int nItem, UINT nMask) const
{
    return static_cast<UINT>(Send(LVM_GETITEMSTATE, W(nItem), static_cast<LPARAM>(nMask)));
}

BOOL CListCtrlCalls::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item;
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrlCalls::SetItemState(int nItem, LVITEM* pItem)
{
    return static_cast<BOOL>(Send(LVM_SETITEMSTATE, W(nItem), L(pItem)));
}

BOOL CListCtrlCalls::GetCheck(int nItem) const
{
    // The state-image index sits in bits 12 to 15. State 0x2000 gives index 2, which is TRUE;
    // index 1 (clear) and 0 (no image) both give FALSE.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2) ? TRUE : FALSE;
}

BOOL CListCtrlCalls::SetCheck(int nItem, BOOL fCheck)
{
    // INDEXTOSTATEIMAGEMASK(2) is 0x2000. Limiting the mask to LVIS_STATEIMAGEMASK leaves the
    // selection and focus bits as they were.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrlCalls::GetNextItem(int nItem, int nFlags) const
{
    // The flags travel in the low word of lParam, so any flag bits above 16 are dropped by the
    // WORD cast.
    return static_cast<int>(Send(LVM_GETNEXTITEM, W(nItem), MAKELPARAM(static_cast<WORD>(nFlags), 0)));
}

UINT CListCtrlCalls::GetSelectedCount() const
{
    return static_cast<UINT>(Send(LVM_GETSELECTEDCOUNT));
}

POSITION CListCtrlCalls::GetFirstSelectedItemPosition() const
{
    int first = GetNextItem(-1, LVNI_SELECTED);
    // The POSITION holds index + 1, so "none selected" (-1) becomes a null position. For example,
    // a first selection at item 3 gives position 4.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}

int CListCtrlCalls::GetNextSelectedItem(POSITION& pos) const
{
    // Decodes the current item from pos, then stores the following selected item + 1. When no
    // selected item follows, pos becomes null, which ends the caller's loop.
    int item = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return item;
}

int CListCtrlCalls::GetSelectionMark() const
{
    return static_cast<int>(Send(LVM_GETSELECTIONMARK));
}

int CListCtrlCalls::SetSelectionMark(int iIndex)
{
    // This message takes the index in lParam, not wParam.
    return static_cast<int>(Send(LVM_SETSELECTIONMARK, 0, iIndex));
}

int CListCtrlCalls::GetHotItem() const
{
    return static_cast<int>(Send(LVM_GETHOTITEM));
}

int CListCtrlCalls::SetHotItem(int iIndex)
{
    return static_cast<int>(Send(LVM_SETHOTITEM, W(iIndex)));
}

int CListCtrlCalls::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    return static_cast<int>(Send(LVM_FINDITEM, W(nStart), L(pFindInfo)));
}

BOOL CListCtrlCalls::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // The LVIR_* code is passed in through the rectangle's left field, which the answer then
    // overwrites. A null rectangle returns FALSE without sending.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, W(nItem), L(lpRect)));
}

BOOL CListCtrlCalls::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // The sub-item and area code go in through top and left; the answer overwrites all of ref.
    ref.top = iSubItem;
    ref.left = nArea;
    return static_cast<BOOL>(Send(LVM_GETSUBITEMRECT, W(iItem), L(static_cast<RECT*>(&ref))));
}

int CListCtrlCalls::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    return static_cast<int>(Send(LVM_HITTEST, 0, L(pHitTestInfo)));
}

int CListCtrlCalls::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info;
    // Only pt is set as input; flags is read back after the message returns.
    info.pt = pt;
    int item = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

int CListCtrlCalls::SubItemHitTest(LVHITTESTINFO* pInfo)
{
    return static_cast<int>(Send(LVM_SUBITEMHITTEST, 0, L(pInfo)));
}

int CListCtrlCalls::GetStringWidth(LPCTSTR lpsz) const
{
    return static_cast<int>(Send(LVM_GETSTRINGWIDTH, 0, L(lpsz)));
}

BOOL CListCtrlCalls::EnsureVisible(int nItem, BOOL bPartialOK)
{
    // The partial-visibility flag travels as lParam.
    return static_cast<BOOL>(Send(LVM_ENSUREVISIBLE, W(nItem), bPartialOK));
}

BOOL CListCtrlCalls::Scroll(CSize size)
{
    // Horizontal amount in wParam, vertical in lParam.
    return static_cast<BOOL>(Send(LVM_SCROLL, W(size.cx), size.cy));
}

int CListCtrlCalls::GetTopIndex() const
{
    return static_cast<int>(Send(LVM_GETTOPINDEX));
}

int CListCtrlCalls::GetCountPerPage() const
{
    return static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrlCalls::RedrawItems(int nFirst, int nLast)
{
    // First index in wParam, last in lParam.
    return static_cast<BOOL>(Send(LVM_REDRAWITEMS, W(nFirst), nLast));
}

BOOL CListCtrlCalls::Update(int nItem)
{
    return static_cast<BOOL>(Send(LVM_UPDATE, W(nItem)));
}

BOOL CListCtrlCalls::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    // The caller's data goes in wParam and the compare function in lParam; SortItemsEx uses the
    // same order.
    return static_cast<BOOL>(Send(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

BOOL CListCtrlCalls::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    return static_cast<BOOL>(Send(LVM_SORTITEMSEX, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

int CListCtrlCalls::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<int>(Send(LVM_INSERTCOLUMN, W(nCol), L(pColumn)));
}

int CListCtrlCalls::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // A width or sub-item of -1 means "not given": its mask bit stays off. InsertColumn(0,
    // L"Name") therefore sends only LVCF_TEXT | LVCF_FMT with LVCFMT_LEFT.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrlCalls::DeleteColumn(int nCol)
{
    return static_cast<BOOL>(Send(LVM_DELETECOLUMN, W(nCol)));
}

BOOL CListCtrlCalls::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    return static_cast<BOOL>(Send(LVM_GETCOLUMN, W(nCol), L(pColumn)));
}

BOOL CListCtrlCalls::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<BOOL>(Send(LVM_SETCOLUMN, W(nCol), L(pColumn)));
}

int CListCtrlCalls::GetColumnWidth(int nCol) const
{
    return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, W(nCol)));
}

BOOL CListCtrlCalls::SetColumnWidth(int nCol, int cx)
{
    // The width is cut to its low 16 bits, so a negative code such as -1 travels as 0xFFFF.
    return static_cast<BOOL>(Send(LVM_SETCOLUMNWIDTH, W(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}

BOOL CListCtrlCalls::GetColumnOrderArray(LPINT piArray, int iCount) const
{
    // A negative count asks the header for its item count; with no header, the count becomes 0.
    if (iCount < 0) {
        CHeaderCtrl* header = GetHeaderCtrl();
        iCount = header ? header->GetItemCount() : 0;
    }
    return static_cast<BOOL>(Send(LVM_GETCOLUMNORDERARRAY, W(iCount), L(piArray)));
}

BOOL CListCtrlCalls::SetColumnOrderArray(int iCount, LPINT piArray)
{
    return static_cast<BOOL>(Send(LVM_SETCOLUMNORDERARRAY, W(iCount), L(piArray)));
}

CHeaderCtrl* CListCtrlCalls::GetHeaderCtrl() const
{
    // The header's window handle from LVM_GETHEADER is mapped through CWnd::FromHandle, then cast
    // to CHeaderCtrl.
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(Send(LVM_GETHEADER))));
}

void CListCtrlCalls::SetSelectedColumn(int iCol)
{
    Send(LVM_SETSELECTEDCOLUMN, W(iCol));
}

int CListCtrlCalls::GetSelectedColumn() const
{
    return static_cast<int>(Send(LVM_GETSELECTEDCOLUMN));
}

COLORREF CListCtrlCalls::GetBkColor() const
{
    return static_cast<COLORREF>(Send(LVM_GETBKCOLOR));
}

BOOL CListCtrlCalls::SetBkColor(COLORREF cr)
{
    return static_cast<BOOL>(Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrlCalls::GetTextColor() const
{
    return static_cast<COLORREF>(Send(LVM_GETTEXTCOLOR));
}

BOOL CListCtrlCalls::SetTextColor(COLORREF cr)
{
    return static_cast<BOOL>(Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrlCalls::GetTextBkColor() const
{
    return static_cast<COLORREF>(Send(LVM_GETTEXTBKCOLOR));
}

BOOL CListCtrlCalls::SetTextBkColor(COLORREF cr)
{
    return static_cast<BOOL>(Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

BOOL CListCtrlCalls::SetBkImage(LVBKIMAGE* plvbkImage)
{
    return static_cast<BOOL>(Send(LVM_SETBKIMAGE, 0, L(plvbkImage)));
}

BOOL CListCtrlCalls::GetBkImage(LVBKIMAGE* plvbkImage) const
{
    return static_cast<BOOL>(Send(LVM_GETBKIMAGE, 0, L(plvbkImage)));
}

DWORD CListCtrlCalls::GetExtendedStyle() const
{
    return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

DWORD CListCtrlCalls::SetExtendedStyle(DWORD dwNewStyle)
{
    return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

CImageList* CListCtrlCalls::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, W(nImageList))));
}

CImageList* CListCtrlCalls::SetImageList(CImageList* pImageList, int nImageListType)
{
    // A null list passes a null handle; the answer, the previous image list's handle, is wrapped
    // the same way as in GetImageList.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, W(nImageListType),
        reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}

CEdit* CListCtrlCalls::EditLabel(int nItem)
{
    // The answer is the label editor's window handle, mapped through CWnd::FromHandle and cast to
    // CEdit.
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(Send(LVM_EDITLABEL, W(nItem)))));
}

CEdit* CListCtrlCalls::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL))));
}

void CListCtrlCalls::CancelEditLabel()
{
    Send(LVM_CANCELEDITLABEL);
}

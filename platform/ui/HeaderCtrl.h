// CHeaderCtrl: the header control ("SysHeader32") above a report list: a row of items, each with a
// title, a format, a width, an image index, an application value and a display position (its
// order). The list creates it as its child; it can also stand alone.
//
// What it stores and answers (HDM_*, through SendMessage, so that a derived class can intercept):
// - Items by index (0 .. count-1). HDM_INSERTITEM inserts at min(index, count) and returns that
//   index (-1 for a negative index); without HDI_ORDER the item takes the display position equal
//   to its index, with it the given position (clamped); without HDI_WIDTH it is as wide as its
//   title plus 12 pixels. HDM_DELETEITEM, HDM_GETITEM / HDM_SETITEM (the fields named by mask;
//   a title is copied into the caller's buffer, cut to cchTextMax - 1 and terminated; HDI_ORDER
//   reads and moves the display position), HDM_GETITEMCOUNT.
// - Display order: HDM_GETORDERARRAY / HDM_SETORDERARRAY (item indexes left to right; a set with
//   a wrong count or an index twice fails), HDM_ORDERTOINDEX.
// - Geometry, in the header's own coordinates, which do not move when the list scrolls:
//   HDM_GETITEMRECT (left = the widths of the items displayed before it), HDM_HITTEST (on an item,
//   on a divider — within the grip margin of an item's right edge —, or nowhere / left / right).
// - HDM_SETIMAGELIST / HDM_GETIMAGELIST: the image list (held, not owned).
// - Items whose format has HDF_SORTUP or HDF_SORTDOWN show the up or down sort arrow.
// Notifications (WM_NOTIFY with NMHEADER to the parent; the parent reflects them first):
// - HDN_ITEMCHANGING (a non-zero answer keeps the item as it was) and HDN_ITEMCHANGED around
//   every HDM_SETITEM and every width change by the user.
// - Dragging a divider: HDN_BEGINTRACK (non-zero: no tracking), HDN_TRACK at every move, then
//   HDN_ENDTRACK when the button is released; the width never goes below 0.
// - HDN_DIVIDERDBLCLICK for a double click on a divider (the item left of it); HDN_ITEMDBLCLICK
//   for one on an item.
// - HDN_ITEMCLICK when the left button is released over the item it was pressed on (only with
//   HDS_BUTTONS).
// - With HDS_DRAGDROP the user drags items to another position: HDN_BEGINDRAG when the drag
//   starts (non-zero: no drag), HDN_ENDDRAG with pitem->iOrder the new position before the order
//   changes (non-zero: the order stays).
// - A right click: NM_RCLICK, then (when the parent answered 0) WM_CONTEXTMENU from the header
//   with the screen point, which goes on to the parent.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Wnd.h"

#include <vector>

class CImageList;

class CHeaderCtrl : public CWnd {
public:
    CHeaderCtrl();
    ~CHeaderCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    int InsertItem(int nPos, HDITEM* phdi);
    BOOL DeleteItem(int nPos);
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEM* pHeaderItem);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetOrderArray(LPINT piArray, int iCount) const;
    BOOL SetOrderArray(int iCount, LPINT piArray);
    int OrderToIndex(int nOrder) const;
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;

    // The header's height in pixels (fixed once set; else the toolkit's height for its font).
    void SetHeight(int nHeight);
    int GetHeight() const;
    // The horizontal scroll position of the list under it: the header shows its items from x.
    void SetScrollOffset(int x);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    bool TranslatesWidgetEvents() const override { return false; }

private:
    friend class CHeaderModel;
    friend class CHeaderWidget;
    struct Item {
        CString strText;
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM lParam = 0;
        int iImage = 0;
    };
    LRESULT OnInsertItem(int nPos, const HDITEM* phdi);
    LRESULT OnDeleteItem(int nPos);
    LRESULT OnGetItem(int nPos, HDITEM* phdi) const;
    LRESULT OnSetItem(int nPos, const HDITEM* phdi);
    LRESULT OnGetItemRect(int nPos, RECT* prc) const;
    LRESULT OnGetOrderArray(int nCount, int* piArray) const;
    LRESULT OnSetOrderArray(int nCount, const int* piArray);
    LRESULT OnHitTest(HDHITTESTINFO* pInfo) const;
    // Sends an NMHEADER notification to the parent; returns its answer.
    LRESULT Notify(UINT nCode, int nItem, HDITEM* pItem, int nButton = 0);
    class CHeaderWidget* Widget() const;

    std::vector<Item> m_items;
    HIMAGELIST m_hImageList = nullptr;
    int m_nHeight = 0;
};

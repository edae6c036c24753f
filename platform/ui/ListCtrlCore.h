// CListCtrlCore: the list-view control's own behaviour — its item store, columns, geometry,
// painting and input — as the default handling (DefWindowProc) of the window that carries it (a
// CListCtrl or a CListView). The contract is written in ListCtrl.h. No toolkit here: the
// toolkit's widget is reached through IListCtrlWidget.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListMetrics.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <vector>

class CDC;
class CEdit;
class CImageList;
class CWnd;
class QWidget;

// The layout the core has computed, for the widget to show: the client area within the widget,
// the header's height (0: none shown), and the two scroll bars.
struct CListLayout {
    RECT rcClient;
    int nHeaderHeight = 0;
    bool bHScroll = false;
    int nHMax = 0;
    int nHPage = 0;
    int nHPos = 0;
    bool bVScroll = false;
    int nVMax = 0;
    int nVPage = 0;
    int nVPos = 0;
};

// What the core asks of the toolkit's widget.
class IListCtrlWidget {
public:
    virtual ~IListCtrlWidget() = default;
    virtual SIZE WidgetSize() const = 0;
    virtual int FrameWidth() const = 0;
    virtual int ScrollBarExtent() const = 0;
    virtual void ApplyLayout(const CListLayout& layout) = 0;
    // Repaints a client rectangle (null: the whole client area).
    virtual void UpdateClient(const RECT* prc) = 0;
    // Accessibility announcements: the focus item, a selection change, the rows as a whole, and
    // rows nFirst to nLast inserted, removed or changed in their texts.
    enum class RowChange { Inserted, Removed, Changed };
    virtual void AnnounceFocus(int nItem) = 0;
    virtual void AnnounceSelection(int nItem, bool bSelected) = 0;
    virtual void AnnounceRowsChanged() = 0;
    virtual void AnnounceRows(RowChange change, int nFirst, int nLast) = 0;
    // The font's own metrics (used unless metrics were given).
    virtual const CListMetrics& FontMetrics() const = 0;
    // Appends the state images of LVS_EX_CHECKBOXES to the list: a clear and a ticked check box.
    virtual void PaintCheckBoxes(CImageList& images) = 0;
};

class CListCtrlCore {
public:
    explicit CListCtrlCore(CWnd& host);
    ~CListCtrlCore();
    CListCtrlCore(const CListCtrlCore&) = delete;
    CListCtrlCore& operator=(const CListCtrlCore&) = delete;

    // Toolkit layer: the widget of the list (made by the host's CreateWidget).
    QWidget* CreateWidget(QWidget* parentWidget);
    // After the host's window exists: the header, the first layout, WM_MEASUREITEM.
    void OnCreated();
    // The control's handling of a message; FALSE when the message is none of the control's.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    RECT ClientAreaInWidget() const;
    void InvalidateClient(const RECT* prc);

    // Metrics to lay out with (null: the font's).
    void SetMetrics(std::shared_ptr<CListMetrics> metrics);
    CHeaderCtrl& Header() { return m_header; }
    CWnd& Host() { return m_host; }

    // The widget's side (toolkit layer).
    void AttachWidget(IListCtrlWidget* widget) { m_pWidget = widget; }
    void PaintClient(CDC& dc);
    // A scroll bar's action (SB_*); nPos: the low 16 bits of the thumb's position.
    void OnScrollBar(bool bVertical, UINT nCode, UINT nPos);

    // For the accessibility layer: what the control shows.
    int ItemCount() const;
    int ColumnCount() const;
    int ColumnAtOrder(int nOrder) const;
    CString CellText(int nItem, int nSubItem);
    CString ColumnText(int nColumn) const;
    UINT ItemState(int nItem, UINT nMask) const;
    int FocusItem() const { return m_iFocus; }
    bool IsReport() const;
    bool HasFocus() const;
    CRect ItemBounds(int nItem) const;
    CRect CellBounds(int nItem, int nColumn) const;
    void SetItemStateFrom(int nItem, UINT nState, UINT nMask);
    // Ends a label edit: bCancel drops the text; bRefocus gives the focus back to the list.
    void EndLabelEdit(bool bCancel, bool bRefocus);

private:
    struct Cell {
        enum class Kind : unsigned char { Callback, Text };
        Kind kind = Kind::Callback;
        CString strText;
        int iImage = 0;
        bool bImageSet = false;
    };
    struct Item {
        // [0] is the label; cells past the end were never set and ask for their text.
        std::vector<Cell> aCells;
        UINT state = 0;
        int iImage = 0;
        int iIndent = 0;
        LPARAM lParam = 0;
    };
    struct Column {
        int fmt = LVCFMT_LEFT;
        int iSubItem = 0;
        int iImage = 0;
    };
    struct Geometry;

    // Items (ListCtrlCoreItems.cpp).
    LRESULT InsertItem(const LVITEM* pItem);
    BOOL SetItem(const LVITEM* pItem);
    BOOL GetItem(LVITEM* pItem);
    int GetItemText(int nItem, LVITEM* pItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL SetItemState(int nItem, const LVITEM* pItem);
    int GetNextItem(int nStart, UINT nFlags) const;
    int FindItem(int nStart, const LVFINDINFO* pInfo);
    BOOL SortItems(LPARAM lParamSort, PFNLVCOMPARE pfnCompare, bool bByIndex);
    BOOL SetItemCount(int nCount);
    // Changes an item's state bits with LVN_ITEMCHANGING / LVN_ITEMCHANGED; FALSE when refused.
    bool ChangeState(int nItem, UINT nState, UINT nMask);
    // Selects exactly the items from nFirst to nLast (or none), the others lose the selection.
    void SelectRange(int nFirst, int nLast, bool bKeepOthers);
    void SetFocusItem(int nItem);
    UINT& StateOf(int nItem);
    UINT StateOf(int nItem) const;
    LPARAM ParamOf(int nItem) const;
    int InsertPosition(const CString& text) const;
    void ShiftIndexesAfterInsert(int nItem);
    void ShiftIndexesAfterDelete(int nItem);
    // The text of a cell: the stored one, or the parent's answer to LVN_GETDISPINFO.
    CString DisplayText(int nItem, int nSubItem);
    int DisplayImage(int nItem, int nSubItem);
    // Asks the parent for a cell's text and / or image; stores them with LVIF_DI_SETITEM.
    void RequestDispInfo(int nItem, int nSubItem, LVITEM& item);
    LRESULT Notify(NMHDR& hdr, UINT nCode);
    LRESULT NotifyListView(UINT nCode, int nItem, int nSubItem, UINT uNew, UINT uOld, UINT uChanged, LPARAM lParam);
    LRESULT NotifyItemActivate(UINT nCode, int nItem, int nSubItem, POINT pt, UINT uKeyFlags);

    // Columns (ListCtrlCoreItems.cpp).
    LRESULT InsertColumn(int nCol, const LVCOLUMN* pColumn);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    BOOL GetColumnOrderArray(int nCount, int* piArray) const;
    BOOL SetColumnOrderArray(int nCount, const int* piArray);
    int AutoWidth(int nCol, bool bUseHeader);

    // Geometry (ListCtrlCoreLayout.cpp), client coordinates.
    void Relayout();
    int RowHeight() const;
    int HeaderHeight() const;
    int ItemsTop() const;
    int TotalWidth() const;
    int ColumnLeft(int nCol) const;
    int PerPage() const;
    int ListColumnWidth() const;
    int ListRows() const;
    SIZE SmallIconSize() const;
    SIZE StateIconSize() const;
    bool GetItemRect(int nItem, int nCode, RECT& rc) const;
    bool GetSubItemRect(int nItem, int nSubItem, int nCode, RECT& rc) const;
    int HitTest(LVHITTESTINFO& info, bool bSubItem) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL Scroll(int dx, int dy);
    void ScrollTo(int nTop, int nScrollX);
    // The thumb's position at full width: the bar's track position when its low 16 bits are nPos.
    int TrackPosition(bool bVertical, UINT nPos) const;
    int TopIndex() const;
    int StringWidth(const CString& text) const;
    const CListMetrics& Metrics() const;
    void InvalidateItem(int nItem);
    void InvalidateItems(int nFirst, int nLast);

    // Painting (ListCtrlCorePaint.cpp).
    void EraseBackground(CDC& dc);
    void PaintReport(CDC& dc, const RECT& rcPaint);
    void PaintList(CDC& dc, const RECT& rcPaint);
    void PaintOwnerDraw(CDC& dc, int nItem);
    void PaintItem(CDC& dc, int nItem, LRESULT nPrePaint);
    void DrawItemImages(CDC& dc, int nItem, const RECT& rcState, const RECT& rcIcon);
    COLORREF SelectedColumnTint() const;
    LRESULT CustomDraw(DWORD dwStage, CDC& dc, int nItem, int nSubItem, const RECT& rc, NMLVCUSTOMDRAW* pOut);
    void MeasureRows();
    // LVS_EX_CHECKBOXES: the control's own state images, unless the caller gave state images.
    void MakeCheckBoxImages();
    void DropCheckBoxImages();
    bool HasOwnCheckBoxImages() const;

    // Input (ListCtrlCoreInput.cpp).
    void OnButtonDown(UINT message, UINT nFlags, CPoint pt);
    void OnButtonUp(UINT message, UINT nFlags, CPoint pt);
    void OnMouseMove(UINT nFlags, CPoint pt);
    bool OnKeyDown(UINT nChar, UINT nFlags);
    // Type-ahead: a typed character moves to the next row whose label starts with the text typed.
    void OnChar(UINT nChar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta);
    void MoveFocusBy(int nItem, UINT nVirtKey);
    void ToggleCheck(int nItem);
    HWND EditLabel(int nItem);
    void OnFocusChange(bool bFocus);
    LRESULT OnHeaderNotify(NMHEADER* pHeader, bool& bHandled);
    UINT KeyFlags() const;

    CWnd& m_host;
    CHeaderCtrl m_header;
    IListCtrlWidget* m_pWidget = nullptr;
    std::shared_ptr<CListMetrics> m_pMetrics;

    std::vector<Item> m_items;
    std::vector<Column> m_columns;
    // LVS_OWNERDATA: the count and the states the control keeps itself.
    int m_nOwnerCount = 0;
    std::vector<UINT> m_ownerStates;

    int m_nSelected = 0;
    // The item selected last, moved with the items: while it is the only selected one, a search
    // for the selection needs no pass over the items. Checked before every use.
    int m_iSelectHint = -1;
    int m_iFocus = -1;
    int m_iMark = -1;
    int m_iHot = -1;
    int m_iSelectedColumn = -1;
    DWORD m_dwExStyle = 0;
    COLORREF m_crBk;
    COLORREF m_crText;
    COLORREF m_crTextBk = CLR_NONE;
    // The colours were given (else they follow the system's colours).
    bool m_bBkColorSet = false;
    bool m_bTextColorSet = false;
    LVBKIMAGE m_bkImage;
    HIMAGELIST m_hImageLists[3] = {};
    std::unique_ptr<CImageList> m_pCheckImages;
    int m_nOwnerRowHeight = 0;
    int m_nListColumnWidth = 0;
    mutable int m_nAutoListWidth = -1;
    bool m_bRedraw = true;
    int m_nTop = 0;
    int m_nScrollX = 0;
    CListLayout m_layout;
    // A click in progress: where it began and on which item and sub-item.
    CPoint m_ptPress;
    int m_iPressed = -1;
    int m_iPressedSub = 0;
    bool m_bPressedWasSelected = false;
    bool m_bClickPending = false;
    bool m_bRightPending = false;
    bool m_bDeferDeselect = false;
    int m_nWheelRest = 0;
    // The text typed so far and the time of its last character (GetMessageTime).
    CString m_strTypeAhead;
    DWORD m_dwTypeAheadTime = 0;
    bool m_bInEndEdit = false;
    int m_iEditItem = -1;
    std::unique_ptr<CEdit> m_pEdit;
    std::vector<std::unique_ptr<CEdit>> m_retiredEdits;
};

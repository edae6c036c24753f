// CListBase: the list behaviour shared by CListCtrlEx (dialog lists) and CListViewEx (record
// overviews). Not a window: it is mixed into the list window, intercepts the list's messages and
// keeps its own column model, item store, sort state, drawing, geometry and tips. Callers address
// columns by logical index and see their own item data; the control holds only the shown columns
// and a callback placeholder for each shown cell.
//
// The contract, for every caller: a hidden column keeps its title, format, width, order and cells
// and comes back where the logical order puts it; an item's data and state are the item's, never
// a cell's; a cell holds one value whether its column is shown or hidden (a null text is an empty
// one); setting a cell of a missing item fails; no width or sort value is kept that the column
// state block would refuse, so a saved state always restores. Under a resting pointer the cell is
// evaluated again after every change of the rows (an item inserted, set or deleted, every scroll),
// so a tip never shows a row that went; the tips go when the pointer leaves the list. The Control
// key is forgotten when the list loses the focus (it may be let go in another window). A system
// colour change gives a list whose background was never set the new window colour and its tint.
//
// Files: ListBase.cpp (construction, routing, extended styles), ListBaseColumns.cpp,
// ListBaseColumnMenu.cpp, ListBaseColumnState.cpp (columns), ListBaseItems.cpp (item store),
// ListBaseGeometry.cpp, ListBaseInput.cpp (geometry and input), ListBaseSort.cpp (sorting),
// ListBaseDraw.cpp (drawing), ListBaseTips.cpp (tips and label editing).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/base/Variant.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WinDef.h"

#include <climits>
#include <list>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class CImageList;
class CLabelEdit;
class CLabelTipCtrl;
class CToolTipCtrl;
class CWnd;

// One logical column: the caller's id, its flags, where it is displayed among all columns and an
// owned copy of its attributes (title, format, image; width 0 so that re-inserting it starts
// narrow and is then widened).
struct COLUMN_DATA {
    // The caller's id; for a column inserted without one, its logical index at insertion.
    int nColumnId = 0;
    bool bEnabled = true;
    bool bHideable = false;
    bool bVisible = true;
    int nHiddenWidth = 0;
    // An auto-size (LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER) asked while the column is not in
    // the control, done when it is shown again; 0 for none.
    int nHiddenAutoSize = 0;
    int nOrder = 0;
    LVCOLUMN* pColumn = nullptr;
};

// One item's record, hung on the control's LPARAM: the caller's item data and an owned cell
// record per logical column (slot 0 from insertion, the others null until set).
struct ITEM_DATA {
    BOOL bHasData = FALSE;
    DWORD_PTR dwData = 0;
    std::vector<LVITEM*> aSubItems;
};

// The timer that redraws the rows queued by CListViewEx::QueueItemRedraw.
constexpr UINT_PTR IDT_PENDING_REDRAW = 666;

class CListBase {
public:
    CListBase();
    virtual ~CListBase();
    CListBase(const CListBase&) = delete;
    CListBase& operator=(const CListBase&) = delete;

    // Drawing of one cell's parts (ListBaseDraw.cpp).
    virtual void DrawSmallIcon(CDC* pDC, LVITEM* pItem, RECT* pRect);
    virtual void DrawStateIcon(CDC* pDC, LVITEM* pItem, RECT* pRect);
    virtual void DrawSubItemText(CDC* pDC, LVITEM* pItem, LVCOLUMN* pColumn, RECT* pRect);
    // The window carrying the list.
    virtual CWnd* GetWnd() = 0;
    // Tip texts; empty in the base, so only label tips show.
    virtual CString GetCellToolTip(int nItem, int nSubItem, UINT nFlags, BOOL* pbUseLabelTip);
    virtual CString GetItemToolTip(int nItem);
    // Shows or hides an enabled, hideable column.
    virtual void ShowColumn(int nColumn, bool bShow);

    // ---- Columns (logical indexes) ----
    int GetColumnCount() const { return static_cast<int>(m_aColumns.size()); }
    // Ignored outside the columns; column 0 only becomes hideable on an owner-drawn list.
    void SetColumnHideable(int nColumn, bool bHideable);
    void EnableColumn(int nColumn, bool bEnable);
    // The shown width, or the remembered one of a hidden column (never negative).
    int GetColumnWidthEx(int nColumn);
    // A hidden column remembers the width; an auto-size (LVSCW_AUTOSIZE, LVSCW_AUTOSIZE_USEHEADER)
    // is done when it is shown again.
    void SetColumnWidthEx(int nColumn, int nWidth);
    // The caller's id of the column; -1 outside the columns.
    int GetColumnId(int nColumn) const;
    // The translations between logical and real indexes and display orders.
    int GetRealColumn(int nLogical) const;
    int GetLogicalColumn(int nReal) const;
    int GetRealOrder(int nOrder) const;
    int GetLogicalOrder(int nRealOrder) const;
    // A cell rectangle of a logical column, asked of the list; FALSE for a hidden one.
    BOOL GetSubItemRect(int nItem, int nColumn, int nCode, RECT& rect);
    // The item and logical column whose label contains the point; -1 when none.
    int HitTestEx(POINT pt, int* pColumn);
    void SetColumn0Format(int nFormat);
    // The column arrangement as a block of 8 + 9 * count bytes (the caller frees it with
    // delete[]); FALSE without columns or output pointer.
    BOOL SaveColumnState(BYTE** ppBlock, UINT* pnSize);
    // FALSE (nothing changed) for a block that is not a valid arrangement; a block of another
    // size or column count changes nothing and answers TRUE.
    BOOL RestoreColumnState(const BYTE* pBlock, UINT nSize);
    // The block under [section] entry of the configuration.
    BOOL WriteColumnState(LPCTSTR lpszSection, LPCTSTR lpszEntry);
    BOOL ReadColumnState(LPCTSTR lpszSection, LPCTSTR lpszEntry);
    // The block as the configuration holds it: two hexadecimal digits a byte.
    static CString EncodeColumnState(const BYTE* pBlock, UINT nSize);
    static bool DecodeColumnState(const CString& strText, std::vector<BYTE>& block);

    // ---- Item store ----
    // One cell as the control holds it (real sub-item), with an owned text; null when the
    // control fails. Free with FreeItem.
    LVITEM* GetItemCopy(int nItem, int nRealSubItem);
    static void FreeItem(LVITEM* pItem);
    // Forgets the cell under the mouse and lets the list re-evaluate it.
    void RefreshHover();

    // ---- Sorting (ListBaseSort.cpp) ----
    // 0 = unsorted, else +-(logical column + 1), negative descending.
    // Nothing for a value beyond the columns.
    void SetSortColumn(int nValue);
    BOOL GetSortColumn(int* pnColumn, bool* pbDescending);
    void ShowSortIcon(bool bShow, int nValue);
    void UpdateSortArrows();
    int GetSortValue() const { return m_nSortColumn; }

    // ---- Drawing (ListBaseDraw.cpp) ----
    BOOL ColorSortColumn(bool bOn, int nValue);
    void ApplyExplorerTheme();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void PaintListBackground(CDC* pDC, RECT* pRect);
    void InvalidateSortColumn();
    void ShortenText(CString& text, CDC* pDC, RECT* pRect);
    // Frees what drawing holds (theme data); run by the destructor.
    void ReleaseDrawing();

    // ---- Geometry and input ----
    BOOL KeepIconLeft(bool bKeep);
    BOOL GetCellTextRect(int nItem, int nColumn, RECT& rect);
    BOOL GetStateIconRect(int nItem, RECT& rect);
    void UpdateHotItem(const LVHITTESTINFO& hit);
    int GetFirstCheckedItemPosition();
    int GetNextCheckedItem(int& nPosition);
    // The text insets of a logical column's cell.
    int GetLeftInset(int nColumn);
    int GetRightInset(int nColumn);
    // The logical column whose cell holds the icon and label.
    int GetLabelColumn();

    // ---- Tips and label editing (ListBaseTips.cpp) ----
    void CreateTipWindows();

    // The process-wide probes: common controls level (2: version 6 or later) and system version.
    static int GetComCtlLevel();
    static WORD GetWindowsVersion();

protected:
    // ---- Routing: the window classes hand their messages here ----
    // The list window's messages without a typed handler (LVM_*, WM_SETREDRAW ...). TRUE: taken,
    // the answer in result.
    bool OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A notification from the list's own header. TRUE: taken.
    bool OnListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of the control reflected back by its parent. TRUE: consumed.
    bool OnReflectedNotify(NMHDR* pHdr, LRESULT* pResult);
    // WM_COMMAND to the list: the header menu's command. TRUE: handled.
    bool OnListCommand(WPARAM wParam, LPARAM lParam);
    // The typed messages; each runs the control's handling itself where the Parts say so.
    void OnListKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnListKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnListLButtonDown(UINT nFlags, CPoint point);
    void OnListLButtonDblClk(UINT nFlags, CPoint point);
    void OnListLButtonUp(UINT nFlags, CPoint point);
    void OnListMouseMove(UINT nFlags, CPoint point);
    BOOL OnListMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnListMouseLeave();
    void OnListSetFocus(CWnd* pOldWnd);
    void OnListKillFocus(CWnd* pNewWnd);
    void OnListContextMenu(CWnd* pWnd, CPoint pos);
    void OnListDestroy();
    BOOL OnListEraseBkgnd(CDC* pDC);
    void OnListSysColorChange();
    void OnListHScroll(UINT nSBCode, UINT nPos);
    // Set-up of the window (both classes): tips, arrows, tint, icon left, Explorer style. The
    // tips come first for CListCtrlEx, before its base set-up.
    void SetUpList(bool bTipsDone);

    // The control's own handling of a message (bypassing the interception).
    LRESULT ControlProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A message to the list window (intercepted: logical terms).
    LRESULT ListSend(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    DWORD ListStyle();
    CWnd* ListParent();
    // The header of the list; null before the window exists.
    CWnd* GetHeaderWnd();

    // ---- Columns ----
    LRESULT OnInsertColumn(int nColumn, const LVCOLUMN* pColumn);
    LRESULT OnDeleteColumn(int nColumn);
    LRESULT OnGetColumn(int nColumn, LVCOLUMN* pColumn);
    LRESULT OnSetColumn(int nColumn, const LVCOLUMN* pColumn);
    LRESULT OnGetColumnWidth(int nColumn);
    LRESULT OnSetColumnWidth(int nColumn, int nWidth);
    LRESULT OnGetColumnOrderArray(int nCount, int* pArray);
    LRESULT OnSetColumnOrderArray(int nCount, const int* pArray);
    bool OnHeaderEndDrag(NMHEADER* pHeader, LRESULT* pResult);
    void ShowHeaderMenu();
    void RemoveRealColumn(int nColumn);
    void RestoreRealColumn(int nColumn);
    // Moves logical column nColumn to display position nOrder, the columns between shifting.
    void MoveColumnOrder(int nColumn, int nOrder);
    // The control's display position of a shown column once MoveColumnOrder(nColumn, nOrder) has
    // run: the shown columns that then lie before it.
    int GetRealOrderAfterMove(int nColumn, int nOrder) const;
    // The width of a column that is not in the control: never negative; an auto-size waits for
    // the column to be shown.
    static void SetHiddenWidth(COLUMN_DATA* pData, int nWidth);
    // An owned copy of a column (title duplicated, unmasked fields zeroed).
    static LVCOLUMN* CopyColumn(const LVCOLUMN* pColumn);
    static void FreeColumn(LVCOLUMN* pColumn);
    bool IsShown(int nColumn) const;
    COLUMN_DATA* ColumnAt(int nColumn) const;
    void FreeColumns();

    // ---- Item store ----
    LRESULT OnInsertItem(const LVITEM* pItem);
    LRESULT OnSetItem(const LVITEM* pItem);
    LRESULT OnSetItemText(int nItem, const LVITEM* pItem);
    LRESULT OnGetItem(LVITEM* pItem);
    LRESULT OnGetItemText(int nItem, LVITEM* pItem);
    LRESULT OnDeleteItem(int nItem);
    LRESULT OnDeleteAllItems();
    LRESULT OnFindItem(int nStart, const LVFINDINFO* pFind);
    bool OnGetDispInfo(NMLVDISPINFO* pInfo, LRESULT* pResult);
    // The record of an item, asked of the control; null when there is none.
    ITEM_DATA* GetItemRecord(int nItem);
    static LVITEM* CopyItem(const LVITEM* pItem);
    // CopyItem of a cell being set: a null text is copied as an empty one.
    static LVITEM* CopyItemTextOrEmpty(const LVITEM* pItem);
    // A notification of the control names the item's record: the caller's data goes in its place.
    void TranslateItemData(NMHDR* pHdr);
    static void FreeItemData(ITEM_DATA* pData);
    bool SortsItself();
    bool IsOwnerData();

    // ---- Sorting (ListBaseSort.cpp) ----
    LRESULT OnSortItems(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    bool OnColumnClick(NMLISTVIEW* pInfo, LRESULT* pResult);
    // The control's compare: unwraps the records for the caller's compare.
    static int CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    // Whether the caller's compare takes ITEM_DATA records (CListCtrlEx's compares).
    virtual bool ComparesRecords(PFNLVCOMPARE pfnCompare) const;
    // The sort of such a compare: the class reads each row's key once and the control sorts by
    // the keys, so that no compare reaches into a record (a parent answering a text request may
    // delete rows). The control's result; FALSE when the rows changed while the keys were read.
    virtual LRESULT SortByRecordKeys(PFNLVCOMPARE pfnCompare, LPARAM lParamSort);

    // ---- Drawing (ListBaseDraw.cpp) ----
    LRESULT OnSetBkColor(COLORREF cr);
    LRESULT OnSetBkImage(LVBKIMAGE* pImage);
    bool OnCustomDraw(NMLVCUSTOMDRAW* pDraw, LRESULT* pResult);
    bool OnHeaderEndTrack(NMHEADER* pHeader, LRESULT* pResult);
    bool OnHeaderItemChanged(NMHEADER* pHeader, LRESULT* pResult);
    BOOL EraseSortColumnBackground(CDC* pDC);
    // Custom draw, item post-paint with a background image: keeps m_listSelected in step.
    void OnCustomDrawItemPostPaint(int nItem);
    // The tint of the sort column from the control's background colour.
    static COLORREF ComputeSortColumnTint(COLORREF crBk);

    // ---- Geometry and input ----
    LRESULT OnGetItemRect(int nItem, RECT* pRect);
    LRESULT OnGetSubItemRect(int nItem, RECT* pRect);
    LRESULT OnHitTest(LVHITTESTINFO* pInfo, bool bSubItem);
    bool OnHeaderDividerDblClick(NMHEADER* pHeader, LRESULT* pResult);
    bool OnHeaderItemClick(NMHEADER* pHeader, LRESULT* pResult);
    bool OnCacheHint(NMLVCACHEHINT* pHint, LRESULT* pResult);
    // The width that fits every item's text in a logical column, plus nExtra.
    int FitColumnWidth(int nColumn, int nExtra, bool bCacheRange);
    void ToggleCheck(int nItem);
    // Display position of real column r (-1 unknown) and the real column at a position.
    int GetColumnOrderOf(int nReal);
    int GetColumnAtOrder(int nOrder);
    void LoadHotCursors(bool bAny);
    // A cell rectangle of a logical column (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL), the icon and label
    // in the first displayed column with KeepIconLeft.
    BOOL CellRect(int nItem, int nColumn, int nCode, RECT& rect);
    // The control's own rectangle of a real cell.
    BOOL ControlSubItemRect(int nItem, int nReal, int nCode, RECT& rect);
    // The text of a logical cell as the list answers it.
    CString ReadCellText(int nItem, int nColumn);
    // The label's offset inside its cell in item 0.
    int LabelOffset(int nColumn);
    void RedrawRow(int nItem, BOOL bErase);
    bool IsChecked(int nItem);
    void SetChecked(int nItem, bool bCheck);
    // Lets the list re-evaluate the cell under the pointer from the event loop (a mouse move at
    // the pointer's place), once for a burst of calls.
    void PostHoverCheck();

    // ---- Tips and label editing (ListBaseTips.cpp) ----
    void DestroyTipWindows();
    void UpdateTips(UINT nFlags, CPoint point, const LVHITTESTINFO& hit);
    void TipsMouseLeave();
    // A cell's whole text as the list answers it (logical column).
    CString GetCellTextForTip(int nItem, int nColumn);
    LRESULT OnCancelEditLabel(WPARAM wParam, LPARAM lParam);
    bool OnBeginLabelEdit(NMLVDISPINFO* pInfo, LRESULT* pResult);
    bool OnEndLabelEdit(NMLVDISPINFO* pInfo, LRESULT* pResult);

    // ---- Extended styles ----
    LRESULT OnSetExtendedStyle(DWORD dwMask, DWORD dwStyle);

    // Process-wide probes.
    static WORD s_wWindowsVersion;
    static int s_nComCtlLevel;

public:
    // The list window (the object itself for both window classes).
    CWnd* m_pList = nullptr;

protected:
    // Columns.
    std::vector<COLUMN_DATA*> m_aColumns;
    int m_nHideableCount = 0;
    int m_nColumn0Format = 0;

    // Item store guards.
    bool m_bInItemChange = false;
    bool m_bInDispInfo = false;
    // Counts the insertions, deletions and sorts of items: a sort that reads its keys from the
    // parent sees whether the rows changed meanwhile.
    unsigned m_nRowGeneration = 0;

    // Sorting.
    int m_nSortColumn = 0;
    bool m_bShowSortIcon = false;
    CImageList* m_pSortArrows = nullptr;
    CBitmap* m_pArrowUp = nullptr;
    CBitmap* m_pArrowDown = nullptr;
    PFNLVCOMPARE m_pfnUserCompare = nullptr;
    LPARAM m_lUserSortParam = 0;
    // The sort parameter handed to the control: the list and the sort column's id.
    struct SORT_PARAM {
        CListBase* pList = nullptr;
        int nColumnId = 0;
    } m_sortParam;

    // Drawing.
    bool m_bColorSortColumn = false;
    COLORREF m_crSortColumn = 0;
    COLORREF m_crHot = 0;
    void* m_hTheme = nullptr;
    bool m_bExplorerTheme = false;
    COLORREF m_crSavedBk = 0;
    bool m_bSavedBk = false;
    bool m_bBkImage = false;
    bool m_bBkColorSet = false;
    std::list<int> m_listSelected;

    // Geometry and input.
    bool m_bKeepIconLeft = false;
    int m_nStateIconGap = 4;
    bool m_bStateIconGapKnown = false;
    bool m_bRectOnly = false;
    DWORD m_dwExStyle = 0;
    int m_nHotItem = -1;
    int m_nThemeHotItem = -1;
    HCURSOR m_hCursor = nullptr;
    HCURSOR m_hArrowCursor = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    bool m_bCtrlDown = false;
    int m_nCacheFrom = INT_MAX;
    int m_nCacheTo = 0;
    // A re-evaluation of the cell under the pointer is posted.
    bool m_bHoverPending = false;

    // Tips and label editing.
    CToolTipCtrl* m_pToolTip = nullptr;
    CLabelTipCtrl* m_pLabelTip = nullptr;
    CLabelEdit* m_pLabelEdit = nullptr;
    CString m_strToolTip;
    CString m_strLabelTip;
    bool m_bInfoTips = false;
    bool m_bLabelTips = false;
    bool m_bLabelTipShown = false;
    bool m_bTipsEnabled = true;
    int m_nTipItem = -1;
    int m_nTipSubItem = -1;
    int m_nTipFlags = 0;
    bool m_bHadActiveWindow = false;
    bool m_bTrackingLeave = false;
    bool m_bTipsTopmost = false;
    bool m_bCheckTopmost = false;
    int m_nEditItem = -1;
    bool m_bEditCancelled = false;
    bool m_bInEndEdit = false;
    CString m_strEditText;

    friend class CLabelTipCtrl;
    friend class CLabelEdit;
};

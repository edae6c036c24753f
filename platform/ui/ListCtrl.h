// CListCtrl: the list-view control ("SysListView32"), a report list drawn by the layer itself, with
// a header (CHeaderCtrl) above it. Every call (CListCtrlCalls) is a message through SendMessage,
// and the control's own behaviour is its DefWindowProc: a derived class that overrides
// WindowProc sees every LVM_* and WM_* message first and passes on to CListCtrl::DefWindowProc
// (or Default()) what the control is to do.
//
// What the control stores
// - Columns at real indexes 0 .. n-1 (LVM_INSERTCOLUMN at min(index, count), -1 for a negative
//   one): format, width, title, image and sub-item number (LVCF_SUBITEM, else the index at
//   insertion); width, title and display order live in the header. Cells move with their
//   columns: inserting a column gives every item an empty cell there, deleting one drops its
//   cells (deleting column 0 makes column 1's cells the labels). The very first column takes the
//   labels there are. Column 0 always shows its texts left-aligned.
// - Items in a vector, in display order: for each, its cells (cell 0 is the label), state bits
//   (LVIS_*), image (I_IMAGECALLBACK allowed), indent and LPARAM. A cell holds a text or stands
//   for "ask": LPSTR_TEXTCALLBACK, and every cell never set, is asked of the parent with
//   LVN_GETDISPINFO (NMLVDISPINFO with the item's LPARAM and state, a 260-character buffer when
//   painting, the caller's buffer for LVM_GETITEM / LVM_GETITEMTEXT). An answer may point
//   pszText at a text of its own; LVIF_DI_SETITEM makes the control keep the answer. A label
//   inserted without LVIF_TEXT is an empty text; sub-item images are 0 until set.
// - LVS_SORTASCENDING / LVS_SORTDESCENDING: an item goes where its label sorts (case ignored).
// - LVS_OWNERDATA: only a count (LVM_SETITEMCOUNT) and each item's state; everything else is
//   asked, and LVN_ODCACHEHINT tells the parent which items are about to be painted.
//
// What it answers
// - LVM_GETITEM / LVM_SETITEM / LVM_GETITEMTEXT / LVM_SETITEMTEXT for a cell (item, sub-item);
//   FALSE for an item or sub-item that does not exist. A text is copied into the caller's buffer,
//   cut to cchTextMax - 1 characters; LVM_GETITEMTEXT returns the length copied. LVIF_PARAM reads
//   the item's LPARAM whatever the sub-item.
// - LVM_GETITEMSTATE / LVM_SETITEMSTATE (item -1: every item), LVM_GETNEXTITEM (LVNI_ALL,
//   LVNI_SELECTED, LVNI_FOCUSED, LVNI_CUT, LVNI_DROPHILITED after the start item; LVNI_ABOVE /
//   BELOW / TOLEFT / TORIGHT by position), LVM_GETSELECTEDCOUNT, LVM_GET/SETSELECTIONMARK,
//   LVM_GET/SETHOTITEM. One item at most has the focus; with LVS_SINGLESEL one at most is selected.
//   Every state change is announced: LVN_ITEMCHANGING (a non-zero answer refuses it) and
//   LVN_ITEMCHANGED, one item at a time, with the item's LPARAM. LVM_SETITEM of a text, image,
//   indent or LPARAM of sub-item 0 is announced the same way (uChanged names what changed).
// - LVM_FINDITEM: LVFI_PARAM (by LPARAM), LVFI_STRING (the whole label, case ignored),
//   LVFI_PARTIAL / LVFI_SUBSTRING (the label's beginning); from the item after iStart to the end,
//   then with LVFI_WRAP from 0 to iStart; -1 when none.
// - LVM_SORTITEMS (the compare gets two LPARAMs) and LVM_SORTITEMSEX (two item indexes of the
//   order before the sort): a stable merge sort whose indexes stay in range whatever the compare
//   answers, so an inconsistent compare cannot corrupt the list; when the compare changes the item
//   count the sort stops and nothing moves (FALSE). Selection, focus and mark move with the items.
// - Geometry, in client coordinates (the header occupies the top of the client area; rows follow
//   it). Report view: row i's top is header height + (i - top index) * row height; LVIR_BOUNDS is
//   the whole row across all columns, scrolled; in column 0 the state image starts 4 pixels in
//   (after the item's indent in small-icon widths), then the small icon (LVIR_ICON, width 0
//   without a small image list), then the label (LVIR_LABEL) up to the column's right edge;
//   LVIR_SELECTBOUNDS is the row with LVS_EX_FULLROWSELECT, else icon and label. LVM_GETSUBITEMRECT
//   for sub-item 0 gives the item's rectangles (LVIR_BOUNDS the whole row), for another the cell
//   (LVIR_ICON: a zero-width rectangle at its left edge unless LVS_EX_SUBITEMIMAGES, then a small
//   icon 4 pixels in; LVIR_LABEL the rest). Any other code: FALSE. The row height is the largest of
//   the text row, the small icon and the state icon, or what the parent answers to WM_MEASUREITEM
//   for LVS_OWNERDRAWFIXED.
// - Hit tests: points outside the client area report LVHT_ABOVE / BELOW / TOLEFT / TORIGHT; in
//   column 0 the state icon (LVHT_ONITEMSTATEICON), icon (LVHT_ONITEMICON) and label
//   (LVHT_ONITEMLABEL); in another column LVM_SUBITEMHITTEST reports the cell (label or icon) with
//   its sub-item, LVM_HITTEST only with LVS_EX_FULLROWSELECT; anywhere else LVHT_NOWHERE and -1.
// - LVM_GETSTRINGWIDTH in the list's font; LVM_ENSUREVISIBLE (bPartialOK: a row partly shown at
//   the bottom counts); LVM_SCROLL (report view: dy in pixels, whole rows, at least one row for a
//   non-zero dy); LVM_GETTOPINDEX; LVM_GETCOUNTPERPAGE (fully shown rows); LVM_REDRAWITEMS and
//   LVM_UPDATE repaint rows; LVM_GETORIGIN / LVM_GETVIEWRECT: FALSE (no icon views). Every move of
//   the rows (scroll bars, wheel, keys, LVM_SCROLL, LVM_ENSUREVISIBLE, type-ahead) is announced
//   after it with LVN_ENDSCROLL (NMLVSCROLL: dx and dy in pixels).
// - Scroll bars: WM_VSCROLL (report view, one position a row) and WM_HSCROLL (pixels) with the SB_*
//   codes; for SB_THUMBTRACK / SB_THUMBPOSITION the position is the bar's track position at full
//   width (GetScrollInfo, SIF_TRACKPOS) whenever its low 16 bits are the message's, so that the
//   thumb reaches every row of a list of any length; else the message's 16 bits, unsigned.
// - LVM_SETCOLUMNWIDTH with LVSCW_AUTOSIZE (the widest cell text plus the insets, in column 0 plus
//   the images) and LVSCW_AUTOSIZE_USEHEADER (at least the title; the last displayed column reaches
//   the client area's right edge); LVM_GET/SETCOLUMNORDERARRAY (the count must be the column
//   count); LVM_GETHEADER; LVM_SETSELECTEDCOLUMN (-1: none) shades that column's background.
// - LVM_SET/GETBKCOLOR, TEXTCOLOR, TEXTBKCOLOR (CLR_NONE: the text has no background of its own),
//   LVM_SET/GETBKIMAGE (kept and answered; a URL source is refused; the picture is not drawn);
//   a background or text colour never set follows the system's colours (WM_SYSCOLORCHANGE);
//   LVM_SET/GETEXTENDEDLISTVIEWSTYLE (the new style is the old one with the bits of the mask — all
//   bits for mask 0 — taken from the style; returns the old style), LVM_SET/GETIMAGELIST (normal,
//   small, state; held, not owned). LVS_EX_CHECKBOXES gives the list state images of its own
//   unless state images were set: image 0 a clear check box, 1 a ticked one (state images 1 and
//   2), made in the list's style and colours again after a system colour change; they go with the
//   style.
//
// Painting
// - WM_ERASEBKGND fills the DC's clip box with the background colour and the selected column's
//   band with a slight shade of it. LVS_EX_DOUBLEBUFFER is kept; painting never flickers.
// - LVS_OWNERDRAWFIXED (report view): each row shown goes to the parent as WM_DRAWITEM
//   (ODT_LISTVIEW, itemID, ODA_DRAWENTIRE, ODS_SELECTED / ODS_FOCUS (focused and the list has the
//   focus) / ODS_DISABLED, rcItem = LVIR_BOUNDS, itemData = LPARAM), which the parent reflects to
//   the list's DrawItem; the DC's state is restored after each row. No custom draw then.
// - Otherwise NM_CUSTOMDRAW: CDDS_PREPAINT; per row CDDS_ITEMPREPAINT when asked
//   (CDRF_NOTIFYITEMDRAW); per cell CDDS_ITEMPREPAINT | CDDS_SUBITEM when asked
//   (CDRF_NOTIFYSUBITEMDRAW), in display order, iSubItem the real column; CDRF_SKIPDEFAULT skips the
//   row or cell, CDRF_NOTIFYPOSTPAINT asks for the matching post-paint stage, CDRF_NEWFONT keeps the
//   font the parent selected; clrText and clrTextBk are honoured at every stage (a clrTextBk colour
//   fills the cell). Texts are drawn with DrawText DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
//   DT_END_ELLIPSIS and the column's alignment, 2 pixels inside the label, 6 inside a cell.
//   A selected row (shown while the list has the focus, or always with LVS_SHOWSELALWAYS) is
//   highlighted across the row with LVS_EX_FULLROWSELECT, else behind the label's text only
//   (COLOR_HIGHLIGHT / COLOR_HIGHLIGHTTEXT with the focus, COLOR_BTNFACE without); the focused row
//   gets a focus rectangle while the list has the focus (a dotted frame in the inverse of what lies
//   under it, so that it shows on a selected row too). LVS_EX_GRIDLINES draws the grid,
//   LVS_EX_CHECKBOXES check boxes as state images 1 (clear) and 2 (ticked).
// - LVS_LIST: items in columns of equal width (LVM_SETCOLUMNWIDTH(0, cx), else as wide as the
//   widest label), top to bottom then left to right, scrolling sideways; no header. The icon views
//   (LVS_ICON, LVS_SMALLICON) are shown this way too.
//
// Input (the control's default handling of the messages)
// - Left button: takes the focus; on an item: plain click selects it alone (a press on one of
//   several selected items deselects the others at the release), Ctrl toggles it, Shift selects
//   from the selection mark (Ctrl+Shift adds the range); the item gets the focus and becomes the
//   mark; on a check box it toggles the check only. Elsewhere: deselects all (unless Ctrl or
//   Shift). NM_CLICK (NMITEMACTIVATE) at the release; LVN_ITEMACTIVATE at the release with
//   LVS_EX_ONECLICKACTIVATE (LVS_EX_TWOCLICKACTIVATE: when the item was selected already), else
//   after NM_DBLCLK on a double click.
// - Right button: a right click on an item selects it alone unless it is selected already, and
//   focuses it; elsewhere it deselects all. At the release NM_RCLICK goes to the parent, and when
//   the parent answers 0 the list sends itself WM_CONTEXTMENU with the screen point, which goes on
//   to the parent.
// - Keys: every WM_KEYDOWN is first told to the parent (LVN_KEYDOWN). Up, Down, Home, End, PgUp (to
//   the top row shown, then a page), PgDn (to the last row shown, then a page) move the focus and
//   select it alone; Shift selects from the mark; Ctrl moves the focus only; Space selects the
//   focused item (Ctrl+Space toggles it; with LVS_EX_CHECKBOXES it toggles the check); Enter:
//   NM_RETURN and LVN_ITEMACTIVATE; Left / Right scroll (LVS_LIST: move by a column); Ctrl+keypad
//   plus sizes every column to fit. In a dialog, Tab, Enter and Escape stay the dialog's.
// - Type-ahead: a typed character (WM_CHAR, without Ctrl or Alt) moves the focus and the selection
//   (that item alone) to the next item whose label starts with the text typed, case ignored, and
//   scrolls it into view. Characters less than a second apart (GetMessageTime) make one text,
//   searched from the focused item on; a new text is searched after the focused item; the same
//   character again and again steps through the items that start with it, wrapping round. A space
//   only continues a text; no match moves nothing; losing the focus ends the text.
// - The wheel scrolls three rows a notch. Gaining or losing the focus: NM_SETFOCUS / NM_KILLFOCUS.
// - Hot tracking (LVS_EX_ONECLICKACTIVATE / TWOCLICKACTIVATE / TRACKSELECT): the item under the
//   pointer is the hot item, drawn in COLOR_HOTLIGHT (underlined with LVS_EX_UNDERLINEHOT).
// - The header: HDN_ITEMCLICK becomes LVN_COLUMNCLICK (iSubItem = the header item),
//   HDN_DIVIDERDBLCLICK sizes that column to fit (LVSCW_AUTOSIZE, set directly), HDN_ENDDRAG lets
//   the header reorder (LVS_EX_HEADERDRAGDROP allows dragging), changes of width repaint.
// - LVM_EDITLABEL: an edit box (id 1) is made over the label, hidden, with the text selected;
//   LVN_BEGINLABELEDIT follows (LVM_GETEDITCONTROL answers the box already; non-zero: the box
//   goes and there is no edit), then the box shows and takes the focus. Enter or losing the focus
//   ends it with LVN_ENDLABELEDIT and the text, Escape or LVM_CANCELEDITLABEL with a null text; a
//   non-zero answer sets the label.
//   LVM_GETEDITCONTROL answers the edit box while it is open.
// - WM_DESTROY deletes all items: LVN_DELETEALLITEMS, and LVN_DELETEITEM for each item unless the
//   parent answered non-zero. LVM_DELETEITEM sends LVN_DELETEITEM before the item goes.
//
// Accessibility: the toolkit sees a table (a list with LVS_LIST) whose children are the column
// headers and then the cells, row by row, with their texts, selection and focus; focus and
// selection changes and changes of the rows are announced.
#pragma once

#include "platform/ui/ListCtrlCalls.h"
#include "platform/ui/ListCtrlCore.h"
#include "platform/ui/Wnd.h"

#include <memory>

class CListCtrl : public CWnd, public CListCtrlCalls {
public:
    CListCtrl();
    ~CListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Owner drawing (LVS_OWNERDRAWFIXED): the parent reflects WM_DRAWITEM and WM_MEASUREITEM here.
    // The base draws nothing and keeps the row height.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Lays the list out with these measures instead of its font's (tests: fixed metrics).
    void SetMetrics(std::shared_ptr<CListMetrics> metrics) { m_core.SetMetrics(std::move(metrics)); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Sets the control up (its header); a derived class's OnCreate calls it first.
    int OnCreate() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    RECT GetClientAreaInWidget() const override;
    void InvalidateWidget(const RECT* lpRect, BOOL bErase) override;
    bool TranslatesWidgetEvents() const override { return false; }
    CWnd* ListWindow() const override { return const_cast<CListCtrl*>(this); }

private:
    CListCtrlCore m_core;
};

// The reflected owner-draw messages of a list window: DrawItem / MeasureItem; FALSE for others.
template <class TList> BOOL ReflectOwnerDraw(TList& list, UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        list.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        list.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return FALSE;
}

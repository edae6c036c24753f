// The list-view control's painting: the background with the selected column's shade, owner-drawn
// rows through WM_DRAWITEM, and otherwise its own rows through the custom-draw stages.
#include "platform/ui/ListCtrlCore.h"

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// Gap in pixels on each side of the first column's label text; the highlight mark and the focus
// frame are this much wider than the text on each side. Subitem cells use the wider kCellInset
// instead.
constexpr int kLabelInset = 2;
constexpr int kCellInset = 6;

// CLR_NONE and CLR_DEFAULT are both treated as "no colour", so callers either fall back to a
// system colour or skip the fill.
bool IsColour(COLORREF c)
{
    return c != CLR_NONE && c != CLR_DEFAULT;
}

// How one row is shown.
struct RowLook {
    bool bSelected = false;
    bool bActive = false; // selected in a list that has the focus
    // Set when the row is both selected and drawn as selected: the list has the focus, or it has
    // LVS_SHOWSELALWAYS.
    bool bShowSelected = false;
    bool bFocus = false;
    // Set only when the row is under the mouse and one of the hot-tracking extended styles is on.
    bool bHot = false;
};

} // namespace

// True only when the state image slot holds the handle of the check-box list this control built,
// not a list the caller installed.
bool CListCtrlCore::HasOwnCheckBoxImages() const
{
    return m_pCheckImages && m_hImageLists[LVSIL_STATE] == m_pCheckImages->GetSafeHandle();
}

// Builds a two-image state list (unchecked, then checked), painted by the widget, and installs it
// as LVSIL_STATE. Nothing happens without a widget, or while a caller's own state list is
// installed, so that list is never replaced. A list built earlier by the control is replaced, and
// the old one is released by the move only after the slot holds the new handle.
void CListCtrlCore::MakeCheckBoxImages()
{
    if (!m_pWidget || (m_hImageLists[LVSIL_STATE] && !HasOwnCheckBoxImages()))
        return;
    const SIZE box = Metrics().CheckBoxSize();
    auto images = std::make_unique<CImageList>();
    // If creation fails, the previous state images stay as they were.
    if (!images->Create(box.cx, box.cy, ILC_COLOR32 | ILC_MASK, 2, 0))
        return;
    m_pWidget->PaintCheckBoxes(*images);
    m_hImageLists[LVSIL_STATE] = images->GetSafeHandle();
    m_pCheckImages = std::move(images);
}

// The slot is cleared only when it holds the control's own handle, so a caller's list stays
// installed; the owned CImageList is freed either way.
void CListCtrlCore::DropCheckBoxImages()
{
    if (HasOwnCheckBoxImages())
        m_hImageLists[LVSIL_STATE] = nullptr;
    m_pCheckImages.reset();
}

COLORREF CListCtrlCore::SelectedColumnTint() const
{
    // A slight shade of the background: darker on a near-white one, a tenth lighter on any other.
    // Owner-drawn lists fill their cells with the tint they compute by the same rule, so the cells
    // and the band around them are one colour in every palette.
    const COLORREF bk = IsColour(m_crBk) ? m_crBk : GetSysColor(COLOR_WINDOW);
    const int r = GetRValue(bk), g = GetGValue(bk), b = GetBValue(bk);
    // Worked numbers: white (255,255,255) becomes (247,247,247). A grey channel of 100 lifts to
    // 110, and 231 lifts to 254. Any channel from 232 up lifts to 255.
    if (r >= 241 && g >= 241 && b >= 241)
        return RGB(r - 8, g - 8, b - 8);
    auto lift = [](int c) { return c < 232 ? std::min(255, c + c / 10) : 255; };
    return RGB(lift(r), lift(g), lift(b));
}

// Only the clip box is filled, so partial repaints erase only what they redraw. FillSolidRect
// changes the DC's background colour, so the colour is saved first and put back at the end.
void CListCtrlCore::EraseBackground(CDC& dc)
{
    CRect box;
    dc.GetClipBox(&box);
    COLORREF saved = dc.GetBkColor();
    dc.FillSolidRect(&box, IsColour(m_crBk) ? m_crBk : GetSysColor(COLOR_WINDOW));
    if (IsReport() && m_iSelectedColumn >= 0 && m_iSelectedColumn < ColumnCount()) {
        int left = ColumnLeft(m_iSelectedColumn);
        // The band starts at ItemsTop, so the header area is never tinted. It runs to the clip
        // bottom, past the last row.
        CRect band(left, ItemsTop(), left + GetColumnWidth(m_iSelectedColumn), box.bottom);
        CRect part;
        if (part.IntersectRect(band, box))
            dc.FillSolidRect(&part, SelectedColumnTint());
    }
    dc.SetBkColor(saved);
}

// Fills an NMLVCUSTOMDRAW for one stage, sends NM_CUSTOMDRAW through Notify, and returns the
// parent's CDRF_* flags. An nItem of -1 stands for the whole control: dwItemSpec is 0 and no item
// state is set. When pOut is given, its colours go out and the parent's changes come back into it.
// Without pOut, the control's default colours are offered and any changes are dropped.
LRESULT CListCtrlCore::CustomDraw(DWORD dwStage, CDC& dc, int nItem, int nSubItem, const RECT& rc, NMLVCUSTOMDRAW* pOut)
{
    NMLVCUSTOMDRAW nm;
    nm.nmcd.dwDrawStage = dwStage;
    nm.nmcd.hdc = dc.GetSafeHdc();
    nm.nmcd.rc = rc;
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(nItem < 0 ? 0 : nItem);
    // An index that is out of range, for instance after an earlier notification removed items,
    // gets no state flags and no lParam.
    if (nItem >= 0 && nItem < ItemCount()) {
        UINT state = StateOf(nItem);
        if (state & LVIS_SELECTED)
            nm.nmcd.uItemState |= CDIS_SELECTED;
        if (nItem == m_iFocus && HasFocus())
            nm.nmcd.uItemState |= CDIS_FOCUS;
        if (nItem == m_iHot)
            nm.nmcd.uItemState |= CDIS_HOT;
        nm.nmcd.lItemlParam = ParamOf(nItem);
    }
    nm.clrText = pOut ? pOut->clrText : m_crText;
    nm.clrTextBk = pOut ? pOut->clrTextBk : m_crTextBk;
    nm.iSubItem = nSubItem;
    LRESULT result = Notify(nm.nmcd.hdr, NM_CUSTOMDRAW);
    if (pOut) {
        pOut->clrText = nm.clrText;
        pOut->clrTextBk = nm.clrTextBk;
    }
    return result;
}

// Before painting a virtual (LVS_OWNERDATA) list, the parent gets LVN_ODCACHEHINT for the rows
// about to show. Example: TopIndex 10, PerPage 20 and 25 items give the range 10 to 24. The parent
// can load that data before DisplayText and the other queries ask for it.
void CListCtrlCore::PaintClient(CDC& dc)
{
    CRect paint;
    dc.GetClipBox(&paint);
    if ((m_host.GetStyle() & LVS_OWNERDATA) && ItemCount() > 0) {
        int first = TopIndex();
        int last = std::min(ItemCount() - 1, first + PerPage());
        NMLVCACHEHINT hint;
        hint.iFrom = first;
        hint.iTo = last;
        Notify(hint.hdr, LVN_ODCACHEHINT);
    }
    if (IsReport())
        PaintReport(dc, paint);
    else
        PaintList(dc, paint);
}

// Owner-drawn report lists get no custom-draw stages at all, since pre is forced to
// CDRF_DODEFAULT; their rows go through WM_DRAWITEM instead. All other lists get a prepaint, then
// the rows, then grid lines, then a postpaint if asked for.
void CListCtrlCore::PaintReport(CDC& dc, const RECT& rcPaint)
{
    bool ownerDraw = (m_host.GetStyle() & LVS_OWNERDRAWFIXED) != 0;
    CRect client(
        0, 0, m_layout.rcClient.right - m_layout.rcClient.left, m_layout.rcClient.bottom - m_layout.rcClient.top);
    LRESULT pre = ownerDraw ? CDRF_DODEFAULT : CustomDraw(CDDS_PREPAINT, dc, -1, 0, client, nullptr);
    int rowHeight = RowHeight();
    int count = ItemCount();
    if (!(pre & CDRF_SKIPDEFAULT) && count > 0) {
        // Turns the paint rectangle's pixels into row indices. Example: ItemsTop 20, rowHeight 18,
        // m_nTop 5, rcPaint 20..56 gives first 5 and last 5 + (56-20-1)/18 = 6. The -1 keeps a
        // bottom edge that lies exactly on a row boundary from pulling in the next row.
        int first = m_nTop + std::max(0, static_cast<int>(rcPaint.top) - ItemsTop()) / rowHeight;
        int last
            = std::min(count - 1, m_nTop + std::max(0, static_cast<int>(rcPaint.bottom) - ItemsTop() - 1) / rowHeight);
        // ItemCount is checked again on every pass because a notification or WM_DRAWITEM handler
        // may delete items.
        for (int i = first; i <= last && i < ItemCount(); ++i) {
            if (ownerDraw)
                PaintOwnerDraw(dc, i);
            else
                PaintItem(dc, i, pre);
        }
    }
    // Horizontal lines go on the last pixel of each row all the way to the client bottom, even
    // below the last item. They stop at the total column width less the scroll offset. Vertical
    // lines go at each column's right edge, in display order.
    if ((m_dwExStyle & LVS_EX_GRIDLINES) && !ownerDraw) {
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        CPen* old = dc.SelectObject(&pen);
        int right = TotalWidth() - m_nScrollX;
        for (int y = ItemsTop() + rowHeight - 1; y < client.bottom; y += rowHeight) {
            dc.MoveTo(0, y);
            dc.LineTo(std::min(right, static_cast<int>(client.right)), y);
        }
        for (int order = 0; order < ColumnCount(); ++order) {
            int c = m_header.OrderToIndex(order);
            int x = ColumnLeft(c) + GetColumnWidth(c) - 1;
            dc.MoveTo(x, ItemsTop());
            dc.LineTo(x, client.bottom);
        }
        dc.SelectObject(old);
    }
    if (pre & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(CDDS_POSTPAINT, dc, -1, 0, client, nullptr);
}

// List view lays items out column by column, so the index is col * rows + row. Only the columns
// touching the paint rectangle's horizontal span are visited. Example: rows 10, column width 100,
// scroll 250 and paint span 0..300 give columns 2 to 5, and column 3, row 4 is item 34.
void CListCtrlCore::PaintList(CDC& dc, const RECT& rcPaint)
{
    CRect client(
        0, 0, m_layout.rcClient.right - m_layout.rcClient.left, m_layout.rcClient.bottom - m_layout.rcClient.top);
    LRESULT pre = CustomDraw(CDDS_PREPAINT, dc, -1, 0, client, nullptr);
    if (!(pre & CDRF_SKIPDEFAULT)) {
        int rows = ListRows();
        int columnWidth = ListColumnWidth();
        int firstColumn = (m_nScrollX + std::max(0, static_cast<int>(rcPaint.left))) / columnWidth;
        int lastColumn = (m_nScrollX + std::max(0, static_cast<int>(rcPaint.right) - 1)) / columnWidth;
        for (int col = firstColumn; col <= lastColumn; ++col)
            for (int row = 0; row < rows; ++row) {
                int i = col * rows + row;
                // The break only ends this column; any later column starts beyond the count too
                // and breaks on its first row.
                if (i >= ItemCount())
                    break;
                PaintItem(dc, i, pre);
            }
    }
    if (pre & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(CDDS_POSTPAINT, dc, -1, 0, client, nullptr);
}

// Hands the whole row to the parent through WM_DRAWITEM and does nothing when there is no parent.
// No hot state is passed. The DC is saved and restored around the send, so whatever the parent
// selects does not leak into the rows that follow.
void CListCtrlCore::PaintOwnerDraw(CDC& dc, int nItem)
{
    CWnd* parent = m_host.GetParent();
    if (!parent)
        return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(m_host.GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    UINT state = StateOf(nItem);
    if (state & LVIS_SELECTED)
        dis.itemState |= ODS_SELECTED;
    if (nItem == m_iFocus && HasFocus())
        dis.itemState |= ODS_FOCUS;
    if (!m_host.IsWindowEnabled())
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = m_host.GetSafeHwnd();
    dis.hDC = dc.GetSafeHdc();
    GetItemRect(nItem, LVIR_BOUNDS, dis.rcItem);
    dis.itemData = static_cast<UINT_PTR>(ParamOf(nItem));
    int saved = dc.SaveDC();
    parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    dc.RestoreDC(saved);
}

// Draws one row in this order: the item prepaint, which may change colours or skip drawing; the
// full-row highlight; each cell in header display order, with optional subitem notifications; the
// focus frame; then, after the DC is restored, the item postpaint. Since any notification may
// delete items, nItem is checked again after each one.
void CListCtrlCore::PaintItem(CDC& dc, int nItem, LRESULT nPrePaint)
{
    RowLook look;
    UINT state = StateOf(nItem);
    bool focused = HasFocus();
    look.bSelected = (state & LVIS_SELECTED) != 0;
    look.bActive = look.bSelected && focused;
    look.bShowSelected = look.bSelected && (focused || (m_host.GetStyle() & LVS_SHOWSELALWAYS));
    look.bFocus = nItem == m_iFocus && focused;
    look.bHot
        = nItem == m_iHot && (m_dwExStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT));
    bool fullRow = IsReport() && (m_dwExStyle & LVS_EX_FULLROWSELECT);
    CRect bounds;
    GetItemRect(nItem, LVIR_BOUNDS, bounds);

    NMLVCUSTOMDRAW colours;
    colours.clrText = m_crText;
    colours.clrTextBk = m_crTextBk;
    LRESULT itemDraw = CDRF_DODEFAULT;
    if (nPrePaint & CDRF_NOTIFYITEMDRAW)
        itemDraw = CustomDraw(CDDS_ITEMPREPAINT, dc, nItem, 0, bounds, &colours);
    // Returns before SaveDC, so there is nothing to restore, and no postpaint goes out for a row
    // that no longer exists.
    if (nItem >= ItemCount())
        return;
    int saved = dc.SaveDC();
    if (!(itemDraw & CDRF_SKIPDEFAULT)) {
        // An active selection uses the highlight colours. A selection shown without the focus uses
        // button face with ordinary window text.
        COLORREF highlight = GetSysColor(look.bActive ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        COLORREF highlightText = GetSysColor(look.bActive ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (fullRow && look.bShowSelected) {
            // The max keeps the fill from getting a negative width.
            CRect row(bounds.left, bounds.top, std::max(bounds.left, bounds.right), bounds.bottom);
            dc.FillSolidRect(&row, highlight);
        }
        dc.SetBkMode(TRANSPARENT);
        // A report list with no columns still draws column 0 once; the other views draw only the
        // item itself.
        int columns = IsReport() ? std::max(1, ColumnCount()) : 1;
        for (int order = 0; order < columns; ++order) {
            // OrderToIndex maps a display position to a column index, so columns dragged to a new
            // place are painted where they are shown.
            int c = IsReport() && ColumnCount() > 0 ? m_header.OrderToIndex(order) : 0;
            CRect cell = IsReport() ? CellBounds(nItem, c) : bounds;
            // Each cell starts from the item-level colours, so a colour one subitem's handler sets
            // does not carry into the next cell.
            NMLVCUSTOMDRAW cellColours = colours;
            LRESULT cellDraw = CDRF_DODEFAULT;
            if (itemDraw & CDRF_NOTIFYSUBITEMDRAW) {
                cellDraw = CustomDraw(CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, nItem, c, cell, &cellColours);
                if (nItem >= ItemCount())
                    break;
            }
            if (!(cellDraw & CDRF_SKIPDEFAULT)) {
                // With the selection shown, the first cell is always lit; other cells are lit only
                // with full-row select.
                bool lit = look.bShowSelected && (fullRow || c == 0);
                CString text = DisplayText(nItem, c);
                CRect textRect;
                if (c == 0) {
                    CRect label;
                    GetItemRect(nItem, LVIR_LABEL, label);
                    textRect = CRect(label.left + kLabelInset, label.top, label.right - kLabelInset, label.bottom);
                    CRect icon;
                    GetItemRect(nItem, LVIR_ICON, icon);
                    // The state image sits just left of the icon and is StateIconSize().cx wide.
                    CRect stateRect(icon.left - StateIconSize().cx, icon.top, icon.left, icon.bottom);
                    // An unlit cell is filled only when the text background is a real colour. With
                    // CLR_NONE the erased background, including the selected column's tint, shows
                    // through.
                    if (!lit && IsColour(cellColours.clrTextBk))
                        dc.FillSolidRect(&cell, cellColours.clrTextBk);
                    if (lit && !fullRow) {
                        // Only the label's text is highlighted.
                        int width = std::min(static_cast<int>(label.Width()), StringWidth(text) + 2 * kLabelInset);
                        CRect mark(label.left, label.top, label.left + width, label.bottom);
                        dc.FillSolidRect(&mark, highlight);
                    }
                    DrawItemImages(dc, nItem, stateRect, icon);
                } else {
                    CRect label;
                    GetSubItemRect(nItem, c, LVIR_LABEL, label);
                    textRect = CRect(label.left + kCellInset, label.top, label.right - kCellInset, label.bottom);
                    if (!lit && IsColour(cellColours.clrTextBk))
                        dc.FillSolidRect(&cell, cellColours.clrTextBk);
                    // Virtual lists keep no item storage, so subitem images are never drawn for
                    // them here.
                    const Item* item
                        = (m_host.GetStyle() & LVS_OWNERDATA) ? nullptr : &m_items[static_cast<size_t>(nItem)];
                    // A subitem image is drawn only with LVS_EX_SUBITEMIMAGES on and only when
                    // that cell's image was explicitly set.
                    if ((m_dwExStyle & LVS_EX_SUBITEMIMAGES) && item && c < static_cast<int>(item->aCells.size())
                        && item->aCells[static_cast<size_t>(c)].bImageSet) {
                        CRect icon;
                        GetSubItemRect(nItem, c, LVIR_ICON, icon);
                        dc.DrawImage(m_hImageLists[LVSIL_SMALL], DisplayImage(nItem, c), icon.TopLeft(), icon.Size(),
                            ILD_TRANSPARENT);
                    }
                }
                // Lit cells use the highlight text colour. Otherwise the handler's or control's
                // colour is used when it is real, falling back to window text. The hot colour
                // overrides only unlit cells.
                COLORREF textColour = lit
                    ? highlightText
                    : (IsColour(cellColours.clrText) ? cellColours.clrText : GetSysColor(COLOR_WINDOWTEXT));
                if (look.bHot && !lit)
                    textColour = GetSysColor(COLOR_HOTLIGHT);
                dc.SetTextColor(textColour);
                CFont underlined;
                CFont* oldFont = nullptr;
                // The underlined font is built from the DC's current font and selected back out
                // after drawing, before the CFont goes out of scope.
                if (look.bHot && (m_dwExStyle & LVS_EX_UNDERLINEHOT)) {
                    LOGFONT lf = dc.CurrentFontDescription();
                    lf.lfUnderline = TRUE;
                    underlined.CreateFontIndirect(&lf);
                    oldFont = dc.SelectObject(&underlined);
                }
                // Alignment comes from the column's format bits; the first column and the
                // non-report views are always left-aligned.
                int fmt
                    = c == 0 || !IsReport() ? LVCFMT_LEFT : m_columns[static_cast<size_t>(c)].fmt & LVCFMT_JUSTIFYMASK;
                UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
                // Empty text or a cell too narrow to hold any text draws nothing.
                if (!text.IsEmpty() && textRect.Width() > 0)
                    dc.DrawText(text, &textRect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
                if (oldFont)
                    dc.SelectObject(oldFont);
            }
            if (cellDraw & CDRF_NOTIFYPOSTPAINT)
                CustomDraw(CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, dc, nItem, c, cell, &cellColours);
        }
        // The focus frame covers the whole row with full-row select; otherwise it has the same
        // width as the label highlight.
        if (look.bFocus && nItem < ItemCount()) {
            CRect frame;
            if (fullRow) {
                frame = bounds;
            } else {
                CRect label;
                GetItemRect(nItem, LVIR_LABEL, label);
                int width
                    = std::min(static_cast<int>(label.Width()), StringWidth(DisplayText(nItem, 0)) + 2 * kLabelInset);
                frame = CRect(label.left, label.top, label.left + width, label.bottom);
            }
            dc.DrawFocusRect(&frame);
        }
    }
    // Restoring here undoes the background mode, text colour and clipping before the item
    // postpaint, so the parent sees the DC as it was handed in.
    dc.RestoreDC(saved);
    if ((itemDraw & CDRF_NOTIFYPOSTPAINT) && nItem < ItemCount())
        CustomDraw(CDDS_ITEMPOSTPAINT, dc, nItem, 0, bounds, &colours);
}

// Draws the state image, then the small icon. The state image index sits in bits 12 to 15 of the
// item state, and 0 means there is none. A caller's state list is drawn with image index value
// minus one. When there is no state list, or the control's own, LVS_EX_CHECKBOXES draws a check
// box directly: value 2 is checked, and the box is centred vertically.
void CListCtrlCore::DrawItemImages(CDC& dc, int nItem, const RECT& rcState, const RECT& rcIcon)
{
    UINT state = StateOf(nItem);
    // Example: a state of 0x2000 gives 2, drawn as checked.
    UINT stateImage = (state & LVIS_STATEIMAGEMASK) >> 12;
    // The control's own check boxes are drawn as check boxes (the same picture as its state images).
    if (stateImage > 0 && rcState.right > rcState.left) {
        if (m_hImageLists[LVSIL_STATE] && !HasOwnCheckBoxImages()) {
            dc.DrawImage(m_hImageLists[LVSIL_STATE], static_cast<int>(stateImage) - 1,
                POINT { rcState.left, rcState.top },
                SIZE { rcState.right - rcState.left, rcState.bottom - rcState.top }, ILD_TRANSPARENT);
        } else if (m_dwExStyle & LVS_EX_CHECKBOXES) {
            SIZE box = Metrics().CheckBoxSize();
            // Example: a state rectangle 18 high with a 13-pixel box puts the box 2 pixels below
            // its top.
            int top = rcState.top + (rcState.bottom - rcState.top - box.cy) / 2;
            CRect check(rcState.left, top, rcState.left + box.cx, top + box.cy);
            dc.DrawFrameControl(
                &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateImage == 2 ? DFCS_CHECKED : 0));
        }
    }
    if (m_hImageLists[LVSIL_SMALL] && rcIcon.right > rcIcon.left) {
        int image = DisplayImage(nItem, 0);
        if (image >= 0) {
            // The overlay index bits of the item state are passed unchanged into the image list
            // draw style.
            UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
            // Selected icons are blended only while the list has the focus, which matches the
            // active highlight.
            if ((state & LVIS_SELECTED) && HasFocus())
                style |= ILD_SELECTED;
            dc.DrawImage(m_hImageLists[LVSIL_SMALL], image, POINT { rcIcon.left, rcIcon.top },
                SIZE { rcIcon.right - rcIcon.left, rcIcon.bottom - rcIcon.top }, style);
        }
    }
}

// The list-view control's geometry: layout and scroll bars, item and cell rectangles, hit tests,
// scrolling and automatic column widths. Client coordinates throughout.
#include "platform/ui/ListCtrlCore.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// The space before the first image of a row, and the text's inset inside a label or a cell.
constexpr int kIconMargin = 4;
constexpr int kLabelInset = 2;
constexpr int kCellInset = 6;
// A horizontal line scroll in report view.
constexpr int kLineScroll = 8;

// Gives the icon size of the list behind the handle, or 0×0 when the handle maps to no list or the
// query fails, so a missing list adds no width or height.
SIZE ImageSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (CImageList* images = CImageList::FromHandle(list); images && images->GetIconSize(&cx, &cy))
        return SIZE { cx, cy };
    return SIZE { 0, 0 };
}

} // namespace

SIZE CListCtrlCore::SmallIconSize() const
{
    return ImageSize(m_hImageLists[LVSIL_SMALL]);
}

// A state image list takes precedence. Without one, the check-box extended style reserves the
// platform check box size; otherwise the state column takes no space.
SIZE CListCtrlCore::StateIconSize() const
{
    if (m_hImageLists[LVSIL_STATE])
        return ImageSize(m_hImageLists[LVSIL_STATE]);
    if (m_dwExStyle & LVS_EX_CHECKBOXES)
        return Metrics().CheckBoxSize();
    return SIZE { 0, 0 };
}

// Only an owner-drawn fixed report view that has a window asks its parent for a row height.
// m_nOwnerRowHeight is reset first, so the RowHeight call below reports the natural text and icon
// height as the default offered in itemHeight. A reply of zero keeps the natural height.
void CListCtrlCore::MeasureRows()
{
    m_nOwnerRowHeight = 0;
    if (!(m_host.GetStyle() & LVS_OWNERDRAWFIXED) || !IsReport() || !m_host.GetSafeHwnd())
        return;
    CWnd* parent = m_host.GetParent();
    if (!parent)
        return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(m_host.GetDlgCtrlID());
    mis.itemHeight = 0;
    int rowHeight = RowHeight();
    mis.itemHeight = static_cast<UINT>(rowHeight);
    parent->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (mis.itemHeight > 0)
        m_nOwnerRowHeight = static_cast<int>(mis.itemHeight);
}

// An owner-measured height wins. Otherwise the row is the tallest of text, small icon and state
// icon. For example, text 15, small icon 16 and check box 13 give 16. The floor of 1 keeps every
// division by the row height in layout, hit tests and scrolling away from zero.
int CListCtrlCore::RowHeight() const
{
    if (m_nOwnerRowHeight > 0)
        return m_nOwnerRowHeight;
    int height = Metrics().TextRowHeight();
    height = std::max(height, static_cast<int>(SmallIconSize().cy));
    height = std::max(height, static_cast<int>(StateIconSize().cy));
    return std::max(1, height);
}

int CListCtrlCore::HeaderHeight() const
{
    if (!IsReport() || (m_host.GetStyle() & LVS_NOCOLUMNHEADER))
        return 0;
    return m_header.GetHeight();
}

int CListCtrlCore::ItemsTop() const
{
    return HeaderHeight();
}

int CListCtrlCore::TotalWidth() const
{
    int total = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        total += GetColumnWidth(c);
    return total;
}

// The header's item rectangle is unscrolled, so subtracting the horizontal scroll gives a client
// x. For example, a column at 100 with scroll 30 starts at 70.
int CListCtrlCore::ColumnLeft(int nCol) const
{
    RECT rc {};
    m_header.GetItemRect(nCol, &rc);
    return rc.left - m_nScrollX;
}

// An explicit list-view column width wins. Otherwise the cached automatic width is rebuilt only
// while m_nAutoListWidth is negative. For example, widest label 80, no state icon and 16-pixel
// icons give 4+0+16+80+4+4 = 108.
int CListCtrlCore::ListColumnWidth() const
{
    if (m_nListColumnWidth > 0)
        return m_nListColumnWidth;
    if (m_nAutoListWidth < 0) {
        // As wide as the widest label with its images.
        int widest = 0;
        // DisplayText is called through a non-const pointer.
        auto* self = const_cast<CListCtrlCore*>(this);
        for (int i = 0; i < ItemCount(); ++i)
            widest = std::max(widest, StringWidth(self->DisplayText(i, 0)));
        m_nAutoListWidth
            = kIconMargin + StateIconSize().cx + SmallIconSize().cx + widest + 2 * kLabelInset + kIconMargin;
    }
    return std::max(1, m_nAutoListWidth);
}

// Rows per list-view column use the full client height, with at least one.
int CListCtrlCore::ListRows() const
{
    int height = m_layout.rcClient.bottom - m_layout.rcClient.top;
    return std::max(1, height / RowHeight());
}

// Only whole rows count, in both views. For example, a report 300 high with a 24-pixel header and
// 18-pixel rows holds 276/18 = 15. In list view it is rows times whole visible columns, with at
// least one column.
int CListCtrlCore::PerPage() const
{
    int rowHeight = RowHeight();
    int clientWidth = m_layout.rcClient.right - m_layout.rcClient.left;
    int clientHeight = m_layout.rcClient.bottom - m_layout.rcClient.top;
    if (IsReport())
        return std::max(0, (clientHeight - HeaderHeight()) / rowHeight);
    return ListRows() * std::max(1, clientWidth / ListColumnWidth());
}

int CListCtrlCore::TopIndex() const
{
    if (IsReport())
        return m_nTop;
    // Integer division picks the column holding the view's left edge. For example, scroll 250,
    // width 108 and 10 rows give column 2, so item 20, capped at the item count.
    return std::min(ItemCount(), (m_nScrollX / ListColumnWidth()) * ListRows());
}

int CListCtrlCore::StringWidth(const CString& text) const
{
    return Metrics().TextWidth(text);
}

RECT CListCtrlCore::ClientAreaInWidget() const
{
    return m_layout.rcClient;
}

// Builds the client rectangle inside the frame, decides the scroll bars and clamps both scroll
// positions. It then stores m_layout and passes the offset to the header. m_layout is updated even
// while redraw is off; only the widget push waits for m_bRedraw.
void CListCtrlCore::Relayout()
{
    if (!m_pWidget)
        return;
    SIZE size = m_pWidget->WidgetSize();
    int frame = m_pWidget->FrameWidth();
    int bar = m_pWidget->ScrollBarExtent();
    int width = std::max(0, static_cast<int>(size.cx) - 2 * frame);
    int height = std::max(0, static_cast<int>(size.cy) - 2 * frame);
    bool noScroll = (m_host.GetStyle() & LVS_NOSCROLL) != 0;
    int rowHeight = RowHeight();
    int count = ItemCount();
    CListLayout layout;
    bool needH = false, needV = false;
    if (IsReport()) {
        int header = HeaderHeight();
        int total = TotalWidth();
        // The vertical bar is decided first. A horizontal bar then takes height and may force a
        // vertical bar, which narrows the width, so both are checked again. For example, width
        // 400, total 390 and bar 17 with needV give 390 > 383, so both bars are needed. The long
        // long products keep count times row height from overflowing.
        if (!noScroll) {
            needV = static_cast<long long>(count) * rowHeight > height - header;
            needH = total > width - (needV ? bar : 0);
            if (needH && !needV) {
                needV = static_cast<long long>(count) * rowHeight > height - header - bar;
                needH = total > width - (needV ? bar : 0);
            }
        }
        int clientWidth = std::max(0, width - (needV ? bar : 0));
        int clientHeight = std::max(0, height - (needH ? bar : 0));
        // vMax is the last top row that still fills a page of whole rows. Clamping here keeps
        // m_nTop and m_nScrollX in range after a resize or removal, so callers such as ScrollTo
        // may pass any value.
        int perPage = std::max(0, (clientHeight - header) / rowHeight);
        int vMax = std::max(0, count - perPage);
        int hMax = std::max(0, total - clientWidth);
        m_nTop = std::clamp(m_nTop, 0, vMax);
        m_nScrollX = std::clamp(m_nScrollX, 0, hMax);
        layout.rcClient = RECT { frame, frame, frame + clientWidth, frame + clientHeight };
        layout.nHeaderHeight = header;
        layout.bHScroll = needH;
        layout.nHMax = hMax;
        layout.nHPage = clientWidth;
        layout.bVScroll = needV;
        layout.nVMax = vMax;
        layout.nVPage = std::max(1, perPage);
    } else {
        int columnWidth = ListColumnWidth();
        // Items fill columns top to bottom, so the column count rounds up: 25 items in 10 rows
        // take 3 columns. A horizontal bar takes height, so rows and columns are counted again.
        int rows = std::max(1, height / rowHeight);
        int columns = (count + rows - 1) / rows;
        needH = !noScroll && static_cast<long long>(columns) * columnWidth > width;
        if (needH) {
            rows = std::max(1, (height - bar) / rowHeight);
            columns = (count + rows - 1) / rows;
        }
        int clientHeight = std::max(0, height - (needH ? bar : 0));
        // List view never shows a vertical bar, so the full width is the page and m_nTop stays 0.
        int hMax = std::max(0, columns * columnWidth - width);
        m_nScrollX = std::clamp(m_nScrollX, 0, hMax);
        m_nTop = 0;
        layout.rcClient = RECT { frame, frame, frame + width, frame + clientHeight };
        layout.bHScroll = needH;
        layout.nHMax = hMax;
        layout.nHPage = width;
    }
    layout.nHPos = m_nScrollX;
    layout.nVPos = m_nTop;
    m_layout = layout;
    m_header.SetScrollOffset(m_nScrollX);
    if (m_bRedraw)
        m_pWidget->ApplyLayout(layout);
}

// Report rows count from m_nTop below the header, so rows above it get negative tops, and bounds
// span every column. List view places items column by column. Inside the first cell come the
// margin, indent, state icon, small icon, then the label to the cell's right edge, never narrower
// than zero. With 16-pixel icons, indent 1 and no state icon at cellLeft 0, the icon is 20..36 and
// the label starts at 36.
bool CListCtrlCore::GetItemRect(int nItem, int nCode, RECT& rc) const
{
    if (nItem < 0 || nItem >= ItemCount())
        return false;
    int rowHeight = RowHeight();
    CRect bounds;
    int cellLeft, cellWidth;
    if (IsReport()) {
        int top = ItemsTop() + (nItem - m_nTop) * rowHeight;
        bounds = CRect(-m_nScrollX, top, TotalWidth() - m_nScrollX, top + rowHeight);
        cellLeft = ColumnCount() > 0 ? ColumnLeft(0) : -m_nScrollX;
        cellWidth = GetColumnWidth(0);
    } else {
        int rows = ListRows();
        int columnWidth = ListColumnWidth();
        int x = (nItem / rows) * columnWidth - m_nScrollX;
        int y = (nItem % rows) * rowHeight;
        bounds = CRect(x, y, x + columnWidth, y + rowHeight);
        cellLeft = x;
        cellWidth = columnWidth;
    }
    int indent = 0;
    // Indents come from stored item data, so owner-data lists get none; the unit is the small icon
    // width, or 16 without icons.
    if (!(m_host.GetStyle() & LVS_OWNERDATA)) {
        int unit = SmallIconSize().cx > 0 ? SmallIconSize().cx : 16;
        indent = std::max(0, m_items[static_cast<size_t>(nItem)].iIndent) * unit;
    }
    int x = cellLeft + kIconMargin + indent;
    int stateWidth = StateIconSize().cx;
    CRect icon(x + stateWidth, bounds.top, x + stateWidth + SmallIconSize().cx, bounds.bottom);
    CRect label(icon.right, bounds.top, std::max(static_cast<int>(icon.right), cellLeft + cellWidth), bounds.bottom);
    switch (nCode) {
    case LVIR_BOUNDS:
        rc = bounds;
        return true;
    case LVIR_ICON:
        rc = icon;
        return true;
    case LVIR_LABEL:
        rc = label;
        return true;
    case LVIR_SELECTBOUNDS:
        if ((m_dwExStyle & LVS_EX_FULLROWSELECT) && IsReport())
            rc = bounds;
        else
            rc = CRect(std::min(x, static_cast<int>(icon.left)), bounds.top, label.right, bounds.bottom);
        return true;
    // Unknown codes leave rc untouched.
    default:
        return false;
    }
}

bool CListCtrlCore::GetSubItemRect(int nItem, int nSubItem, int nCode, RECT& rc) const
{
    // Report view only; with no columns, subitem 0 is still accepted.
    if (!IsReport() || nItem < 0 || nItem >= ItemCount() || nSubItem < 0 || nSubItem >= std::max(1, ColumnCount()))
        return false;
    if (nSubItem == 0)
        return GetItemRect(nItem, nCode == LVIR_SELECTBOUNDS ? LVIR_BOUNDS : nCode, rc);
    int top = ItemsTop() + (nItem - m_nTop) * RowHeight();
    int left = ColumnLeft(nSubItem);
    CRect cell(left, top, left + GetColumnWidth(nSubItem), top + RowHeight());
    bool images = (m_dwExStyle & LVS_EX_SUBITEMIMAGES) != 0;
    // Without subitem images the icon is a zero-width strip at the cell's left edge.
    CRect icon = images
        ? CRect(cell.left + kIconMargin, cell.top, cell.left + kIconMargin + SmallIconSize().cx, cell.bottom)
        : CRect(cell.left, cell.top, cell.left, cell.bottom);
    switch (nCode) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
        rc = cell;
        return true;
    case LVIR_ICON:
        rc = icon;
        return true;
    case LVIR_LABEL:
        rc = images && SmallIconSize().cx > 0
            ? CRect(icon.right, cell.top, std::max(icon.right, cell.right), cell.bottom)
            : cell;
        return true;
    default:
        return false;
    }
}

CRect CListCtrlCore::ItemBounds(int nItem) const
{
    RECT rc {};
    GetItemRect(nItem, LVIR_BOUNDS, rc);
    return rc;
}

// Column 0's item bounds span all columns, so they are cut to column 0's header extent. Elsewhere,
// when GetSubItemRect fails, as in list view, the item bounds are used; if both fail, the
// rectangle stays empty.
CRect CListCtrlCore::CellBounds(int nItem, int nColumn) const
{
    RECT rc {};
    if (nColumn == 0 && IsReport() && ColumnCount() > 0) {
        GetItemRect(nItem, LVIR_BOUNDS, rc);
        int left = ColumnLeft(0);
        return CRect(left, rc.top, left + GetColumnWidth(0), rc.bottom);
    }
    if (!GetSubItemRect(nItem, nColumn, LVIR_BOUNDS, rc))
        GetItemRect(nItem, LVIR_BOUNDS, rc);
    return rc;
}

// pt is measured from the client area's origin. Points outside get only the outside flags, which
// can pair, such as ABOVE with TOLEFT. Inside, misses give NOWHERE and -1. iSubItem is filled only
// when bSubItem asks for it.
int CListCtrlCore::HitTest(LVHITTESTINFO& info, bool bSubItem) const
{
    info.iItem = -1;
    info.iSubItem = 0;
    POINT pt = info.pt;
    int clientWidth = m_layout.rcClient.right - m_layout.rcClient.left;
    int clientHeight = m_layout.rcClient.bottom - m_layout.rcClient.top;
    UINT outside = 0;
    if (pt.y < 0)
        outside |= LVHT_ABOVE;
    else if (pt.y >= clientHeight)
        outside |= LVHT_BELOW;
    if (pt.x < 0)
        outside |= LVHT_TOLEFT;
    else if (pt.x >= clientWidth)
        outside |= LVHT_TORIGHT;
    if (outside) {
        info.flags = outside;
        return -1;
    }
    info.flags = LVHT_NOWHERE;
    int item = -1;
    int column = 0;
    if (IsReport()) {
        if (pt.y < ItemsTop())
            return -1;
        item = m_nTop + (pt.y - ItemsTop()) / RowHeight();
        if (item >= ItemCount())
            return -1;
        column = -1;
        for (int c = 0; c < ColumnCount(); ++c) {
            int left = ColumnLeft(c);
            if (pt.x >= left && pt.x < left + GetColumnWidth(c))
                column = c;
        }
        if (column < 0)
            return -1;
    } else {
        int rows = ListRows();
        int columnWidth = ListColumnWidth();
        // Rows past ListRows fall in the partial strip at the bottom. Otherwise rows 10, column 2
        // and row 3 give item 23.
        int row = pt.y / RowHeight();
        int col = (pt.x + m_nScrollX) / columnWidth;
        if (row >= rows)
            return -1;
        item = col * rows + row;
        if (item >= ItemCount())
            return -1;
    }
    UINT flags = 0;
    if (column == 0) {
        CRect state, icon, label;
        GetItemRect(item, LVIR_ICON, icon);
        GetItemRect(item, LVIR_LABEL, label);
        // The state icon is the strip of state width just left of the item icon.
        state = CRect(icon.left - StateIconSize().cx, icon.top, icon.left, icon.bottom);
        if (StateIconSize().cx > 0 && state.PtInRect(pt))
            flags = LVHT_ONITEMSTATEICON;
        else if (icon.PtInRect(pt))
            flags = LVHT_ONITEMICON;
        else if (label.PtInRect(pt))
            flags = LVHT_ONITEMLABEL;
        else if (IsReport() && (m_dwExStyle & LVS_EX_FULLROWSELECT))
            flags = LVHT_ONITEMLABEL;
    } else if (bSubItem || (m_dwExStyle & LVS_EX_FULLROWSELECT)) {
        CRect icon;
        GetSubItemRect(item, column, LVIR_ICON, icon);
        flags = icon.PtInRect(pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
    if (!flags)
        return -1;
    info.flags = flags;
    info.iItem = item;
    if (bSubItem)
        info.iSubItem = column;
    return item;
}

// Relayout clamps the requested positions. If nothing changed after clamping, there is no repaint
// or notification. dy is in pixels: top 5 to 8 with 18-pixel rows gives 54. It is 0 in list view.
void CListCtrlCore::ScrollTo(int nTop, int nScrollX)
{
    int oldTop = m_nTop, oldX = m_nScrollX;
    m_nTop = nTop;
    m_nScrollX = nScrollX;
    Relayout();
    if (m_nTop == oldTop && m_nScrollX == oldX)
        return;
    InvalidateClient(nullptr);
    NMLVSCROLL nm;
    nm.dx = m_nScrollX - oldX;
    nm.dy = (m_nTop - oldTop) * (IsReport() ? RowHeight() : 0);
    Notify(nm.hdr, LVN_ENDSCROLL);
}

// A row above the view becomes the top. A row past the last whole row is left alone when partial
// is allowed and its top is still above the client bottom; otherwise it becomes the last whole
// row. For example, 15 per page and item 40 give top 26. In list view the item's column is brought
// into view, left edge first. Any valid item returns TRUE.
BOOL CListCtrlCore::EnsureVisible(int nItem, BOOL bPartialOK)
{
    if (nItem < 0 || nItem >= ItemCount())
        return FALSE;
    if (IsReport()) {
        int top = m_nTop;
        int perPage = std::max(1, PerPage());
        if (nItem < top) {
            top = nItem;
        } else if (nItem >= top + perPage) {
            CRect bounds;
            GetItemRect(nItem, LVIR_BOUNDS, bounds);
            int bottom = m_layout.rcClient.bottom - m_layout.rcClient.top;
            bool partly = bounds.top < bottom;
            if (!(bPartialOK && partly))
                top = nItem - perPage + 1;
        }
        ScrollTo(top, m_nScrollX);
    } else {
        int columnWidth = ListColumnWidth();
        int x = (nItem / ListRows()) * columnWidth;
        int width = m_layout.rcClient.right - m_layout.rcClient.left;
        int scroll = m_nScrollX;
        // A column wider than the view shows its left edge: the icon and the start of the label.
        if (x < scroll)
            scroll = x;
        else if (x + columnWidth > scroll + width)
            scroll = std::min(x, x + columnWidth - width);
        ScrollTo(0, scroll);
    }
    return TRUE;
}

BOOL CListCtrlCore::Scroll(int dx, int dy)
{
    if (IsReport()) {
        int rowHeight = RowHeight();
        // Pixels round away from zero to whole rows: with 18-pixel rows, dy 20 gives 2 and dy -1
        // gives -1. List view ignores dy.
        int rows = dy == 0 ? 0 : (dy > 0 ? (dy + rowHeight - 1) / rowHeight : -((-dy + rowHeight - 1) / rowHeight));
        ScrollTo(m_nTop + rows, m_nScrollX + dx);
    } else {
        ScrollTo(0, m_nScrollX + dx);
    }
    return TRUE;
}

// Vertical scrolling exists only in report view. SB_BOTTOM asks for the item count and relies on
// Relayout clamping it to vMax. Codes not listed, such as the end of a scroll, return without
// moving.
void CListCtrlCore::OnScrollBar(bool bVertical, UINT nCode, UINT nPos)
{
    if (bVertical) {
        if (!IsReport())
            return;
        int perPage = std::max(1, PerPage());
        int top = m_nTop;
        switch (nCode) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= perPage;
            break;
        case SB_PAGEDOWN:
            top += perPage;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            top = TrackPosition(true, nPos);
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = ItemCount();
            break;
        default:
            return;
        }
        ScrollTo(top, m_nScrollX);
        return;
    }
    // A horizontal line is 8 pixels in report view or one column in list view. A page is the
    // client width, never less than a line.
    int line = IsReport() ? kLineScroll : ListColumnWidth();
    int page = std::max(line, static_cast<int>(m_layout.rcClient.right - m_layout.rcClient.left));
    int x = m_nScrollX;
    switch (nCode) {
    case SB_LINELEFT:
        x -= line;
        break;
    case SB_LINERIGHT:
        x += line;
        break;
    case SB_PAGELEFT:
        x -= page;
        break;
    case SB_PAGERIGHT:
        x += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        x = TrackPosition(false, nPos);
        break;
    case SB_LEFT:
        x = 0;
        break;
    case SB_RIGHT:
        x = m_layout.nHMax;
        break;
    default:
        return;
    }
    ScrollTo(m_nTop, x);
}

// The bar's full track position is used only when its low 16 bits match the message's position;
// otherwise the message value stands.
int CListCtrlCore::TrackPosition(bool bVertical, UINT nPos) const
{
    // The message has room for 16 bits of the position; the bar knows all of it.
    SCROLLINFO info;
    if (m_host.GetScrollInfo(bVertical ? SB_VERT : SB_HORZ, &info, SIF_TRACKPOS)
        && (static_cast<UINT>(info.nTrackPos) & 0xFFFF) == (nPos & 0xFFFF))
        return info.nTrackPos;
    return static_cast<int>(nPos);
}

// Column 0 measures from the cell's left to the label, which covers margin, indent and icons, plus
// the text and a label inset on each side. For example, offset 20 and text 60 give 84. Other
// columns use text plus a cell inset on each side. An empty list without the header gives 0.
int CListCtrlCore::AutoWidth(int nCol, bool bUseHeader)
{
    int width = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        int text = StringWidth(DisplayText(i, nCol));
        if (nCol == 0) {
            RECT label {}, bounds {};
            GetItemRect(i, LVIR_LABEL, label);
            bounds = CellBounds(i, 0);
            width = std::max(width, static_cast<int>(label.left - bounds.left) + kLabelInset + text + kLabelInset);
        } else {
            width = std::max(width, text + 2 * kCellInset);
        }
    }
    if (bUseHeader) {
        width = std::max(width, StringWidth(ColumnText(nCol)) + 2 * kCellInset);
        // The last column reaches to the client area's right edge.
        if (ColumnCount() > 0 && m_header.OrderToIndex(ColumnCount() - 1) == nCol) {
            int left = ColumnLeft(nCol) + m_nScrollX;
            width = std::max(width, static_cast<int>(m_layout.rcClient.right - m_layout.rcClient.left) - left);
        }
    }
    return width;
}

// Does nothing without a widget or while redraw is off; a null rectangle means the whole client
// area.
void CListCtrlCore::InvalidateClient(const RECT* prc)
{
    if (m_pWidget && m_bRedraw)
        m_pWidget->UpdateClient(prc);
}

void CListCtrlCore::InvalidateItem(int nItem)
{
    if (nItem < 0 || nItem >= ItemCount() || !m_pWidget)
        return;
    CRect rc;
    GetItemRect(nItem, LVIR_BOUNDS, rc);
    int clientWidth = m_layout.rcClient.right - m_layout.rcClient.left;
    int clientHeight = m_layout.rcClient.bottom - m_layout.rcClient.top;
    // Rows wholly above or below the client area are skipped. In report view the row widens to the
    // client width, because its bounds follow the column total and the scroll.
    if (rc.bottom <= 0 || rc.top >= clientHeight)
        return;
    if (IsReport()) {
        rc.left = 0;
        rc.right = clientWidth;
    }
    InvalidateClient(&rc);
}

void CListCtrlCore::InvalidateItems(int nFirst, int nLast)
{
    if (!m_pWidget)
        return;
    // List-view items shift across columns, so everything repaints.
    if (!IsReport()) {
        InvalidateClient(nullptr);
        return;
    }
    // A range that runs past the last item reaches the client area's bottom: rows moved up.
    nFirst = std::max(0, nFirst);
    int clientWidth = m_layout.rcClient.right - m_layout.rcClient.left;
    int clientHeight = m_layout.rcClient.bottom - m_layout.rcClient.top;
    // Rows above the top are clamped to the header's bottom. For example, top 10, range 12 to 14,
    // header 24 and 18-pixel rows repaint 60..114.
    int top = std::max(ItemsTop(), ItemsTop() + (nFirst - m_nTop) * RowHeight());
    int bottom
        = nLast >= nFirst && nLast < ItemCount() ? ItemsTop() + (nLast + 1 - m_nTop) * RowHeight() : clientHeight;
    bottom = std::min(bottom, clientHeight);
    if (top >= bottom)
        return;
    CRect rc(0, top, clientWidth, bottom);
    InvalidateClient(&rc);
}

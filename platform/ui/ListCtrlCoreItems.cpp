// The list-view control's message handling, item store, selection, search, sort and columns.
#include "platform/ui/ListCtrlCore.h"

#include "platform/ui/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/WndImpl.h"

#include <algorithm>
#include <numeric>

namespace {

// The buffer the control asks its parent to fill with a cell's text.
constexpr int kDispTextMax = 260;

// Copies at most cchTextMax - 1 characters and always terminates the result. "Hello" with
// cchTextMax 4 gives "Hel". A null buffer, the callback marker or a size below 1 leaves the buffer
// untouched.
void CopyText(const CString& text, LPWSTR buffer, int cchTextMax)
{
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || cchTextMax < 1)
        return;
    int n = std::min(text.GetLength(), cchTextMax - 1);
    std::copy(text.GetString(), text.GetString() + n, buffer);
    buffer[n] = 0;
}

// A null pointer and the callback marker both become an empty text, so stored cells never hold the
// marker.
CString TextOf(LPCWSTR text)
{
    return text && text != LPSTR_TEXTCALLBACK ? CString(text) : CString();
}

} // namespace

// Colours start as the system's. The *Set flags stay false until LVM_SETBKCOLOR or
// LVM_SETTEXTCOLOR, so WM_SYSCOLORCHANGE keeps following the system until then.
CListCtrlCore::CListCtrlCore(CWnd& host)
    : m_host(host)
    , m_crBk(GetSysColor(COLOR_WINDOW))
    , m_crText(GetSysColor(COLOR_WINDOWTEXT))
{
}

CListCtrlCore::~CListCtrlCore() = default;

// Replacing the metrics resizes the header, remakes check box images the control draws itself, and
// measures and lays out again, because row and header sizes come from Metrics().
void CListCtrlCore::SetMetrics(std::shared_ptr<CListMetrics> metrics)
{
    m_pMetrics = std::move(metrics);
    if (m_header.GetSafeHwnd())
        m_header.SetHeight(Metrics().HeaderHeight());
    if (HasOwnCheckBoxImages())
        MakeCheckBoxImages();
    // -1 asks for the automatic list column width to be worked out again. Each change here and
    // below that can alter text or image widths resets it.
    m_nAutoListWidth = -1;
    MeasureRows();
    Relayout();
    InvalidateClient(nullptr);
}

// Metrics are looked up in this order: the metrics that were set, then the widget's font metrics,
// then a fixed static fallback, so callers always get a valid reference.
const CListMetrics& CListCtrlCore::Metrics() const
{
    static const CFixedListMetrics none(6, 16, 20);
    if (m_pMetrics)
        return *m_pMetrics;
    return m_pWidget ? m_pWidget->FontMetrics() : none;
}

bool CListCtrlCore::IsReport() const
{
    return (m_host.GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
}

bool CListCtrlCore::HasFocus() const
{
    return CWnd::GetFocus() == &m_host;
}

void CListCtrlCore::OnCreated()
{
    // The header's style follows the list's. It has buttons unless LVS_NOSORTHEADER is set, it has
    // drag and drop with LVS_EX_HEADERDRAGDROP, and it is visible only in report view without
    // LVS_NOCOLUMNHEADER.
    DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    if (!(m_host.GetStyle() & LVS_NOSORTHEADER))
        headerStyle |= HDS_BUTTONS;
    if (m_dwExStyle & LVS_EX_HEADERDRAGDROP)
        headerStyle |= HDS_DRAGDROP;
    if (IsReport() && !(m_host.GetStyle() & LVS_NOCOLUMNHEADER))
        headerStyle |= WS_VISIBLE;
    // The header starts with an empty rectangle, and Relayout places it.
    m_header.Create(headerStyle, RECT { 0, 0, 0, 0 }, &m_host, 0);
    m_header.SetHeight(Metrics().HeaderHeight());
    MeasureRows();
    Relayout();
}

// Sends hdr to the parent as WM_NOTIFY and returns the answer. With no parent or no window it
// returns 0, which callers read as no objection.
LRESULT CListCtrlCore::Notify(NMHDR& hdr, UINT nCode)
{
    CWnd* parent = m_host.GetParent();
    if (!parent || !m_host.GetSafeHwnd())
        return 0;
    hdr.hwndFrom = m_host.GetSafeHwnd();
    hdr.idFrom = static_cast<UINT_PTR>(m_host.GetDlgCtrlID());
    hdr.code = nCode;
    return parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// Fills an NMLISTVIEW and sends it through Notify. nItem -1 stands for no item, as with
// LVN_COLUMNCLICK and LVN_DELETEALLITEMS.
LRESULT CListCtrlCore::NotifyListView(
    UINT nCode, int nItem, int nSubItem, UINT uNew, UINT uOld, UINT uChanged, LPARAM lParam)
{
    NMLISTVIEW nm;
    nm.iItem = nItem;
    nm.iSubItem = nSubItem;
    nm.uNewState = uNew;
    nm.uOldState = uOld;
    nm.uChanged = uChanged;
    nm.lParam = lParam;
    return Notify(nm.hdr, nCode);
}

LRESULT CListCtrlCore::NotifyItemActivate(UINT nCode, int nItem, int nSubItem, POINT pt, UINT uKeyFlags)
{
    NMITEMACTIVATE nm;
    nm.iItem = nItem;
    nm.iSubItem = nSubItem;
    nm.ptAction = pt;
    nm.uKeyFlags = uKeyFlags;
    // State and lParam are filled in only for a row that exists. The old and new states are the
    // same because nothing changes.
    if (nItem >= 0 && nItem < ItemCount()) {
        nm.uNewState = nm.uOldState = StateOf(nItem);
        nm.lParam = ParamOf(nItem);
    }
    return Notify(nm.hdr, nCode);
}

// Owner-data lists count the rows the parent declared; the others count the stored items.
int CListCtrlCore::ItemCount() const
{
    return (m_host.GetStyle() & LVS_OWNERDATA) ? m_nOwnerCount : static_cast<int>(m_items.size());
}

int CListCtrlCore::ColumnCount() const
{
    return static_cast<int>(m_columns.size());
}

// Returns a writable reference without a range check, so callers must pass an index below
// ItemCount(). Owner-data lists keep only states, in m_ownerStates.
UINT& CListCtrlCore::StateOf(int nItem)
{
    if (m_host.GetStyle() & LVS_OWNERDATA)
        return m_ownerStates[static_cast<size_t>(nItem)];
    return m_items[static_cast<size_t>(nItem)].state;
}

UINT CListCtrlCore::StateOf(int nItem) const
{
    // The const form reuses the writable one and only reads through it.
    return const_cast<CListCtrlCore*>(this)->StateOf(nItem);
}

LPARAM CListCtrlCore::ParamOf(int nItem) const
{
    // Owner-data rows have no stored lParam, so they report 0.
    if (m_host.GetStyle() & LVS_OWNERDATA)
        return 0;
    return m_items[static_cast<size_t>(nItem)].lParam;
}

UINT CListCtrlCore::ItemState(int nItem, UINT nMask) const
{
    // Out-of-range items report no state bits rather than failing.
    if (nItem < 0 || nItem >= ItemCount())
        return 0;
    return StateOf(nItem) & nMask;
}

// Returns true when the message is the control's own, with the answer in result, which starts at
// 0. It returns false to leave the message to the caller.
bool CListCtrlCore::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Each message reads lParam through whichever of these views fits it; the others go unused.
    auto item = reinterpret_cast<LVITEM*>(lParam);
    auto column = reinterpret_cast<LVCOLUMN*>(lParam);
    auto rect = reinterpret_cast<RECT*>(lParam);
    int n = static_cast<int>(static_cast<INT_PTR>(wParam));
    result = 0;
    switch (message) {
    case LVM_GETITEMCOUNT:
        result = ItemCount();
        return true;
    case LVM_SETITEMCOUNT:
        result = SetItemCount(n);
        return true;
    case LVM_INSERTITEM:
        result = InsertItem(item);
        return true;
    case LVM_SETITEM:
        result = SetItem(item);
        return true;
    case LVM_GETITEM:
        result = GetItem(item);
        return true;
    case LVM_GETITEMTEXT:
        result = GetItemText(n, item);
        return true;
    case LVM_SETITEMTEXT: {
        if (!item)
            return true;
        // The caller's LVITEM is copied so that only its text is used, with the item taken from
        // wParam and the mask forced to text.
        LVITEM text = *item;
        text.iItem = n;
        text.mask = LVIF_TEXT;
        result = SetItem(&text);
        return true;
    }
    case LVM_DELETEITEM:
        result = DeleteItem(n);
        return true;
    case LVM_DELETEALLITEMS:
        result = DeleteAllItems();
        return true;
    case LVM_GETITEMSTATE:
        result = ItemState(n, static_cast<UINT>(lParam));
        return true;
    case LVM_SETITEMSTATE:
        result = SetItemState(n, item);
        return true;
    case LVM_GETNEXTITEM:
        // Only the low word of lParam holds the LVNI_ flags.
        result = GetNextItem(n, LOWORD(static_cast<UINT_PTR>(lParam)));
        return true;
    case LVM_GETSELECTEDCOUNT:
        result = m_nSelected;
        return true;
    case LVM_GETSELECTIONMARK:
        result = m_iMark;
        return true;
    case LVM_SETSELECTIONMARK:
        // Returns the old mark. A value at or past the count is stored as -1.
        result = std::exchange(m_iMark, static_cast<int>(lParam) < ItemCount() ? static_cast<int>(lParam) : -1);
        return true;
    case LVM_GETHOTITEM:
        result = m_iHot;
        return true;
    case LVM_SETHOTITEM: {
        // Returns the old hot row and repaints both it and the new one.
        int old = std::exchange(m_iHot, n < ItemCount() ? n : -1);
        InvalidateItem(old);
        InvalidateItem(m_iHot);
        result = old;
        return true;
    }
    case LVM_FINDITEM:
        result = FindItem(n, reinterpret_cast<const LVFINDINFO*>(lParam));
        return true;
    case LVM_SORTITEMS:
        // LVM_SORTITEMS compares lParams; LVM_SORTITEMSEX compares the items' current indexes.
        result = SortItems(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), false);
        return true;
    case LVM_SORTITEMSEX:
        result = SortItems(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), true);
        return true;
    case LVM_INSERTCOLUMN:
        result = InsertColumn(n, column);
        return true;
    case LVM_DELETECOLUMN:
        result = DeleteColumn(n);
        return true;
    case LVM_GETCOLUMN:
        result = GetColumn(n, column);
        return true;
    case LVM_SETCOLUMN:
        result = SetColumn(n, column);
        return true;
    case LVM_GETCOLUMNWIDTH:
        result = GetColumnWidth(n);
        return true;
    case LVM_SETCOLUMNWIDTH:
        // The low word is read as a signed short, so the negative LVSCW_ codes keep their values.
        result = SetColumnWidth(n, static_cast<SHORT>(LOWORD(static_cast<UINT_PTR>(lParam))));
        return true;
    case LVM_GETCOLUMNORDERARRAY:
        result = GetColumnOrderArray(n, reinterpret_cast<int*>(lParam));
        return true;
    case LVM_SETCOLUMNORDERARRAY:
        result = SetColumnOrderArray(n, reinterpret_cast<const int*>(lParam));
        return true;
    case LVM_GETHEADER:
        result = reinterpret_cast<LRESULT>(m_header.GetSafeHwnd());
        return true;
    case LVM_GETITEMRECT:
        // On input, rect->left carries the LVIR_ code. The result is 1 or 0.
        result = rect && GetItemRect(n, rect->left, *rect);
        return true;
    case LVM_GETSUBITEMRECT:
        // On input, rect->top carries the subitem and rect->left the LVIR_ code.
        result = rect && GetSubItemRect(n, rect->top, rect->left, *rect);
        return true;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        // A null structure answers -1. LVM_SUBITEMHITTEST also fills in the subitem.
        result = lParam ? HitTest(*reinterpret_cast<LVHITTESTINFO*>(lParam), message == LVM_SUBITEMHITTEST) : -1;
        return true;
    case LVM_GETSTRINGWIDTH:
        result = lParam ? StringWidth(CString(reinterpret_cast<LPCWSTR>(lParam))) : 0;
        return true;
    case LVM_ENSUREVISIBLE:
        result = EnsureVisible(n, static_cast<BOOL>(lParam));
        return true;
    case LVM_SCROLL:
        result = Scroll(n, static_cast<int>(lParam));
        return true;
    case LVM_GETTOPINDEX:
        result = TopIndex();
        return true;
    case LVM_GETCOUNTPERPAGE:
        result = PerPage();
        return true;
    case LVM_REDRAWITEMS:
        InvalidateItems(n, static_cast<int>(lParam));
        // Redrawn rows may show new texts (their parent's answers).
        if (m_pWidget && n >= 0 && n <= static_cast<int>(lParam) && n < ItemCount())
            m_pWidget->AnnounceRows(
                IListCtrlWidget::RowChange::Changed, n, std::min(static_cast<int>(lParam), ItemCount() - 1));
        result = TRUE;
        return true;
    case LVM_UPDATE:
        InvalidateItem(n);
        result = TRUE;
        return true;
    case LVM_SETSELECTEDCOLUMN:
        m_iSelectedColumn = n >= 0 && n < ColumnCount() ? n : -1;
        InvalidateClient(nullptr);
        return true;
    case LVM_GETSELECTEDCOLUMN:
        result = m_iSelectedColumn;
        return true;
    case LVM_SETBKCOLOR:
        m_crBk = static_cast<COLORREF>(lParam);
        m_bBkColorSet = true;
        InvalidateClient(nullptr);
        result = TRUE;
        return true;
    case LVM_GETBKCOLOR:
        result = static_cast<LRESULT>(m_crBk);
        return true;
    case LVM_SETTEXTCOLOR:
        m_crText = static_cast<COLORREF>(lParam);
        m_bTextColorSet = true;
        InvalidateClient(nullptr);
        result = TRUE;
        return true;
    case LVM_GETTEXTCOLOR:
        result = static_cast<LRESULT>(m_crText);
        return true;
    case LVM_SETTEXTBKCOLOR:
        m_crTextBk = static_cast<COLORREF>(lParam);
        InvalidateClient(nullptr);
        result = TRUE;
        return true;
    case LVM_GETTEXTBKCOLOR:
        result = static_cast<LRESULT>(m_crTextBk);
        return true;
    case LVM_SETBKIMAGE: {
        auto* image = reinterpret_cast<const LVBKIMAGE*>(lParam);
        if (!image)
            return true;
        // The structure is copied, but its image name pointer and size are cleared, so nothing
        // points back into the caller's memory.
        m_bkImage = *image;
        m_bkImage.pszImage = nullptr;
        m_bkImage.cchImageMax = 0;
        // A picture named by URL cannot be fetched here.
        ULONG source = image->ulFlags & LVBKIF_SOURCE_MASK;
        // Only no picture or a bitmap given by a non-null handle succeeds. Anything else resets
        // the stored image to empty.
        result = source == LVBKIF_SOURCE_NONE || (source == LVBKIF_SOURCE_HBITMAP && image->hbm);
        if (!result)
            m_bkImage = LVBKIMAGE();
        InvalidateClient(nullptr);
        return true;
    }
    case LVM_GETBKIMAGE: {
        auto* image = reinterpret_cast<LVBKIMAGE*>(lParam);
        if (image) {
            image->ulFlags = m_bkImage.ulFlags;
            image->hbm = m_bkImage.hbm;
            image->xOffsetPercent = m_bkImage.xOffsetPercent;
            image->yOffsetPercent = m_bkImage.yOffsetPercent;
            // The result tells whether a picture is set. Only the bitmap handle, the flags and the
            // offsets are returned.
            result = (m_bkImage.ulFlags & LVBKIF_SOURCE_MASK) != LVBKIF_SOURCE_NONE;
        }
        return true;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A zero wParam changes every bit. With wParam LVS_EX_CHECKBOXES and lParam 0, only the
        // check box bit clears and all others stay.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        DWORD old = m_dwExStyle;
        m_dwExStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // The header's drag-and-drop style changes only when that bit flips.
        if ((m_dwExStyle ^ old) & LVS_EX_HEADERDRAGDROP) {
            if (m_dwExStyle & LVS_EX_HEADERDRAGDROP)
                m_header.ModifyStyle(0, HDS_DRAGDROP);
            else
                m_header.ModifyStyle(HDS_DRAGDROP, 0);
        }
        // Turning check boxes on gives each row without a state image the index 1 image; rows that
        // already have an image keep it.
        if ((m_dwExStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
            for (int i = 0; i < ItemCount(); ++i)
                if (!(StateOf(i) & LVIS_STATEIMAGEMASK))
                    StateOf(i) |= INDEXTOSTATEIMAGEMASK(1);
            MakeCheckBoxImages();
        } else if (!(m_dwExStyle & LVS_EX_CHECKBOXES) && (old & LVS_EX_CHECKBOXES)) {
            DropCheckBoxImages();
        }
        m_nAutoListWidth = -1;
        MeasureRows();
        Relayout();
        InvalidateClient(nullptr);
        result = static_cast<LRESULT>(old);
        return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        result = static_cast<LRESULT>(m_dwExStyle);
        return true;
    case LVM_SETIMAGELIST: {
        // Indexes outside LVSIL_NORMAL..LVSIL_STATE are ignored, with result 0. Otherwise the
        // previous list is returned and the control is measured again.
        if (n < LVSIL_NORMAL || n > LVSIL_STATE)
            return true;
        result = reinterpret_cast<LRESULT>(std::exchange(m_hImageLists[n], reinterpret_cast<HIMAGELIST>(lParam)));
        m_nAutoListWidth = -1;
        MeasureRows();
        Relayout();
        InvalidateClient(nullptr);
        return true;
    }
    case LVM_GETIMAGELIST:
        result = n >= LVSIL_NORMAL && n <= LVSIL_STATE ? reinterpret_cast<LRESULT>(m_hImageLists[n]) : 0;
        return true;
    case LVM_EDITLABEL:
        result = reinterpret_cast<LRESULT>(EditLabel(n));
        return true;
    case LVM_GETEDITCONTROL:
        result = m_pEdit && m_iEditItem >= 0 ? reinterpret_cast<LRESULT>(m_pEdit->GetSafeHwnd()) : 0;
        return true;
    case LVM_CANCELEDITLABEL:
        EndLabelEdit(true, false);
        return true;
    case LVM_GETORIGIN:
    case LVM_GETVIEWRECT:
        // Only the icon views have an origin and a view rectangle.
        result = FALSE;
        return true;

    case WM_PAINT: {
        // A DC passed in wParam is drawn on; otherwise the host's paint DC is used. With redraw
        // off, nothing is painted.
        CDC* dc = wParam ? CDC::FromHandle(reinterpret_cast<HDC>(wParam)) : CWndImpl::PaintDCOf(&m_host);
        if (dc && m_bRedraw)
            PaintClient(*dc);
        return true;
    }
    case WM_ERASEBKGND:
        // The background is erased only when a DC is given, and the message always reports it as
        // erased.
        if (wParam)
            EraseBackground(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        result = TRUE;
        return true;
    case WM_SIZE:
        Relayout();
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // A quick second right click is one more right click.
        OnButtonDown(message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : message, static_cast<UINT>(wParam), CPoint(lParam));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(message, static_cast<UINT>(wParam), CPoint(lParam));
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));
        return true;
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_KEYDOWN:
        // The key's flags are the high word of lParam.
        OnKeyDown(static_cast<UINT>(wParam), HIWORD(static_cast<UINT_PTR>(lParam)));
        return true;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam));
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocusChange(message == WM_SETFOCUS);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low word is the scroll code and the high word the thumb position.
        OnScrollBar(message == WM_VSCROLL, LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Only notifications from the header are taken. Any other WM_NOTIFY goes back to the
        // caller.
        if (!hdr || hdr->hwndFrom != m_header.GetSafeHwnd())
            return false;
        bool handled = false;
        result = OnHeaderNotify(reinterpret_cast<NMHEADER*>(lParam), handled);
        return handled;
    }
    case WM_SETREDRAW:
        // The default procedure still sees the message. Turning redraw back on lays out and
        // repaints what changed meanwhile.
        m_bRedraw = wParam != 0;
        m_host.CWnd::DefWindowProc(message, wParam, lParam);
        if (m_bRedraw) {
            Relayout();
            InvalidateClient(nullptr);
        }
        return true;
    case WM_SETFONT:
        // The default procedure keeps the font, and then every measured width and height is worked
        // out again.
        m_host.CWnd::DefWindowProc(message, wParam, lParam);
        m_nAutoListWidth = -1;
        MeasureRows();
        Relayout();
        InvalidateClient(nullptr);
        return true;
    case WM_STYLECHANGED: {
        auto* ss = reinterpret_cast<STYLESTRUCT*>(lParam);
        // The header's buttons follow LVS_NOSORTHEADER whenever that bit flips.
        if (static_cast<int>(static_cast<INT_PTR>(wParam)) == GWL_STYLE && ss) {
            if ((ss->styleOld ^ ss->styleNew) & LVS_NOSORTHEADER) {
                if (ss->styleNew & LVS_NOSORTHEADER)
                    m_header.ModifyStyle(HDS_BUTTONS, 0);
                else
                    m_header.ModifyStyle(0, HDS_BUTTONS);
            }
            // A single selection keeps the focused item's selection only.
            if ((ss->styleNew & LVS_SINGLESEL) && !(ss->styleOld & LVS_SINGLESEL) && m_nSelected > 1) {
                // The kept item is the focused one if it is selected, else the first selected row.
                // SelectRange then clears every other selection.
                int keep = (m_iFocus >= 0 && (StateOf(m_iFocus) & LVIS_SELECTED)) ? m_iFocus
                                                                                  : GetNextItem(-1, LVNI_SELECTED);
                SelectRange(keep, keep, false);
            }
        }
        // Any style change may change the view, so the header's visibility and all measurements
        // are renewed.
        m_header.ShowWindow(IsReport() && !(m_host.GetStyle() & LVS_NOCOLUMNHEADER) ? SW_SHOW : SW_HIDE);
        m_nAutoListWidth = -1;
        MeasureRows();
        Relayout();
        InvalidateClient(nullptr);
        return true;
    }
    case WM_SYSCOLORCHANGE:
        // Colours nobody gave follow the system's; the check boxes are drawn again in them.
        if (!m_bBkColorSet)
            m_crBk = GetSysColor(COLOR_WINDOW);
        if (!m_bTextColorSet)
            m_crText = GetSysColor(COLOR_WINDOWTEXT);
        if (HasOwnCheckBoxImages())
            MakeCheckBoxImages();
        InvalidateClient(nullptr);
        return true;
    case WM_DESTROY:
        // A running edit is cancelled before the items go, so LVN_ENDLABELEDIT still reaches the
        // parent while the control has its rows.
        EndLabelEdit(true, false);
        DeleteAllItems();
        return true;
    default:
        return false;
    }
}

// ---- Items ----

void CListCtrlCore::ShiftIndexesAfterInsert(int nItem)
{
    // Every index at or after the insert point moves down one. With focus 5, an insert at 3 gives
    // 6, while an insert at 7 leaves it at 5. -1 never changes.
    for (int* index : { &m_iFocus, &m_iMark, &m_iHot, &m_iPressed, &m_iEditItem, &m_iSelectHint })
        if (*index >= nItem)
            ++*index;
}

void CListCtrlCore::ShiftIndexesAfterDelete(int nItem)
{
    // An index naming the deleted row becomes -1, and later ones move up one. With focus 5,
    // deleting row 5 gives -1, and deleting row 2 gives 4.
    for (int* index : { &m_iFocus, &m_iMark, &m_iHot, &m_iPressed, &m_iEditItem, &m_iSelectHint }) {
        if (*index == nItem)
            *index = -1;
        else if (*index > nItem)
            --*index;
    }
}

// Binary search for a new label's place. It is correct only while the items are already in the
// sorted order. Equal labels count as before, so the new item goes after them: in ascending
// "a","c","c","d", a new "c" goes to index 3.
int CListCtrlCore::InsertPosition(const CString& text) const
{
    bool descending = (m_host.GetStyle() & LVS_SORTDESCENDING) != 0;
    auto before = [&](const Item& item) {
        CString other = item.aCells.empty() ? CString() : item.aCells[0].strText;
        int c = other.CompareNoCase(text);
        return descending ? c >= 0 : c <= 0;
    };
    auto it = std::partition_point(m_items.begin(), m_items.end(), before);
    return static_cast<int>(it - m_items.begin());
}

LRESULT CListCtrlCore::InsertItem(const LVITEM* pItem)
{
    // Owner-data lists keep no items of their own, so inserting into them fails.
    if (!pItem || pItem->iItem < 0 || (m_host.GetStyle() & LVS_OWNERDATA))
        return -1;
    Item item;
    // A callback label stores no cell. GetItem then finds no cell 0 and asks the parent for the
    // text.
    bool callback = (pItem->mask & LVIF_TEXT) && pItem->pszText == LPSTR_TEXTCALLBACK;
    if (!callback) {
        Cell label;
        label.kind = Cell::Kind::Text;
        if (pItem->mask & LVIF_TEXT)
            label.strText = TextOf(pItem->pszText);
        item.aCells.push_back(std::move(label));
    }
    if (pItem->mask & LVIF_IMAGE)
        item.iImage = pItem->iImage;
    if (pItem->mask & LVIF_INDENT)
        item.iIndent = pItem->iIndent;
    if (pItem->mask & LVIF_PARAM)
        item.lParam = pItem->lParam;
    UINT state = (pItem->mask & LVIF_STATE) ? (pItem->state & pItem->stateMask) : 0;
    // With check boxes on, a new row without a state image starts with index 1.
    if ((m_dwExStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK))
        state |= INDEXTOSTATEIMAGEMASK(1);
    // Selection and focus are taken on through the bookkeeping below.
    item.state = state & ~(LVIS_SELECTED | LVIS_FOCUSED);

    int count = static_cast<int>(m_items.size());
    // A position past the end appends: iItem 1000 with 3 items gives 3.
    int at = std::min(pItem->iItem, count);
    // Sorted styles ignore iItem and place the item by its label.
    if (m_host.GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
        at = InsertPosition(item.aCells.empty() ? CString() : item.aCells[0].strText);
    // lParam is kept now because the item is moved into the vector next.
    LPARAM lParam = item.lParam;
    m_items.insert(m_items.begin() + at, std::move(item));
    ShiftIndexesAfterInsert(at);
    m_nAutoListWidth = -1;
    Relayout();
    InvalidateItems(at, static_cast<int>(m_items.size()) - 1);
    // The row is announced before any state change, so selection and focus announcements name a
    // row the widget already has.
    if (m_pWidget)
        m_pWidget->AnnounceRows(IListCtrlWidget::RowChange::Inserted, at, at);
    // Selection and focus are applied through ChangeState, which keeps the selected count, the
    // single focus and LVS_SINGLESEL, and sends the state notifications.
    if (state & (LVIS_SELECTED | LVIS_FOCUSED))
        ChangeState(at, state, LVIS_SELECTED | LVIS_FOCUSED);
    NotifyListView(LVN_INSERTITEM, at, 0, 0, 0, 0, lParam);
    return at;
}

// Sets the fields of pItem->mask on one cell or item and returns FALSE on a bad index or a veto.
// Text, image, indent and lParam changes on subitem 0 are bracketed by LVN_ITEMCHANGING and
// LVN_ITEMCHANGED. State goes last, through ChangeState.
BOOL CListCtrlCore::SetItem(const LVITEM* pItem)
{
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= ItemCount())
        return FALSE;
    int i = pItem->iItem;
    int s = pItem->iSubItem;
    // With no columns, only subitem 0 exists.
    if (s < 0 || s >= std::max(1, ColumnCount()))
        return FALSE;
    // Owner-data rows store nothing but state, so other fields are accepted and dropped.
    if (m_host.GetStyle() & LVS_OWNERDATA) {
        if (s == 0 && (pItem->mask & LVIF_STATE))
            return ChangeState(i, pItem->state, pItem->stateMask) ? TRUE : FALSE;
        return TRUE;
    }
    UINT changed = pItem->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (changed && s == 0) {
        Item& item = m_items[static_cast<size_t>(i)];
        // A nonzero answer vetoes the change. The parent may also delete rows while answering, so
        // the index is checked again.
        if (NotifyListView(LVN_ITEMCHANGING, i, 0, item.state, item.state, changed, item.lParam))
            return FALSE;
        if (i >= ItemCount())
            return FALSE;
    }
    // The reference is taken again after the notification, because the vector may have changed
    // under the first one.
    Item& item = m_items[static_cast<size_t>(i)];
    if (pItem->mask & (LVIF_TEXT | LVIF_IMAGE)) {
        // Cells are added up to the subitem as needed, so a row may hold fewer cells than there
        // are columns.
        if (static_cast<int>(item.aCells.size()) <= s)
            item.aCells.resize(static_cast<size_t>(s) + 1);
        Cell& cell = item.aCells[static_cast<size_t>(s)];
        if (pItem->mask & LVIF_TEXT) {
            if (pItem->pszText == LPSTR_TEXTCALLBACK) {
                cell.kind = Cell::Kind::Callback;
                cell.strText.Empty();
            } else {
                cell.kind = Cell::Kind::Text;
                cell.strText = TextOf(pItem->pszText);
            }
            m_nAutoListWidth = -1;
        }
        if (pItem->mask & LVIF_IMAGE) {
            // Subitem 0's image belongs to the item. Other subitems keep theirs in the cell,
            // marked by bImageSet.
            if (s == 0) {
                item.iImage = pItem->iImage;
            } else {
                cell.iImage = pItem->iImage;
                cell.bImageSet = true;
            }
        }
    }
    if (s == 0 && (pItem->mask & LVIF_INDENT))
        item.iIndent = pItem->iIndent;
    if (s == 0 && (pItem->mask & LVIF_PARAM))
        item.lParam = pItem->lParam;
    // These are copied before the notifications, which may change the vector.
    LPARAM lParam = item.lParam;
    UINT state = item.state;
    InvalidateItem(i);
    if (m_pWidget && (pItem->mask & (LVIF_TEXT | LVIF_IMAGE)))
        m_pWidget->AnnounceRows(IListCtrlWidget::RowChange::Changed, i, i);
    if (changed && s == 0)
        NotifyListView(LVN_ITEMCHANGED, i, 0, state, state, changed, lParam);
    // The state is applied last. Its veto becomes the result even though the other fields are
    // already stored.
    if (s == 0 && (pItem->mask & LVIF_STATE) && i < ItemCount())
        return ChangeState(i, pItem->state, pItem->stateMask) ? TRUE : FALSE;
    return TRUE;
}

// Asks the parent for the fields in item.mask through LVN_GETDISPINFO and copies back the text
// pointer and image. If the row is gone afterwards, item stays untouched. With LVIF_DI_SETITEM,
// the answer is stored so the parent is not asked again, except for owner-data lists.
void CListCtrlCore::RequestDispInfo(int nItem, int nSubItem, LVITEM& item)
{
    NMLVDISPINFO nm;
    nm.item = item;
    nm.item.iItem = nItem;
    nm.item.iSubItem = nSubItem;
    nm.item.lParam = ParamOf(nItem);
    nm.item.state = StateOf(nItem);
    Notify(nm.hdr, LVN_GETDISPINFO);
    if (nItem >= ItemCount())
        return;
    item.pszText = nm.item.pszText;
    item.iImage = nm.item.iImage;
    if ((nm.item.mask & LVIF_DI_SETITEM) && !(m_host.GetStyle() & LVS_OWNERDATA)) {
        Item& stored = m_items[static_cast<size_t>(nItem)];
        if (item.mask & LVIF_TEXT) {
            if (static_cast<int>(stored.aCells.size()) <= nSubItem)
                stored.aCells.resize(static_cast<size_t>(nSubItem) + 1);
            stored.aCells[static_cast<size_t>(nSubItem)].kind = Cell::Kind::Text;
            stored.aCells[static_cast<size_t>(nSubItem)].strText = TextOf(nm.item.pszText);
        }
        if ((item.mask & LVIF_IMAGE) && nSubItem == 0)
            stored.iImage = nm.item.iImage;
    }
}

// Fills the fields of pItem->mask from stored data. Whatever is missing or marked as callback is
// collected in ask and requested from the parent in one LVN_GETDISPINFO.
BOOL CListCtrlCore::GetItem(LVITEM* pItem)
{
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= ItemCount())
        return FALSE;
    int i = pItem->iItem;
    int s = pItem->iSubItem;
    if (s < 0 || s >= std::max(1, ColumnCount()))
        return FALSE;
    bool ownerData = (m_host.GetStyle() & LVS_OWNERDATA) != 0;
    UINT ask = 0;
    const Cell* cell = nullptr;
    if (!ownerData) {
        const Item& item = m_items[static_cast<size_t>(i)];
        if (s < static_cast<int>(item.aCells.size()))
            cell = &item.aCells[static_cast<size_t>(s)];
        if (pItem->mask & LVIF_IMAGE) {
            int image = s == 0 ? item.iImage : (cell ? cell->iImage : 0);
            // I_IMAGECALLBACK means the image comes from the parent.
            if (image == I_IMAGECALLBACK)
                ask |= LVIF_IMAGE;
            else
                pItem->iImage = image;
        }
        if (pItem->mask & LVIF_PARAM)
            pItem->lParam = item.lParam;
        if ((pItem->mask & LVIF_INDENT) && s == 0)
            pItem->iIndent = item.iIndent;
    } else {
        // Owner-data rows have no stored image or text, so those always come from the parent.
        ask |= pItem->mask & LVIF_IMAGE;
        if (pItem->mask & LVIF_PARAM)
            pItem->lParam = 0;
    }
    if (pItem->mask & LVIF_STATE)
        pItem->state = StateOf(i) & pItem->stateMask;
    if (pItem->mask & LVIF_TEXT) {
        // A cell of callback kind, or no cell at all, means the text comes from the parent.
        if (cell && cell->kind == Cell::Kind::Text)
            CopyText(cell->strText, pItem->pszText, pItem->cchTextMax);
        else
            ask |= LVIF_TEXT;
    }
    if (!ask)
        return TRUE;
    LPWSTR buffer = pItem->pszText;
    // The buffer is emptied first, so a parent that writes nothing leaves an empty text.
    if ((ask & LVIF_TEXT) && buffer && buffer != LPSTR_TEXTCALLBACK && pItem->cchTextMax > 0)
        buffer[0] = 0;
    LVITEM request;
    request.mask = ask;
    request.pszText = buffer;
    request.cchTextMax = pItem->cchTextMax;
    request.iImage = pItem->iImage;
    RequestDispInfo(i, s, request);
    if (ask & LVIF_IMAGE)
        pItem->iImage = request.iImage;
    if (ask & LVIF_TEXT) {
        // A null or callback answer leaves the caller an empty text.
        if (!request.pszText || request.pszText == LPSTR_TEXTCALLBACK) {
            if (buffer && buffer != LPSTR_TEXTCALLBACK && pItem->cchTextMax > 0)
                buffer[0] = 0;
        } else if (request.pszText != buffer) {
            // The parent answered with a text of its own: the caller reads it there.
            pItem->pszText = request.pszText;
        }
    }
    return TRUE;
}

// Returns the length of the text copied into the caller's buffer, or 0 when the buffer or item is
// unusable.
int CListCtrlCore::GetItemText(int nItem, LVITEM* pItem)
{
    if (!pItem || !pItem->pszText || pItem->pszText == LPSTR_TEXTCALLBACK || pItem->cchTextMax < 1)
        return 0;
    pItem->pszText[0] = 0;
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = pItem->iSubItem;
    item.pszText = pItem->pszText;
    item.cchTextMax = pItem->cchTextMax;
    if (!GetItem(&item))
        return 0;
    // A parent that answered with its own pointer has its text copied into the caller's buffer,
    // truncated to cchTextMax.
    if (item.pszText != pItem->pszText)
        CopyText(CString(item.pszText), pItem->pszText, pItem->cchTextMax);
    int length = 0;
    while (pItem->pszText[length])
        ++length;
    return length;
}

// Reads a cell's shown text, asking the parent when needed. Texts are cut to kDispTextMax - 1
// characters, and an invalid cell gives an empty text.
CString CListCtrlCore::DisplayText(int nItem, int nSubItem)
{
    WCHAR buffer[kDispTextMax];
    buffer[0] = 0;
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = buffer;
    item.cchTextMax = kDispTextMax;
    if (!GetItem(&item))
        return CString();
    return TextOf(item.pszText);
}

CString CListCtrlCore::CellText(int nItem, int nSubItem)
{
    return DisplayText(nItem, nSubItem);
}

int CListCtrlCore::DisplayImage(int nItem, int nSubItem)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.iImage = -1;
    // Returns -1 when the cell is invalid.
    return GetItem(&item) ? item.iImage : -1;
}

// Deletes one row after ending its label edit and sending LVN_DELETEITEM. It keeps the selected
// count, the saved indexes and the top row in step.
BOOL CListCtrlCore::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= ItemCount())
        return FALSE;
    if (m_iEditItem == nItem)
        EndLabelEdit(true, false);
    NotifyListView(LVN_DELETEITEM, nItem, 0, 0, 0, 0, ParamOf(nItem));
    // The parent may have removed rows while answering, so the index is checked again.
    if (nItem >= ItemCount())
        return FALSE;
    if (StateOf(nItem) & LVIS_SELECTED)
        --m_nSelected;
    if (m_host.GetStyle() & LVS_OWNERDATA) {
        m_ownerStates.erase(m_ownerStates.begin() + nItem);
        --m_nOwnerCount;
    } else {
        m_items.erase(m_items.begin() + nItem);
    }
    ShiftIndexesAfterDelete(nItem);
    m_nAutoListWidth = -1;
    // The top row is pulled back so the view does not start past the last page. With 49 rows and
    // 10 a page, top 40 becomes 39.
    int last = std::max(0, ItemCount() - PerPage());
    if (m_nTop > last)
        m_nTop = last;
    Relayout();
    // Every row from the deleted one on has moved up, so all of them are repainted.
    InvalidateItems(nItem, ItemCount());
    if (m_pWidget)
        m_pWidget->AnnounceRows(IListCtrlWidget::RowChange::Removed, nItem, nItem);
    return TRUE;
}

BOOL CListCtrlCore::DeleteAllItems()
{
    EndLabelEdit(true, false);
    bool ownerData = (m_host.GetStyle() & LVS_OWNERDATA) != 0;
    // Owner-data lists send neither notification. A nonzero answer to LVN_DELETEALLITEMS stops the
    // per-item LVN_DELETEITEM messages.
    if (!ownerData && !NotifyListView(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0)) {
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
            NotifyListView(LVN_DELETEITEM, i, 0, 0, 0, 0, m_items[static_cast<size_t>(i)].lParam);
    }
    m_items.clear();
    m_items.shrink_to_fit();
    m_nOwnerCount = 0;
    m_ownerStates.clear();
    m_nSelected = 0;
    // Every saved index is reset; EndLabelEdit has already cleared m_iEditItem.
    m_iFocus = m_iMark = m_iHot = m_iPressed = m_iSelectHint = -1;
    m_nTop = 0;
    m_nAutoListWidth = -1;
    Relayout();
    InvalidateClient(nullptr);
    if (m_pWidget)
        m_pWidget->AnnounceRowsChanged();
    return TRUE;
}

// For owner-data lists this sets the row count, keeps the states of surviving rows and recounts
// the selection. For other lists it only reserves room.
BOOL CListCtrlCore::SetItemCount(int nCount)
{
    if (nCount < 0)
        return FALSE;
    if (m_host.GetStyle() & LVS_OWNERDATA) {
        m_nOwnerCount = nCount;
        m_ownerStates.resize(static_cast<size_t>(nCount));
        m_nSelected = static_cast<int>(std::count_if(
            m_ownerStates.begin(), m_ownerStates.end(), [](UINT st) { return (st & LVIS_SELECTED) != 0; }));
        // Indexes at or past the new count become -1.
        for (int* index : { &m_iFocus, &m_iMark, &m_iHot, &m_iPressed, &m_iSelectHint })
            if (*index >= nCount)
                *index = -1;
        Relayout();
        InvalidateClient(nullptr);
        if (m_pWidget)
            m_pWidget->AnnounceRowsChanged();
    } else {
        m_items.reserve(static_cast<size_t>(nCount));
    }
    return TRUE;
}

// Changes the nMask bits of nItem to those of nState. Item -1 applies the change to every row and
// returns true only if each change went through. It returns false on a veto or a bad index, and it
// keeps m_nSelected, m_iFocus and m_iSelectHint in step.
bool CListCtrlCore::ChangeState(int nItem, UINT nState, UINT nMask)
{
    if (nItem == -1) {
        bool all = true;
        for (int i = 0; i < ItemCount(); ++i)
            if ((StateOf(i) & nMask) != (nState & nMask))
                all = ChangeState(i, nState, nMask) && all;
        return all;
    }
    if (nItem < 0 || nItem >= ItemCount())
        return false;
    UINT old = StateOf(nItem);
    // With old SELECTED|FOCUSED, mask SELECTED and state 0, wanted is FOCUSED. An unchanged state
    // returns true without notifying.
    UINT wanted = (old & ~nMask) | (nState & nMask);
    if (wanted == old)
        return true;
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change.
    if (NotifyListView(LVN_ITEMCHANGING, nItem, 0, wanted, old, LVIF_STATE, ParamOf(nItem)))
        return false;
    if (nItem >= ItemCount())
        return false;
    bool select = (wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED);
    bool focus = (wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED);
    // One selected item at most with LVS_SINGLESEL, one focused item always.
    if (select && (m_host.GetStyle() & LVS_SINGLESEL))
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            if (i != nItem)
                ChangeState(i, 0, LVIS_SELECTED);
    // Focusing this row first unfocuses the previous one, through its own notifications.
    if (focus && m_iFocus >= 0 && m_iFocus != nItem)
        ChangeState(m_iFocus, 0, LVIS_FOCUSED);
    if (nItem >= ItemCount())
        return false;
    // The state is read again because the nested changes and notifications may have changed this
    // row.
    old = StateOf(nItem);
    wanted = (old & ~nMask) | (nState & nMask);
    StateOf(nItem) = wanted;
    if ((old ^ wanted) & LVIS_SELECTED) {
        m_nSelected += (wanted & LVIS_SELECTED) ? 1 : -1;
        // The hint records the last row selected, which lets GetNextItem answer quickly when only
        // one row is selected.
        if (wanted & LVIS_SELECTED)
            m_iSelectHint = nItem;
        if (m_pWidget)
            m_pWidget->AnnounceSelection(nItem, (wanted & LVIS_SELECTED) != 0);
    }
    if ((old ^ wanted) & LVIS_FOCUSED) {
        if (wanted & LVIS_FOCUSED)
            m_iFocus = nItem;
        else if (m_iFocus == nItem)
            m_iFocus = -1;
        if ((wanted & LVIS_FOCUSED) && m_pWidget)
            m_pWidget->AnnounceFocus(nItem);
    }
    InvalidateItem(nItem);
    // LVN_ITEMCHANGED goes out last, after the counts and indexes are in step.
    NotifyListView(LVN_ITEMCHANGED, nItem, 0, wanted, old, LVIF_STATE, ParamOf(nItem));
    return true;
}

void CListCtrlCore::SetItemStateFrom(int nItem, UINT nState, UINT nMask)
{
    ChangeState(nItem, nState, nMask);
}

BOOL CListCtrlCore::SetItemState(int nItem, const LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    return ChangeState(nItem, pItem->state, pItem->stateMask) ? TRUE : FALSE;
}

// Selects nFirst..nLast in either order. Without bKeepOthers, every row outside the range is
// deselected first. SelectRange(-1, -1, false) clears the whole selection.
void CListCtrlCore::SelectRange(int nFirst, int nLast, bool bKeepOthers)
{
    if (nFirst > nLast)
        std::swap(nFirst, nLast);
    if (!bKeepOthers)
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            if (i < nFirst || i > nLast)
                ChangeState(i, 0, LVIS_SELECTED);
    // A negative range selects nothing more.
    if (nFirst < 0)
        return;
    for (int i = nFirst; i <= nLast && i < ItemCount(); ++i)
        ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CListCtrlCore::SetFocusItem(int nItem)
{
    // Out-of-range indexes are ignored.
    if (nItem >= 0 && nItem < ItemCount())
        ChangeState(nItem, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Finds the first row after nStart whose state has every wanted bit. Directional flags step away
// from nStart instead. With no state bits wanted, the next row matches.
int CListCtrlCore::GetNextItem(int nStart, UINT nFlags) const
{
    int count = ItemCount();
    UINT wanted = nFlags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    UINT direction = nFlags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    if (direction) {
        int step = 0;
        if (direction & LVNI_ABOVE)
            step = -1;
        else if (direction & LVNI_BELOW)
            step = 1;
        else if (!IsReport())
            step = (direction & LVNI_TOLEFT) ? -ListRows() : ListRows();
        if (step == 0 || nStart < 0 || nStart >= count)
            return -1;
        for (int i = nStart + step; i >= 0 && i < count; i += step)
            if ((StateOf(i) & wanted) == wanted)
                return i;
        return -1;
    }
    // Focus alone is answered from m_iFocus, and only if it lies after nStart.
    if (wanted == LVNI_FOCUSED)
        return m_iFocus > nStart ? m_iFocus : -1;
    if (wanted & LVNI_SELECTED) {
        if (m_nSelected == 0)
            return -1;
        // The only selected item, when the hint names it, is the only one that can match.
        if (m_nSelected == 1 && m_iSelectHint >= 0 && m_iSelectHint < count
            && (StateOf(m_iSelectHint) & LVIS_SELECTED)) {
            const bool bMatch = (StateOf(m_iSelectHint) & wanted) == wanted;
            return bMatch && m_iSelectHint > nStart ? m_iSelectHint : -1;
        }
    }
    // A start of -1 scans from row 0.
    for (int i = std::max(0, nStart + 1); i < count; ++i)
        if ((StateOf(i) & wanted) == wanted)
            return i;
    return -1;
}

// Searches the rows after nStart, then with LVFI_WRAP the rows 0 to nStart. With 5 rows and nStart
// 3, it checks 4, then 0 to 3. A negative start searches all rows without wrapping.
int CListCtrlCore::FindItem(int nStart, const LVFINDINFO* pInfo)
{
    if (!pInfo)
        return -1;
    int count = ItemCount();
    CString wanted = TextOf(pInfo->psz);
    auto matches = [&](int i) {
        if (pInfo->flags & LVFI_PARAM)
            return ParamOf(i) == pInfo->lParam;
        // LVFI_PARAM takes precedence. LVFI_PARTIAL and LVFI_SUBSTRING both match a prefix, and
        // every text match ignores case.
        if (pInfo->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) {
            CString text = DisplayText(i, 0);
            if (pInfo->flags & (LVFI_PARTIAL | LVFI_SUBSTRING))
                return text.Left(wanted.GetLength()).CompareNoCase(wanted) == 0;
            return text.CompareNoCase(wanted) == 0;
        }
        return false;
    };
    for (int i = nStart < 0 ? 0 : std::min(nStart, count - 1) + 1; i < count; ++i)
        if (matches(i))
            return i;
    if ((pInfo->flags & LVFI_WRAP) && nStart >= 0)
        for (int i = 0; i <= nStart && i < count; ++i)
            if (matches(i))
                return i;
    return -1;
}

// Sorts by pfnCompare over lParams, or over the original indexes when bByIndex is set. Owner-data
// lists cannot be sorted.
BOOL CListCtrlCore::SortItems(LPARAM lParamSort, PFNLVCOMPARE pfnCompare, bool bByIndex)
{
    if (!pfnCompare || (m_host.GetStyle() & LVS_OWNERDATA))
        return FALSE;
    int count = ItemCount();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::vector<LPARAM> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keys[static_cast<size_t>(i)] = bByIndex ? i : m_items[static_cast<size_t>(i)].lParam;
    // A bottom-up merge sort over the positions: stable, and every index stays in range whatever
    // the compare answers, so an inconsistent compare cannot corrupt the list.
    std::vector<int> scratch(order.size());
    // Each pass merges runs of width items into runs of twice that, so 5 items take passes of
    // width 1, 2 and 4.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, order.size());
            size_t hi = std::min(lo + 2 * width, order.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                int a = order[i], b = order[j];
                // Only a positive answer takes the right element first, so equal items keep their
                // order.
                if (pfnCompare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)], lParamSort) > 0)
                    scratch[k++] = order[j++];
                else
                    scratch[k++] = order[i++];
            }
            while (i < mid)
                scratch[k++] = order[i++];
            while (j < hi)
                scratch[k++] = order[j++];
        }
        order.swap(scratch);
        // The compare may have changed the list; then its order means nothing any more.
        if (ItemCount() != count)
            return FALSE;
    }
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    std::vector<int> position(static_cast<size_t>(count));
    // position maps old index to new. For order [2,0,1], position[2]=0, position[0]=1 and
    // position[1]=2, so focus on old row 0 moves to row 1.
    for (int k = 0; k < count; ++k) {
        sorted.push_back(std::move(m_items[static_cast<size_t>(order[static_cast<size_t>(k)])]));
        position[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
    }
    m_items.swap(sorted);
    // The saved indexes follow their rows to the new places.
    for (int* index : { &m_iFocus, &m_iMark, &m_iHot, &m_iPressed, &m_iEditItem, &m_iSelectHint })
        if (*index >= 0 && *index < count)
            *index = position[static_cast<size_t>(*index)];
    InvalidateClient(nullptr);
    if (m_pWidget)
        m_pWidget->AnnounceRowsChanged();
    return TRUE;
}

// ---- Columns ----

LRESULT CListCtrlCore::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    // Inserts a header item first and stores the column only if the header put it at nCol. A
    // position past the end appends.
    if (!pColumn || nCol < 0)
        return -1;
    int count = ColumnCount();
    nCol = std::min(nCol, count);
    HDITEM hd;
    hd.mask = HDI_FORMAT;
    int fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    // The list's format is turned into header flags: alignment, an image, and an image on the
    // right.
    hd.fmt = (fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    if (fmt & LVCFMT_IMAGE)
        hd.fmt |= HDF_IMAGE;
    if (fmt & LVCFMT_BITMAP_ON_RIGHT)
        hd.fmt |= HDF_BITMAP_ON_RIGHT;
    if (pColumn->mask & LVCF_TEXT) {
        hd.mask |= HDI_TEXT;
        hd.pszText = pColumn->pszText;
    }
    if (pColumn->mask & LVCF_WIDTH) {
        hd.mask |= HDI_WIDTH;
        hd.cxy = std::max(0, pColumn->cx);
    }
    if (pColumn->mask & LVCF_IMAGE) {
        hd.mask |= HDI_IMAGE;
        hd.iImage = pColumn->iImage;
    }
    if (pColumn->mask & LVCF_ORDER) {
        hd.mask |= HDI_ORDER;
        hd.iOrder = pColumn->iOrder;
    }
    if (m_header.InsertItem(nCol, &hd) != nCol)
        return -1;
    Column column;
    column.fmt = fmt;
    // Without LVCF_SUBITEM, the column shows the subitem of its own position.
    column.iSubItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nCol;
    column.iImage = (pColumn->mask & LVCF_IMAGE) ? pColumn->iImage : 0;
    m_columns.insert(m_columns.begin() + nCol, column);
    // Cells move with their columns; the first column takes the labels there are.
    if (count > 0)
        for (Item& item : m_items)
            if (static_cast<int>(item.aCells.size()) > nCol)
                item.aCells.insert(item.aCells.begin() + nCol, Cell());
    // The selected column moves along when a column is inserted at or before it.
    if (m_iSelectedColumn >= nCol && count > 0)
        ++m_iSelectedColumn;
    Relayout();
    InvalidateClient(nullptr);
    if (m_pWidget)
        m_pWidget->AnnounceRowsChanged();
    return nCol;
}

BOOL CListCtrlCore::DeleteColumn(int nCol)
{
    // The header item must be deleted before the column and its cells go.
    if (nCol < 0 || nCol >= ColumnCount() || !m_header.DeleteItem(nCol))
        return FALSE;
    m_columns.erase(m_columns.begin() + nCol);
    for (Item& item : m_items)
        if (static_cast<int>(item.aCells.size()) > nCol)
            item.aCells.erase(item.aCells.begin() + nCol);
    // The selected column is cleared if it was deleted, or moves up one if it lay after.
    if (m_iSelectedColumn == nCol)
        m_iSelectedColumn = -1;
    else if (m_iSelectedColumn > nCol)
        --m_iSelectedColumn;
    Relayout();
    InvalidateClient(nullptr);
    if (m_pWidget)
        m_pWidget->AnnounceRowsChanged();
    return TRUE;
}

// Width and order come from the header, and text comes through ColumnText. The other fields come
// from the stored column.
BOOL CListCtrlCore::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    if (!pColumn || nCol < 0 || nCol >= ColumnCount())
        return FALSE;
    const Column& column = m_columns[static_cast<size_t>(nCol)];
    HDITEM hd;
    hd.mask = HDI_WIDTH | HDI_ORDER;
    m_header.GetItem(nCol, &hd);
    if (pColumn->mask & LVCF_FMT)
        pColumn->fmt = column.fmt;
    if (pColumn->mask & LVCF_WIDTH)
        pColumn->cx = hd.cxy;
    if (pColumn->mask & LVCF_TEXT)
        CopyText(ColumnText(nCol), pColumn->pszText, pColumn->cchTextMax);
    if (pColumn->mask & LVCF_SUBITEM)
        pColumn->iSubItem = column.iSubItem;
    if (pColumn->mask & LVCF_IMAGE)
        pColumn->iImage = column.iImage;
    if (pColumn->mask & LVCF_ORDER)
        pColumn->iOrder = hd.iOrder;
    return TRUE;
}

// Reads a header item's text, cut to kDispTextMax - 1 characters.
CString CListCtrlCore::ColumnText(int nColumn) const
{
    WCHAR buffer[kDispTextMax];
    buffer[0] = 0;
    HDITEM hd;
    hd.mask = HDI_TEXT;
    hd.pszText = buffer;
    hd.cchTextMax = kDispTextMax;
    m_header.GetItem(nColumn, &hd);
    return CString(buffer);
}

// The header maps a shown position to a column index.
int CListCtrlCore::ColumnAtOrder(int nOrder) const
{
    return m_header.OrderToIndex(nOrder);
}

// Stored fields change before the header is asked, so they stay changed when the header call
// fails.
BOOL CListCtrlCore::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    if (!pColumn || nCol < 0 || nCol >= ColumnCount())
        return FALSE;
    Column& column = m_columns[static_cast<size_t>(nCol)];
    HDITEM hd;
    if (pColumn->mask & LVCF_FMT) {
        column.fmt = pColumn->fmt;
        HDITEM now;
        now.mask = HDI_FORMAT;
        m_header.GetItem(nCol, &now);
        hd.mask |= HDI_FORMAT;
        // The header keeps its own flags (sort arrows) beside the alignment and the image.
        hd.fmt = (now.fmt & ~(HDF_JUSTIFYMASK | HDF_IMAGE | HDF_BITMAP_ON_RIGHT)) | (pColumn->fmt & LVCFMT_JUSTIFYMASK);
        if (pColumn->fmt & LVCFMT_IMAGE)
            hd.fmt |= HDF_IMAGE;
        if (pColumn->fmt & LVCFMT_BITMAP_ON_RIGHT)
            hd.fmt |= HDF_BITMAP_ON_RIGHT;
    }
    if (pColumn->mask & LVCF_WIDTH) {
        hd.mask |= HDI_WIDTH;
        hd.cxy = std::max(0, pColumn->cx);
    }
    if (pColumn->mask & LVCF_TEXT) {
        hd.mask |= HDI_TEXT;
        hd.pszText = pColumn->pszText;
    }
    if (pColumn->mask & LVCF_IMAGE) {
        column.iImage = pColumn->iImage;
        hd.mask |= HDI_IMAGE;
        hd.iImage = pColumn->iImage;
    }
    if (pColumn->mask & LVCF_ORDER) {
        hd.mask |= HDI_ORDER;
        hd.iOrder = pColumn->iOrder;
    }
    if (pColumn->mask & LVCF_SUBITEM)
        column.iSubItem = pColumn->iSubItem;
    if (hd.mask && !m_header.SetItem(nCol, &hd))
        return FALSE;
    Relayout();
    InvalidateClient(nullptr);
    return TRUE;
}

// Outside report view, every column reports the list column width.
int CListCtrlCore::GetColumnWidth(int nCol) const
{
    if (!IsReport())
        return ListColumnWidth();
    if (nCol < 0 || nCol >= ColumnCount())
        return 0;
    HDITEM hd;
    hd.mask = HDI_WIDTH;
    m_header.GetItem(nCol, &hd);
    return hd.cxy;
}

BOOL CListCtrlCore::SetColumnWidth(int nCol, int cx)
{
    if (!IsReport()) {
        // Outside report view, only column 0 or -1 names the list column, and negative widths
        // become 0.
        if (nCol != 0 && nCol != -1)
            return FALSE;
        m_nListColumnWidth = cx < 0 ? 0 : cx;
        m_nAutoListWidth = -1;
        Relayout();
        InvalidateClient(nullptr);
        return TRUE;
    }
    if (nCol < 0 || nCol >= ColumnCount())
        return FALSE;
    // The auto-size codes become measured widths; LVSCW_AUTOSIZE_USEHEADER also fits the header
    // text.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        cx = AutoWidth(nCol, cx == LVSCW_AUTOSIZE_USEHEADER);
    HDITEM hd;
    hd.mask = HDI_WIDTH;
    hd.cxy = std::max(0, cx);
    if (!m_header.SetItem(nCol, &hd))
        return FALSE;
    Relayout();
    InvalidateClient(nullptr);
    return TRUE;
}

BOOL CListCtrlCore::GetColumnOrderArray(int nCount, int* piArray) const
{
    // The array must hold exactly one entry for each column.
    if (!piArray || nCount != ColumnCount())
        return FALSE;
    return m_header.GetOrderArray(piArray, nCount);
}

BOOL CListCtrlCore::SetColumnOrderArray(int nCount, const int* piArray)
{
    // The count must match the columns exactly, and the header checks the order itself.
    if (!piArray || nCount != ColumnCount())
        return FALSE;
    std::vector<int> order(piArray, piArray + nCount);
    if (!m_header.SetOrderArray(nCount, order.data()))
        return FALSE;
    Relayout();
    InvalidateClient(nullptr);
    return TRUE;
}

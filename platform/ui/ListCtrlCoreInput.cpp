// The list-view control's input: clicks and selection, the keyboard, the wheel, focus, the
// header's notifications and label editing.
#include "platform/ui/ListCtrlCore.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// The edit box of LVM_EDITLABEL: Enter keeps the text, Escape drops it, losing the focus keeps it.
class CListLabelEdit : public CEdit {
public:
    // The box keeps a plain pointer to the core that made it. Both ways of ending an edit report
    // back through this pointer.
    explicit CListLabelEdit(CListCtrlCore* owner)
        : m_pOwner(owner)
    {
    }

protected:
    // Enter and Escape end the edit here and are not passed to CEdit, so neither key reaches the
    // box's text. Escape cancels the edit. Both keys ask for the focus to go back to the list.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
            m_pOwner->EndLabelEdit(nChar == VK_ESCAPE, true);
            return;
        }
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    // The base handler runs first. The edit then ends as accepted, without taking the focus back,
    // because the focus is already moving to pNewWnd. When EndLabelEdit destroys a focused box,
    // this handler runs again from inside that call; m_bInEndEdit makes that nested call return at
    // once.
    void OnKillFocus(CWnd* pNewWnd) override
    {
        CEdit::OnKillFocus(pNewWnd);
        m_pOwner->EndLabelEdit(false, false);
    }

private:
    CListCtrlCore* m_pOwner;
};

// The id the label edit box has, as on the original platform.
constexpr UINT kLabelEditId = 1;

// Characters typed within this many milliseconds of each other make one type-ahead text.
constexpr DWORD kTypeAheadPause = 1000;

} // namespace

// GetKeyState sets the high bit while a key is down, which makes the value negative. The result is
// the LVKF_ set that the activation notifications carry in uKeyFlags.
UINT CListCtrlCore::KeyFlags() const
{
    UINT flags = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= LVKF_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= LVKF_CONTROL;
    if (GetKeyState(VK_MENU) < 0)
        flags |= LVKF_ALT;
    return flags;
}

// Handles left presses, left double clicks and right presses; right double clicks arrive here as
// presses. The press is recorded in m_ptPress, m_iPressed, m_iPressedSub and m_bPressedWasSelected
// so that OnButtonUp can send the click notifications at the release.
void CListCtrlCore::OnButtonDown(UINT message, UINT nFlags, CPoint pt)
{
    // The handle is kept because taking the focus sends NM_SETFOCUS to the parent, which may
    // destroy the control. The window is looked up again after that and after each later
    // notification, and the method stops once it is gone.
    HWND self = m_host.GetSafeHwnd();
    if (!HasFocus())
        m_host.SetFocus();
    if (!CWnd::FromHandle(self))
        return;
    LVHITTESTINFO hit;
    hit.pt = pt;
    // The hit test includes subitems, so hit.iSubItem names the column under the point for every
    // notification that follows.
    int item = HitTest(hit, true);
    bool ctrl = (nFlags & MK_CONTROL) != 0;
    bool shift = (nFlags & MK_SHIFT) != 0;
    bool single = (m_host.GetStyle() & LVS_SINGLESEL) != 0;
    m_ptPress = pt;
    m_iPressed = item;
    m_iPressedSub = hit.iSubItem;
    // This is read before any selection change, so it tells whether the item was selected before
    // this press. LVS_EX_TWOCLICKACTIVATE relies on it at the release.
    m_bPressedWasSelected = item >= 0 && (StateOf(item) & LVIS_SELECTED);
    m_bDeferDeselect = false;

    if (message == WM_RBUTTONDOWN) {
        // A right click selects the row under it (alone, unless it is selected already) and
        // focuses it before the parent hears of the click.
        if (item >= 0) {
            if (!(StateOf(item) & LVIS_SELECTED))
                SelectRange(item, item, false);
            SetFocusItem(item);
            m_iMark = item;
        } else if (!ctrl && !shift) {
            SelectRange(-1, -1, false);
        }
        m_bRightPending = true;
        return;
    }

    // With check boxes on, a press on the state icon only flips the check; the selection stays as
    // it was.
    if (item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && (m_dwExStyle & LVS_EX_CHECKBOXES)) {
        ToggleCheck(item);
    } else if (item >= 0) {
        // Shift extends from the mark to the item and keeps the rest of the selection only when
        // Ctrl is also down. The mark itself does not move.
        if (shift && !single && m_iMark >= 0) {
            SelectRange(m_iMark, item, ctrl);
        } else if (ctrl && !single) {
            ChangeState(item, (StateOf(item) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            m_iMark = item;
        } else {
            // A press on one of several selected items may start a drag: the others go at the release.
            if (message == WM_LBUTTONDOWN && m_bPressedWasSelected && m_nSelected > 1)
                m_bDeferDeselect = true;
            else
                SelectRange(item, item, false);
            m_iMark = item;
        }
        // Selection notifications may have removed rows, so the item is checked against the count
        // again before it takes the focus.
        if (item < ItemCount())
            SetFocusItem(item);
    } else if (!ctrl && !shift) {
        // A press on empty space clears the selection unless Ctrl or Shift is down.
        SelectRange(-1, -1, false);
    }
    // Only a single left press arms the click for OnButtonUp. A double click leaves it unarmed, so
    // its release sends no NM_CLICK.
    m_bClickPending = message == WM_LBUTTONDOWN;
    // A double click sends NM_DBLCLK even on empty space, with item -1. It then sends
    // LVN_ITEMACTIVATE for a row that still exists, unless a click-activate style decides
    // activation at the release instead.
    if (message == WM_LBUTTONDBLCLK && CWnd::FromHandle(self)) {
        NotifyItemActivate(NM_DBLCLK, item, hit.iSubItem, pt, KeyFlags());
        if (item >= 0 && CWnd::FromHandle(self) && item < ItemCount()
            && !(m_dwExStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE)))
            NotifyItemActivate(LVN_ITEMACTIVATE, item, hit.iSubItem, pt, KeyFlags());
    }
}

// Sends the click notifications that OnButtonDown armed. A release with nothing armed, or a
// release of the other button, does nothing.
void CListCtrlCore::OnButtonUp(UINT message, UINT, CPoint pt)
{
    HWND self = m_host.GetSafeHwnd();
    if (message == WM_LBUTTONUP && m_bClickPending) {
        m_bClickPending = false;
        // Rows deleted since the press may leave m_iPressed past the end. The release then counts
        // as a click on empty space.
        int item = m_iPressed < ItemCount() ? m_iPressed : -1;
        // A press on one of several selected items has ended as a plain click, so that item now
        // becomes the only selected one.
        if (m_bDeferDeselect && item >= 0)
            SelectRange(item, item, false);
        m_bDeferDeselect = false;
        NotifyItemActivate(NM_CLICK, item, m_iPressedSub, pt, KeyFlags());
        if (!CWnd::FromHandle(self) || item < 0 || item >= ItemCount())
            return;
        // LVS_EX_ONECLICKACTIVATE activates on every click of a row. LVS_EX_TWOCLICKACTIVATE
        // activates only when the row was already selected at the press.
        if ((m_dwExStyle & LVS_EX_ONECLICKACTIVATE)
            || ((m_dwExStyle & LVS_EX_TWOCLICKACTIVATE) && m_bPressedWasSelected))
            NotifyItemActivate(LVN_ITEMACTIVATE, item, m_iPressedSub, pt, KeyFlags());
        return;
    }
    if (message == WM_RBUTTONUP && m_bRightPending) {
        m_bRightPending = false;
        int item = m_iPressed < ItemCount() ? m_iPressed : -1;
        // A nonzero answer to NM_RCLICK means the parent dealt with the click, and no
        // WM_CONTEXTMENU follows.
        LRESULT answer = NotifyItemActivate(NM_RCLICK, item, m_iPressedSub, pt, KeyFlags());
        if (answer != 0 || !CWnd::FromHandle(self))
            return;
        // WM_CONTEXTMENU carries screen coordinates and the control's own handle, and it is sent
        // to the control itself.
        POINT screen = pt;
        m_host.ClientToScreen(&screen);
        m_host.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), MAKEPOINTLPARAM(screen.x, screen.y));
    }
}

// Tracks the hot row only when a click-activate or track-select style is on. Both the old and the
// new hot rows are repainted, and -1 stands for no row.
void CListCtrlCore::OnMouseMove(UINT, CPoint pt)
{
    if (!(m_dwExStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT)))
        return;
    LVHITTESTINFO hit;
    hit.pt = pt;
    int item = HitTest(hit, false);
    if (item == m_iHot)
        return;
    InvalidateItem(m_iHot);
    m_iHot = item;
    InvalidateItem(m_iHot);
}

BOOL CListCtrlCore::OnMouseWheel(UINT, short zDelta)
{
    // The rest keeps partial turns of fine-grained wheels. Two deltas of 60 first give 0 lines,
    // then a rest of 120, which becomes -3 lines, three rows up. A delta of -120 gives 3 lines
    // down. The rest keeps its sign, so opposite turns cancel out.
    m_nWheelRest += zDelta;
    int lines = -(m_nWheelRest / WHEEL_DELTA) * 3;
    m_nWheelRest %= WHEEL_DELTA;
    if (lines == 0)
        return TRUE;
    // Report view scrolls by rows. The other views scroll sideways by one list column, whatever
    // the number of lines.
    if (IsReport())
        ScrollTo(m_nTop + lines, m_nScrollX);
    else
        ScrollTo(0, m_nScrollX + (lines > 0 ? 1 : -1) * ListColumnWidth());
    return TRUE;
}

void CListCtrlCore::ToggleCheck(int nItem)
{
    // The state image index sits in bits 12 and up. Index 2 becomes 1, and any other index, 0
    // included, becomes 2.
    UINT image = (StateOf(nItem) & LVIS_STATEIMAGEMASK) >> 12;
    ChangeState(nItem, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Moves the focus to nItem for the arrow and paging keys and picks the selection from the Ctrl and
// Shift keys held now; the key argument is unused. nItem is clamped first: with 10 rows, 12
// becomes 9 and -1 becomes 0.
void CListCtrlCore::MoveFocusBy(int nItem, UINT)
{
    int count = ItemCount();
    if (count == 0)
        return;
    nItem = std::clamp(nItem, 0, count - 1);
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool single = (m_host.GetStyle() & LVS_SINGLESEL) != 0;
    if (ctrl && !shift) {
        // Ctrl moves the focus alone; Space then selects.
        SetFocusItem(nItem);
    } else if (shift && !single) {
        // The anchor is the mark if there is one, else the focused row, else the target itself. It
        // stays as the mark, so later Shift moves extend from the same row.
        int anchor = m_iMark >= 0 ? m_iMark : (m_iFocus >= 0 ? m_iFocus : nItem);
        SelectRange(anchor, nItem, ctrl);
        SetFocusItem(nItem);
        m_iMark = anchor;
    } else {
        SelectRange(nItem, nItem, false);
        SetFocusItem(nItem);
        m_iMark = nItem;
    }
    EnsureVisible(nItem, FALSE);
}

// Returns true when the key was handled and false for keys left to the caller. LVN_KEYDOWN goes
// out first for every key, and the parent may destroy the control while handling it.
bool CListCtrlCore::OnKeyDown(UINT nChar, UINT nFlags)
{
    HWND self = m_host.GetSafeHwnd();
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(nChar);
    nm.flags = nFlags;
    Notify(nm.hdr, LVN_KEYDOWN);
    if (!CWnd::FromHandle(self))
        return true;
    int count = ItemCount();
    int current = m_iFocus;
    bool report = IsReport();
    // PerPage may be 0 in a very short window. Using at least 1 keeps the paging steps moving.
    int perPage = std::max(1, PerPage());
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (nChar) {
    case VK_UP:
        MoveFocusBy(current < 0 ? 0 : current - 1, nChar);
        return true;
    case VK_DOWN:
        MoveFocusBy(current < 0 ? 0 : current + 1, nChar);
        return true;
    case VK_HOME:
        MoveFocusBy(0, nChar);
        return true;
    case VK_END:
        MoveFocusBy(count - 1, nChar);
        return true;
    // Page Up goes first to the top row shown, then a page above. With rows 20 to 29 shown, focus
    // 25 moves to 20, and focus 20 moves to 10.
    case VK_PRIOR: {
        int top = TopIndex();
        MoveFocusBy(current != top ? top : current - perPage, nChar);
        return true;
    }
    case VK_NEXT: {
        // First to the last row shown, then a page further.
        int bottom = TopIndex() + perPage - 1;
        // With top 20 and 10 rows a page, the bottom is 29. Focus 25 goes to 29, and focus 29 goes
        // to 39, which MoveFocusBy clamps to the last row.
        MoveFocusBy(current != bottom ? bottom : current + perPage, nChar);
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT:
        // In report view, left and right scroll the view. In the other views they move by a whole
        // column of ListRows rows.
        if (report)
            OnScrollBar(false, nChar == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
        else
            MoveFocusBy(current < 0 ? 0 : current + (nChar == VK_LEFT ? -ListRows() : ListRows()), nChar);
        return true;
    case VK_SPACE:
        if (current < 0)
            return true;
        // With check boxes, Space flips the focused row's check. Otherwise Ctrl+Space flips its
        // selection, and Space alone makes it the only selected row.
        if (m_dwExStyle & LVS_EX_CHECKBOXES)
            ToggleCheck(current);
        else if (ctrl && !(m_host.GetStyle() & LVS_SINGLESEL))
            ChangeState(current, (StateOf(current) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        else
            SelectRange(current, current, ctrl);
        m_iMark = current;
        return true;
    case VK_RETURN: {
        NMHDR hdr;
        // NM_RETURN goes out first. Activation follows only if the control survived it and a row
        // is focused, and it carries no action point because no mouse is involved.
        Notify(hdr, NM_RETURN);
        if (CWnd::FromHandle(self) && current >= 0 && current < ItemCount()) {
            POINT none {};
            NotifyItemActivate(LVN_ITEMACTIVATE, current, 0, none, KeyFlags());
        }
        return true;
    }
    case VK_ADD:
        // Ctrl with the keypad's plus fits every column to its contents.
        if (ctrl && report)
            for (int c = 0; c < ColumnCount(); ++c)
                SetColumnWidth(c, LVSCW_AUTOSIZE);
        return true;
    default:
        return false;
    }
}

// Type-ahead search: printable characters build a text, and the next row whose label starts with
// it gets the selection and focus. Control characters and DEL are ignored, and an empty list has
// nothing to find.
void CListCtrlCore::OnChar(UINT nChar)
{
    if (nChar < 0x20 || nChar == 0x7F || ItemCount() == 0)
        return;
    // Subtracting unsigned message times still gives the right gap when the tick count wraps.
    const auto now = static_cast<DWORD>(GetMessageTime());
    const bool bGoesOn = !m_strTypeAhead.IsEmpty() && now - m_dwTypeAheadTime < kTypeAheadPause;
    m_dwTypeAheadTime = now;
    if (!bGoesOn) {
        m_strTypeAhead.Empty();
        // A space alone is the key that selects.
        if (nChar == u' ')
            return;
    }
    m_strTypeAhead += CString(static_cast<char16_t>(nChar));
    // The same character again and again steps through the rows that start with it.
    const CString first = m_strTypeAhead.Left(1);
    bool bRepeated = true;
    for (int i = 1; i < m_strTypeAhead.GetLength() && bRepeated; ++i)
        bRepeated = m_strTypeAhead.Mid(i, 1).CompareNoCase(first.GetString()) == 0;
    // For "aaa" only "a" is searched, so each press moves on to the next match. For "ab" the whole
    // text is searched.
    const CString wanted = bRepeated ? first : m_strTypeAhead;
    // A new text starts after the focused row; a longer one may still be the focused row.
    const int start = bRepeated ? m_iFocus : m_iFocus - 1;
    HWND self = m_host.GetSafeHwnd();
    LVFINDINFO find;
    // LVFI_PARTIAL matches a prefix without regard to case, and LVFI_WRAP continues from the first
    // row. With the focus on row 4, a repeated "a" searches from row 5. "ab" searches from row 4
    // itself, so a focused row that still matches keeps the focus.
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = wanted.GetString();
    const int item = FindItem(start, &find);
    // The search reads labels, which may ask the parent, so the control is checked for being alive
    // and the row for being in range before anything is selected.
    if (!CWnd::FromHandle(self) || item < 0 || item >= ItemCount())
        return;
    SelectRange(item, item, false);
    SetFocusItem(item);
    m_iMark = item;
    EnsureVisible(item, FALSE);
}

void CListCtrlCore::OnFocusChange(bool bFocus)
{
    // Losing the focus drops armed clicks, so a later release sends no NM_CLICK or NM_RCLICK. It
    // also ends the type-ahead text.
    if (!bFocus) {
        m_bClickPending = m_bRightPending = false;
        m_strTypeAhead.Empty();
    }
    InvalidateClient(nullptr);
    NMHDR hdr;
    Notify(hdr, bFocus ? NM_SETFOCUS : NM_KILLFOCUS);
    if (bFocus && m_pWidget && m_iFocus >= 0)
        m_pWidget->AnnounceFocus(m_iFocus);
}

// Answers the header's notifications; setting bHandled to false leaves a code to the caller. For
// the changing, tracking and drag-start codes, FALSE lets the header go ahead.
LRESULT CListCtrlCore::OnHeaderNotify(NMHEADER* pHeader, bool& bHandled)
{
    bHandled = true;
    switch (pHeader->hdr.code) {
    case HDN_ITEMCHANGING:
    case HDN_BEGINTRACK:
    case HDN_TRACK:
    case HDN_BEGINDRAG:
        return FALSE;
    case HDN_ITEMCHANGED:
    case HDN_ENDTRACK:
        // A finished width change redoes the layout before the client is repainted.
        Relayout();
        InvalidateClient(nullptr);
        return 0;
    case HDN_ITEMCLICK:
        // A click on a header item becomes LVN_COLUMNCLICK, with the column in iSubItem and item
        // -1.
        NotifyListView(LVN_COLUMNCLICK, -1, pHeader->iItem, 0, 0, 0, 0);
        return 0;
    case HDN_DIVIDERDBLCLICK:
        // A double click on a divider fits column iItem to its contents, once iItem is in range.
        if (pHeader->iItem >= 0 && pHeader->iItem < ColumnCount())
            SetColumnWidth(pHeader->iItem, LVSCW_AUTOSIZE);
        return 0;
    case HDN_ENDDRAG:
        // The header takes the new order once this answer is given.
        m_host.PostCall([this] {
            InvalidateClient(nullptr);
            if (m_pWidget)
                m_pWidget->AnnounceRowsChanged();
        });
        return FALSE;
    // Right clicks and custom drawing in the header count as handled, with nothing to do.
    case NM_RCLICK:
    case NM_CUSTOMDRAW:
        return 0;
    default:
        bHandled = false;
        return 0;
    }
}

// Starts editing nItem's label and returns the edit box's handle. It returns null when the item is
// out of range, the box cannot be made, or the edit is refused or overtaken during
// LVN_BEGINLABELEDIT. Any edit already under way ends first, as accepted.
HWND CListCtrlCore::EditLabel(int nItem)
{
    EndLabelEdit(false, false);
    if (nItem < 0 || nItem >= ItemCount())
        return nullptr;
    HWND self = m_host.GetSafeHwnd();
    EnsureVisible(nItem, FALSE);
    CString text = DisplayText(nItem, 0);
    // The text is copied with room for a terminator, so the parent gets writable text whose
    // cchTextMax counts that extra slot.
    std::u16string buffer(text.Str());
    buffer.resize(buffer.size() + 1);
    // Edit boxes of earlier edits go once their windows are gone.
    m_retiredEdits.erase(std::remove_if(m_retiredEdits.begin(), m_retiredEdits.end(),
                             [](const std::unique_ptr<CEdit>& e) { return e->GetSafeWidget() == nullptr; }),
        m_retiredEdits.end());
    // The box exists (hidden) while LVN_BEGINLABELEDIT is out, so that LVM_GETEDITCONTROL answers it.
    CRect label;
    GetItemRect(nItem, LVIR_LABEL, label);
    // The box is at least as wide as the text plus 8. A label 40 wide holding text 60 wide ends at
    // left + 68.
    label.right = std::max(static_cast<int>(label.right), static_cast<int>(label.left) + StringWidth(text) + 8);
    auto edit = std::make_unique<CListLabelEdit>(this);
    // The box is created without WS_VISIBLE and is shown only after the parent agrees.
    if (!edit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label, &m_host, kLabelEditId))
        return nullptr;
    edit->SetFont(m_host.GetFont(), FALSE);
    edit->SetWindowText(text);
    // All the text is selected so that typing replaces it.
    edit->SetSel(0, -1);
    // These are set before the notification, so LVM_GETEDITCONTROL finds the box and the index
    // shifts on insert and delete keep m_iEditItem on its row.
    m_iEditItem = nItem;
    m_pEdit = std::move(edit);
    NMLVDISPINFO nm;
    nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    nm.item.iItem = nItem;
    nm.item.pszText = buffer.data();
    nm.item.cchTextMax = static_cast<int>(buffer.size());
    nm.item.lParam = ParamOf(nItem);
    nm.item.state = StateOf(nItem);
    const bool bRefused = Notify(nm.hdr, LVN_BEGINLABELEDIT) != 0;
    if (!CWnd::FromHandle(self))
        return nullptr;
    // While answering, the parent may have deleted rows or ended the edit. In each case the box is
    // destroyed and its object moves to m_retiredEdits.
    if (bRefused || nItem >= ItemCount() || !m_pEdit) {
        m_iEditItem = -1;
        if (m_pEdit) {
            m_pEdit->DestroyWindow();
            m_retiredEdits.push_back(std::move(m_pEdit));
        }
        return nullptr;
    }
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->SetFocus();
    return m_pEdit->GetSafeHwnd();
}

// Ends the edit under way. LVN_ENDLABELEDIT offers the typed text, or null when bCancel is set. A
// nonzero answer stores the text as the label, and the box is then destroyed. m_bInEndEdit blocks
// the nested call that destroying a focused box brings through OnKillFocus.
void CListCtrlCore::EndLabelEdit(bool bCancel, bool bRefocus)
{
    if (m_iEditItem < 0 || !m_pEdit || m_bInEndEdit)
        return;
    m_bInEndEdit = true;
    HWND self = m_host.GetSafeHwnd();
    int item = m_iEditItem;
    CString text = m_pEdit->GetWindowText();
    std::u16string buffer(text.Str());
    buffer.resize(buffer.size() + 1);
    NMLVDISPINFO nm;
    nm.item.mask = LVIF_TEXT;
    nm.item.iItem = item;
    nm.item.pszText = bCancel ? nullptr : buffer.data();
    nm.item.cchTextMax = static_cast<int>(buffer.size());
    // When the item has been deleted, lParam is left unset.
    if (item < ItemCount())
        nm.item.lParam = ParamOf(item);
    LRESULT accepted = Notify(nm.hdr, LVN_ENDLABELEDIT);
    if (!CWnd::FromHandle(self))
        return;
    m_iEditItem = -1;
    // The text is stored only if the edit was not cancelled, the parent answered nonzero and the
    // row still exists.
    if (!bCancel && accepted && item < ItemCount()) {
        LVITEM set;
        set.mask = LVIF_TEXT;
        set.iItem = item;
        set.pszText = buffer.data();
        SetItem(&set);
    }
    // This is read before the box is destroyed. A box that had the focus hands it back to the
    // list, so the focus does not stay on a destroyed window.
    bool hadFocus = CWnd::GetFocus() == m_pEdit.get();
    m_pEdit->DestroyWindow();
    // The object is kept rather than freed because this may run inside the box's own OnChar or
    // OnKillFocus. EditLabel frees it later, once its window is gone.
    m_retiredEdits.push_back(std::move(m_pEdit));
    if (bRefocus || hadFocus)
        m_host.SetFocus();
    m_bInEndEdit = false;
}

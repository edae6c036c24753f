/*
 * Runs in-place cell editing for the list. A click, double click, F2 or move key leads to
 * QueryCellEdit, which asks the parent, and then to BeginCellEdit, which scrolls the cell into
 * view and has CreateEditor build a child editor over it. The edit ends when the editor sends
 * LVN_ENDLABELEDITW back; EndCellEdit reports that to the parent and either applies the text or
 * turns it into a posted restart. m_bEditing, m_bRestartPending and m_state are the shared state,
 * and while either flag is set no new edit starts. Since a message to the parent can destroy the
 * list, the saved handle is looked up again after such calls before the object is touched.
 */
#include "controls/ListCtrlEdit.h"

#include "controls/CatiListFindCombo.h"
#include "controls/GridComboEditor.h"
#include "controls/GridDateTimeEditor.h"
#include "controls/InPlaceCombobox.h"
#include "controls/InPlaceEdit.h"
#include "platform/ui/HeaderCtrl.h"

#include <vector>

namespace {

constexpr WORD kEditorChange = 0x0300;
constexpr WORD kSelEndOk = 9;
constexpr WORD kSelEndCancel = 10;

// True only for the three editor control ids, so notifications from any other child keep their
// usual path.
bool IsEditorId(UINT_PTR id)
{
    return id == IDC_LCE_EDIT || id == IDC_LCE_COMBO || id == IDC_LCE_DATETIME;
}

} // namespace

CListCtrlEdit::CListCtrlEdit(int trigger)
    : m_nTrigger(trigger)
{
    // An editorType of -1 marks that no editor is open; both end paths set it back to -1.
    m_state.editorType = -1;
}

CListCtrlEdit::~CListCtrlEdit() = default;

// Returns 0 without a parent, so the record keeps its defaults; a query record's allow then stays
// false, which refuses the edit or delete.
LRESULT CListCtrlEdit::SendToParent(UINT message, void* pRecord)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return 0;
    return pParent->SendMessage(message, reinterpret_cast<WPARAM>(pRecord), static_cast<LPARAM>(GetDlgCtrlID()));
}

void CListCtrlEdit::FocusList()
{
    if (GetSafeHwnd())
        SetFocus();
}

bool CListCtrlEdit::IsColumnShown(int column) const
{
    // A column outside the range counts as hidden. A shown column must be both visible and
    // enabled.
    if (column < 0 || column >= GetColumnCount())
        return false;
    const COLUMN_DATA* pData = m_aColumns[static_cast<size_t>(column)];
    return pData->bVisible && pData->bEnabled;
}

bool CListCtrlEdit::QueryCellEdit(
    int item, int subItem, int& editorType, CString& text, COleDateTime& time, int& comboIndex)
{
    // A disabled grid (the dialog turned its contents off) starts no edit, also not a restart.
    if (m_bEditing || m_bRestartPending || !IsWindowEnabled())
        return false;
    // The record starts with the cell's current text and a null time, so a parent that sets only
    // allow and editorType leaves those as the editor's starting values.
    LCE_QUERYEDIT_INFO info;
    info.item = item;
    info.subItem = subItem;
    info.text = GetItemText(item, subItem);
    info.time.SetStatus(COleDateTime::null);
    SendToParent(WM_LCE_QUERYEDIT, &info);
    // The outputs are copied even when allow is false; callers use them only on true.
    editorType = info.editorType;
    text = info.text;
    time = info.time;
    comboIndex = info.comboIndex;
    return info.allow;
}

CWnd* CListCtrlEdit::BeginCellEdit(int item, int subItem, LPCTSTR text)
{
    int editorType = 0;
    CString editText;
    COleDateTime time;
    int comboIndex = -1;
    if (!QueryCellEdit(item, subItem, editorType, editText, time, comboIndex))
        return nullptr;
    HWND self = GetSafeHwnd();
    // The row is scrolled into view before any geometry is read; without a window or a visible row
    // there is no edit.
    if (!self || !EnsureVisible(item, TRUE))
        return nullptr;
    // Every row loses selection and focus, then only the edited row gets both. This happens before
    // the column checks below, so a column that fails them still leaves the row selected.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A column narrower than 5 pixels gets no editor.
    if (subItem < 0 || subItem >= GetColumnCount() || !IsColumnShown(subItem) || GetColumnWidthEx(subItem) < 5)
        return nullptr;

    // Bring the cell into view sideways.
    int offset = 0;
    // The widths of the shown columns to the left of the cell, added to the label's left edge,
    // give the cell's left edge in client coordinates; outside 0..client.right the list scrolls by
    // that amount. Example: shown widths 100 and 80 before column 2 with label.left at -250 give
    // -70, so Scroll is asked for -70 sideways.
    for (int c = 0; c < subItem; ++c)
        if (IsColumnShown(c))
            offset += GetColumnWidthEx(c);
    CRect label;
    GetItemRect(item, &label, LVIR_LABEL);
    CRect client;
    GetClientRect(&client);
    if (offset + label.left < 0 || offset + label.left > client.right)
        Scroll(CSize(offset + label.left, 0));

    CRect rc;
    if (!CListBase::GetSubItemRect(item, subItem, LVIR_LABEL, rc))
        return nullptr;
    CWnd* pEditor = CreateEditor(editorType, item, subItem, rc, editText, time, comboIndex);
    // CreateEditor can call the parent, so the editor and this list are both checked before any
    // state is written.
    if (!pEditor || !CWnd::FromHandle(self))
        return nullptr;
    // The state is recorded only once the editor exists. startText comes from the caller's text
    // (empty when null), not from the parent's answer, and currentText is filled later by editor
    // changes.
    m_bEditing = true;
    m_state.item = item;
    m_state.subItem = subItem;
    m_state.editorType = editorType;
    m_state.startText = text ? text : u"";
    m_state.currentText.Empty();
    m_state.editor = pEditor;
    return pEditor;
}

CWnd* CListCtrlEdit::CreateEditor(int editorType, int item, int subItem, const CRect& rc, const CString& text,
    const COleDateTime& time, int comboIndex)
{
    HWND self = GetSafeHwnd();
    switch (editorType) {
    case LCE_EDITOR_EDIT: {
        LVCOLUMN column;
        column.mask = LVCF_FMT;
        DWORD dwAlign = 0;
        if (GetColumn(subItem, &column)) {
            // The edit's alignment follows the column's format: right- or center-justified columns
            // give ES_RIGHT or ES_CENTER, and any other format gives left.
            const int fmt = column.fmt & LVCFMT_JUSTIFYMASK;
            dwAlign = fmt == LVCFMT_RIGHT ? ES_RIGHT : fmt == LVCFMT_CENTER ? ES_CENTER : 0;
        }
        auto* pEdit = new CInPlaceEdit(item, subItem, text);
        pEdit->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | dwAlign, rc, this, IDC_LCE_EDIT)) {
            // A window that never existed is not deleted by its own end.
            delete pEdit;
            return nullptr;
        }
        return pEdit;
    }
    case LCE_EDITOR_DROPLIST:
    case LCE_EDITOR_DROPDOWN: {
        // The drop-list and drop-down types share CInPlaceCombobox and differ only in the style
        // value.
        auto* pCombo = new CInPlaceCombobox(item, subItem);
        const DWORD dwStyle = editorType == LCE_EDITOR_DROPLIST ? 0x50000043 : 0x50000042;
        if (!pCombo->Create(dwStyle, rc, this, IDC_LCE_COMBO)) {
            delete pCombo;
            return nullptr;
        }
        // The parent fills the box through WM_LCE_FILLCOMBO. Afterwards both the list and the box
        // must still exist, otherwise no editor is returned.
        FillCombo(item, subItem, pCombo);
        if (!CWnd::FromHandle(self) || !pCombo->GetSafeHwnd())
            return nullptr;
        pCombo->SetValue(text);
        return pCombo;
    }
    case LCE_EDITOR_COMBO:
    case LCE_EDITOR_FINDCOMBO: {
        CComboBox* pCombo = nullptr;
        CCatiListFindCombo* pFind = nullptr;
        // The find type builds a CCatiListFindCombo and the plain combo a CGridComboEditor; pFind
        // stays null for the latter and chooses the branches below.
        if (editorType == LCE_EDITOR_FINDCOMBO)
            pCombo = pFind = new CCatiListFindCombo;
        else
            pCombo = new CGridComboEditor(item, subItem);
        if (!pCombo->Create(0x40A00003, rc, this, IDC_LCE_COMBO)) {
            delete pCombo;
            return nullptr;
        }
        pCombo->SetFont(GetFont(), FALSE);
        // The find box gets its parent and cell before the parent fills it.
        if (pFind)
            pFind->SetCell(GetParent(), item, subItem);
        FillCombo(item, subItem, pCombo);
        if (!CWnd::FromHandle(self) || !pCombo->GetSafeHwnd())
            return nullptr;
        // The find box takes the text. Otherwise a comboIndex of 0 or more from the parent wins;
        // failing that, the item matching the text exactly is chosen. With no match,
        // FindStringExact yields CB_ERR (-1), which clears the selection.
        if (pFind)
            pFind->SetText(text);
        else if (comboIndex >= 0)
            pCombo->SetCurSel(comboIndex);
        else
            pCombo->SetCurSel(pCombo->FindStringExact(-1, text));
        // The drop-down list opens by itself below the field: the box keeps the cell's height.
        pCombo->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        pCombo->ShowDropDown(TRUE);
        pCombo->SetFocus();
        return pCombo;
    }
    case LCE_EDITOR_DATE:
    case LCE_EDITOR_TIME:
    case LCE_EDITOR_DATETIME: {
        // kFormats is indexed by editorType - LCE_EDITOR_DATE: date 0, time 1, date-time 2. The
        // case labels keep the index inside the array.
        static const char16_t* const kFormats[] = { u"d/MM/yyyy", u"H:mm", u"d/MM/yyyy H:mm" };
        auto* pPicker = new CGridDateTimeEditor(item, subItem);
        CRect rcPicker = rc;
        rcPicker.bottom += 1;
        if (!pPicker->Create(0x50000001, rcPicker, this, IDC_LCE_DATETIME)) {
            delete pPicker;
            return nullptr;
        }
        // The picker shows the time from the parent's answer, which stays null when the parent set
        // none.
        pPicker->SetTime(time);
        pPicker->SetFormat(kFormats[editorType - LCE_EDITOR_DATE]);
        pPicker->SetFont(GetFont(), FALSE);
        pPicker->SetFocus();
        return pPicker;
    }
    default:
        // No such editor: the edit is refused.
        return nullptr;
    }
}

void CListCtrlEdit::FillCombo(int item, int subItem, CComboBox* pCombo)
{
    LCE_FILLCOMBO_INFO info;
    info.item = item;
    info.subItem = subItem;
    info.combo = pCombo;
    // The box to fill travels in the record together with its cell, so one parent handler can
    // serve every combo column.
    SendToParent(WM_LCE_FILLCOMBO, &info);
}

bool CListCtrlEdit::EndOpenEdit()
{
    HWND self = GetSafeHwnd();
    // The focus moving to the list (its window made the active one) ends the editor.
    if (m_bEditing)
        FocusList();
    // A disabled list takes no focus, and an editor without it loses none: it is told directly.
    if (CWnd::FromHandle(self) && m_bEditing)
        EndEditorDirectly();
    // Also true when the list was destroyed while the edit ended. It is false while an edit is
    // still open or a refused value's restart is pending, which tells the caller the cell will
    // reopen.
    return !CWnd::FromHandle(self) || (!m_bEditing && !m_bRestartPending);
}

void CListCtrlEdit::CancelOpenEdit()
{
    if (!m_bEditing)
        return;
    // Escape is fed, as if typed, to the first editor found through its PreTranslateMessage; the
    // loop stops after that one.
    for (UINT id : { IDC_LCE_EDIT, IDC_LCE_COMBO, IDC_LCE_DATETIME }) {
        if (CWnd* pEditor = GetDlgItem(static_cast<int>(id))) {
            MSG msg {};
            msg.hwnd = pEditor->GetSafeHwnd();
            msg.message = WM_KEYDOWN;
            msg.wParam = VK_ESCAPE;
            pEditor->PreTranslateMessage(&msg);
            break;
        }
    }
    // An editor that ignored the key still ends on the focus change; its result is dropped.
    HWND self = GetSafeHwnd();
    if (m_bEditing)
        FocusList();
    if (CWnd::FromHandle(self) && m_bEditing)
        EndEditorDirectly();
}

void CListCtrlEdit::EndEditorDirectly()
{
    HWND self = GetSafeHwnd();
    for (UINT id : { IDC_LCE_EDIT, IDC_LCE_COMBO, IDC_LCE_DATETIME }) {
        if (CWnd* pEditor = GetDlgItem(static_cast<int>(id))) {
            // WM_KILLFOCUS names the list as the window gaining focus, as a real focus change
            // would.
            pEditor->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(self), 0);
            break;
        }
    }
    // No editor left to end it (or one that would not): the edit is over all the same.
    if (CWnd::FromHandle(self) && m_bEditing) {
        m_bEditing = false;
        m_state.editorType = -1;
        m_state.editor = nullptr;
    }
}

CWnd* CListCtrlEdit::BeginCellEditAt(POINT point, LPCTSTR text)
{
    int column = -1;
    const int item = HitTestEx(point, &column);
    // HitTestEx gives the row and column; a negative value for either means no cell is under the
    // point.
    if (item < 0 || column < 0)
        return nullptr;
    return BeginCellEdit(item, column, text);
}

BOOL CListCtrlEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && lParam) {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        // Only end-of-edit notifications from the three editor ids are handled here; all others go
        // to CListCtrlEx.
        if (pHdr->code == LVN_ENDLABELEDITW && IsEditorId(pHdr->idFrom)) {
            LRESULT result = 0;
            EndCellEdit(pHdr, &result);
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    return CListCtrlEx::OnChildNotify(message, wParam, lParam, pResult);
}

void CListCtrlEdit::EndCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const LVITEM& lvItem = pInfo->item;
    // A null pszText makes newText the old text, and the SetItemText below is skipped.
    const bool bHaveText = lvItem.pszText != nullptr;
    const CString text = bHaveText ? CString(lvItem.pszText) : CString();
    // The editor type is read before the state is reset further down.
    const int editorType = m_state.editorType;

    LCE_ENDEDIT_INFO info;
    info.item = lvItem.iItem;
    info.subItem = lvItem.iSubItem;
    info.oldText = GetItemText(lvItem.iItem, lvItem.iSubItem);
    info.newText = bHaveText ? text : info.oldText;
    // lParam is read by editor type: a combo index for the plain combo, and for the date types a
    // pointer to a COleDateTime when non-zero; otherwise info.time keeps its default.
    if (editorType == LCE_EDITOR_COMBO)
        info.comboIndex = static_cast<int>(lvItem.lParam);
    else if (editorType >= LCE_EDITOR_DATE && editorType <= LCE_EDITOR_DATETIME && lvItem.lParam)
        info.time = *reinterpret_cast<const COleDateTime*>(lvItem.lParam);
    info.editor = GetDlgItem(static_cast<int>(pNMHDR->idFrom));

    HWND self = GetSafeHwnd();
    SendToParent(WM_LCE_ENDEDIT, &info);
    *pResult = 0;
    // The parent's handler may have destroyed the list; if so, nothing more of this object is
    // touched.
    if (!CWnd::FromHandle(self))
        return;
    // The edit counts as closed before any restart is arranged.
    m_bEditing = false;
    m_state.editorType = -1;
    m_state.editor = nullptr;
    // A refusal sets m_bRestartPending and posts a call that sends WM_LCE_RESTARTEDIT to this list
    // with the refused text. Until that call runs, QueryCellEdit refuses every edit. The record
    // and its text live in the lambda's frame for the SendMessage call.
    if (!info.accept) {
        m_bRestartPending = true;
        const int item = info.item;
        const int subItem = info.subItem;
        PostCall([this, item, subItem, text] {
            CString refused = text;
            LCE_RESTARTEDIT_INFO restart { item, subItem, &refused };
            SendMessage(WM_LCE_RESTARTEDIT, reinterpret_cast<WPARAM>(&restart), 0);
        });
    } else if (info.setText && bHaveText) {
        SetItemText(info.item, info.subItem, text);
    }
}

LRESULT CListCtrlEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The restart message is taken here before it can reach CListCtrlEx.
    if (message == WM_LCE_RESTARTEDIT)
        return OnRestartEdit(wParam, lParam);
    return CListCtrlEx::WindowProc(message, wParam, lParam);
}

LRESULT CListCtrlEdit::OnRestartEdit(WPARAM wParam, LPARAM)
{
    // The flag is cleared first, so the restarted edit's QueryCellEdit is not refused; it is
    // cleared even when the record is missing.
    m_bRestartPending = false;
    auto* pRestart = reinterpret_cast<LCE_RESTARTEDIT_INFO*>(wParam);
    if (!pRestart || !GetSafeHwnd())
        return 0;
    const CString text = pRestart->text ? *pRestart->text : CString();
    // The refused text becomes startText; the editor's content again comes from the parent's
    // answer.
    BeginCellEdit(static_cast<int>(pRestart->item), static_cast<int>(pRestart->subItem), text);
    return 0;
}

BOOL CListCtrlEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    HWND self = GetSafeHwnd();
    // The base class handles the command first; the list is checked again afterwards.
    BOOL bHandled = CListCtrlEx::OnCommand(wParam, lParam);
    // Without a control handle in lParam, the command did not come from an editor.
    if (!CWnd::FromHandle(self) || !lParam)
        return bHandled;
    // Text changes are taken from the edit and combo ids only; the date picker reports none.
    if (nCode == kEditorChange && (nID == IDC_LCE_EDIT || nID == IDC_LCE_COMBO)) {
        OnEditorChange();
        return TRUE;
    }
    // A combo box of ours ends itself.
    const bool bOwnCombo = dynamic_cast<CInPlaceCombobox*>(m_state.editor) != nullptr;
    if (nID == IDC_LCE_COMBO && nCode == kSelEndOk && !bOwnCombo) {
        OnComboSelEndOk();
        return TRUE;
    }
    if (nID == IDC_LCE_COMBO && nCode == kSelEndCancel && !bOwnCombo) {
        OnComboSelEndCancel();
        return TRUE;
    }
    return bHandled;
}

void CListCtrlEdit::OnEditorChange()
{
    if (!m_bEditing || !m_state.editor)
        return;
    // The editor's current text is copied into m_state, and the whole state record is what the
    // parent receives.
    m_state.currentText = m_state.editor->GetWindowText();
    SendToParent(WM_LCE_EDITCHANGE, &m_state);
}

void CListCtrlEdit::OnComboSelEndOk()
{
    // Moving the focus to the list ends the edit with the chosen item.
    FocusList();
}

void CListCtrlEdit::OnComboSelEndCancel()
{
    // On cancel, the box is reset to the entry matching the cell's current text before the focus
    // moves to the list and ends the edit.
    if (auto* pCombo = dynamic_cast<CComboBox*>(m_state.editor); pCombo && m_bEditing)
        pCombo->SelectString(-1, GetItemText(m_state.item, m_state.subItem));
    FocusList();
}

void CListCtrlEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    // With trigger 0, a click that begins an edit is consumed and the base class never sees it.
    if (m_nTrigger == 0 && BeginCellEditAt(point, nullptr))
        return;
    // Otherwise an open edit is ended by focusing the list, and then the base class handles the
    // click.
    if (m_bEditing)
        FocusList();
    CListCtrlEx::OnLButtonDown(nFlags, point);
}

void CListCtrlEdit::OnLButtonDblClk(UINT, CPoint point)
{
    // Only trigger 1 edits on a double click; the base handler is not called either way.
    if (m_nTrigger == 1)
        BeginCellEditAt(point, nullptr);
}

void CListCtrlEdit::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // With the focus in any other window, an open editor included, the list takes the focus first,
    // which ends an open edit before the cells move.
    if (CWnd::GetFocus() != this)
        FocusList();
    CListCtrlEx::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CListCtrlEdit::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Same as for horizontal scrolling: the edit ends before the rows move.
    if (CWnd::GetFocus() != this)
        FocusList();
    CListCtrlEx::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CListCtrlEdit::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (CWnd::GetFocus() != this)
        FocusList();
    return CListCtrlEx::OnMouseWheel(nFlags, zDelta, pt);
}

void CListCtrlEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // F2 and Delete stop here; every other key goes to the base class.
    if (nChar == VK_F2) {
        EditFocusedRow();
        return;
    }
    if (nChar != VK_DELETE) {
        CListCtrlEx::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    std::vector<int> selected;
    // The selected rows are collected first, in ascending order, because GetNextItem walks
    // forward.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    HWND self = GetSafeHwnd();
    int deleted = 0;
    for (int row : selected) {
        LCE_QUERYDELETE_INFO info;
        // Each deletion moves later rows up by one, so the index asked is the row minus the
        // deletions so far. Example: selected rows 2, 5 and 7, all allowed, are asked as 2, 4 and
        // 5.
        info.item = row - deleted;
        SendToParent(WM_LCE_QUERYDELETE, &info);
        // The parent may destroy the list while it answers.
        if (!CWnd::FromHandle(self))
            return;
        // A row counts as deleted only when the parent allowed it and DeleteItem succeeded.
        if (info.allow && DeleteItem(info.item))
            ++deleted;
    }
}

void CListCtrlEdit::EditFocusedRow()
{
    const int item = GetNextItem(-1, LVNI_FOCUSED);
    // Nothing happens without a focused row or while an edit is open.
    if (item < 0 || m_bEditing)
        return;
    // The first column the parent lets edit, asked as Tab asks.
    for (int column = 0; column < GetColumnCount(); ++column) {
        int editorType = 0;
        CString text;
        COleDateTime time;
        int comboIndex = -1;
        // Hidden columns are skipped. The first column QueryCellEdit accepts is opened, and
        // BeginCellEdit asks the parent again for that cell.
        if (IsColumnShown(column) && QueryCellEdit(item, column, editorType, text, time, comboIndex)) {
            BeginCellEdit(item, column, nullptr);
            return;
        }
    }
}

BOOL CListCtrlEdit::PreTranslateMessage(MSG* pMsg)
{
    // Only key-downs of Tab, Up and Down while an edit is open are taken; everything else goes to
    // the base class.
    if (pMsg->message != WM_KEYDOWN || !m_bEditing
        || (pMsg->wParam != VK_TAB && pMsg->wParam != VK_UP && pMsg->wParam != VK_DOWN))
        return CListCtrlEx::PreTranslateMessage(pMsg);
    const UINT nKey = static_cast<UINT>(pMsg->wParam);
    auto* pCombo = dynamic_cast<CComboBox*>(m_state.editor);
    // Combo boxes other than CInPlaceCombobox are the ones that keep Up and Down for themselves.
    if (pCombo && !dynamic_cast<CInPlaceCombobox*>(pCombo)) {
        // Up and Down belong to the box; Tab leaves its cell unchanged.
        if (nKey != VK_TAB)
            return CListCtrlEx::PreTranslateMessage(pMsg);
        // Before Tab moves on, the box is reset to the entry matching the cell's text.
        pCombo->SelectString(-1, GetItemText(m_state.item, m_state.subItem));
    }
    // Shift counts as held when GetKeyState returns a negative value, and it matters only for Tab.
    // Returning TRUE consumes the key, so the editor never sees it.
    MoveToNextCell(nKey, nKey == VK_TAB && GetKeyState(VK_SHIFT) < 0);
    return TRUE;
}

void CListCtrlEdit::MoveToNextCell(UINT nKey, bool bBackward)
{
    // The start cell is read before FocusList ends the edit.
    int row = m_state.item;
    int column = m_state.subItem;
    HWND self = GetSafeHwnd();
    // Closing the editor ends the edit; a refused value reopens its own cell instead.
    FocusList();
    // The search stops when the list is gone, the edit stayed open, or a refused value's restart
    // is pending.
    if (!CWnd::FromHandle(self) || m_bEditing || m_bRestartPending)
        return;
    const int columns = GetColumnCount();
    if (columns < 1)
        return;
    // Tab moves right and wraps to the next row's first column; Shift+Tab moves left and wraps to
    // the previous row's last column; Up and Down keep the column. Example with 3 columns: Tab
    // from row 1, column 2 tries row 2, column 0, and Shift+Tab from row 1, column 0 tries row 0,
    // column 2.
    for (;;) {
        if (nKey == VK_UP) {
            --row;
        } else if (nKey == VK_DOWN) {
            ++row;
        } else if (bBackward) {
            if (--column < 0) {
                column = columns - 1;
                --row;
            }
        } else if (++column >= columns) {
            column = 0;
            ++row;
        }
        // Passing the first or last row ends the search without an edit.
        if (row < 0 || row >= GetItemCount())
            return;
        if (!IsColumnShown(column))
            continue;
        int editorType = 0;
        CString text;
        COleDateTime time;
        int comboIndex = -1;
        // Cells the parent refuses are skipped; the parent may also destroy the list while it
        // answers.
        if (!QueryCellEdit(row, column, editorType, text, time, comboIndex)) {
            if (!CWnd::FromHandle(self))
                return;
            continue;
        }
        BeginCellEdit(row, column, nullptr);
        return;
    }
}

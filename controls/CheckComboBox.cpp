/*
 * Keeps each entry's tick and caller data in a record this box owns, reached through the entry's
 * item data, and derives the box's text from the ticks. SetCheck, CheckAll and SetText change
 * ticks and mark the joined text stale; RecalcText rebuilds it only when WM_GETTEXT,
 * WM_GETTEXTLENGTH, drawing the field or GetWidgetText asks for it. A click or Space in the open
 * list goes through OnDropListInput to ToggleByUser, which flips one tick, calls OnCheckChanged
 * and sends CBN_SELCHANGE to the parent. Deleting an entry frees its record.
 */
#include "controls/CheckComboBox.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <vector>

CCheckComboBox::CCheckComboBox() = default;

// The entries' records are this object's own, whatever happened to the window.
CCheckComboBox::~CCheckComboBox() = default;

BOOL CCheckComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Whatever style the caller passes, the box is an owner-drawn, variable-height drop-down list
    // that keeps its strings, which DrawItem, SetText and RecalcText rely on when they read
    // GetLBText.
    dwStyle = (dwStyle & ~0x0CU) | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    return CComboBox::Create(dwStyle, rect, pParentWnd, nID);
}

CString CCheckComboBox::GetSeparator()
{
    // No locale list separator here: ";" as the original's fallback, trailing blanks removed,
    // one blank appended.
    CString separator = u";";
    separator.TrimRight();
    // The result is "; "; SetText trims it back to ";", so parsing and joining agree on the same
    // mark.
    return separator + u" ";
}

// The item data is taken as a record only when m_records holds that very pointer, so a value
// stored through the base class's SetItemData is never read as a record; with bCreate such a value
// is replaced by a fresh record.
CCheckComboBox::ItemRecord* CCheckComboBox::Record(int nIndex, bool bCreate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    auto* pRecord = reinterpret_cast<ItemRecord*>(CComboBox::GetItemData(nIndex));
    if (pRecord && m_records.count(pRecord))
        return pRecord;
    if (!bCreate)
        return nullptr;
    auto owned = std::make_unique<ItemRecord>();
    pRecord = owned.get();
    m_records.emplace(pRecord, std::move(owned));
    // From here on the base item data points at the record, and callers see their own value only
    // through this class's GetItemData.
    CComboBox::SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pRecord));
    return pRecord;
}

void CCheckComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    // Erasing a pointer that is no key (an entry that never got a record) does nothing; the joined
    // text is stale because the entry may have been ticked.
    m_records.erase(reinterpret_cast<ItemRecord*>(lpDeleteItemStruct->itemData));
    m_bTextUpdated = false;
    CComboBox::DeleteItem(lpDeleteItemStruct);
}

DWORD_PTR CCheckComboBox::GetItemData(int nIndex)
{
    // An entry without a record reads 0, as does an index outside the list; reading never creates
    // a record.
    ItemRecord* pRecord = Record(nIndex, false);
    return pRecord ? pRecord->dwData : 0;
}

int CCheckComboBox::SetItemData(int nIndex, DWORD_PTR dwData)
{
    // The record is created on first use; CB_ERR comes only for an index outside the list.
    ItemRecord* pRecord = Record(nIndex, true);
    if (!pRecord)
        return CB_ERR;
    pRecord->dwData = dwData;
    return 0;
}

int CCheckComboBox::SetCheck(int nIndex, bool bCheck, bool bNotify)
{
    // Stale before assistive tools hear of the tick: they read the joined text anew.
    m_bTextUpdated = false;
    if (ItemRecord* pRecord = Record(nIndex, true)) {
        pRecord->bChecked = bCheck ? TRUE : FALSE;
        SetAccessibleCheck(nIndex, pRecord->bChecked);
    }
    Invalidate(FALSE);
    if (bNotify)
        OnCheckChanged();
    return 0;
}

int CCheckComboBox::GetCheck(int nIndex)
{
    ItemRecord* pRecord = Record(nIndex, false);
    return pRecord && pRecord->bChecked ? 1 : 0;
}

void CCheckComboBox::CheckAll(bool bCheck)
{
    // Each entry is set without notifying, then OnCheckChanged runs once for the whole batch, even
    // on an empty list.
    for (int i = 0; i < GetCount(); ++i)
        SetCheck(i, bCheck, false);
    OnCheckChanged();
}

void CCheckComboBox::SetText(LPCTSTR lpszText)
{
    // The text is read from the left as names between separators, each name an entry's whole
    // (trimmed) text: where several entries fit, the longest one, so that an entry holding the
    // separator itself is one name and the box's own joined text ticks the same entries again.
    const CString text = lpszText ? lpszText : u"";
    CString separator = GetSeparator();
    separator.Trim();
    std::vector<CString> entries;
    for (int i = 0; i < GetCount(); ++i) {
        CString entry = GetLBText(i);
        entry.Trim();
        entries.push_back(entry);
    }
    auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    const int nLength = text.GetLength();
    // One flag per entry, so two entries with the same trimmed text are both ticked by one name.
    std::vector<bool> named(entries.size(), false);
    int at = 0;
    while (at < nLength) {
        while (at < nLength && isBlank(text[at]))
            ++at;
        // The end of a name: blanks, then a separator or the end of the text.
        auto endsName = [&](int end) {
            while (end < nLength && isBlank(text[end]))
                ++end;
            return end == nLength || text.Mid(end, separator.GetLength()) == separator;
        };
        // Example with entries "A", "A; B" and "B" and the text "A; B; C": at 0 both "A" and "A;
        // B" fit and end at a separator, so the longer one wins and only "A; B" is ticked; the
        // search then resumes at 5, "C" names nothing, no separator follows, and the loop stops.
        // An empty entry never matches, since its length is not above 0.
        int nBest = 0;
        for (const CString& entry : entries)
            if (entry.GetLength() > nBest && text.Mid(at, entry.GetLength()) == entry
                && endsName(at + entry.GetLength()))
                nBest = entry.GetLength();
        if (nBest > 0) {
            const CString name = text.Mid(at, nBest);
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i] == name)
                    named[i] = true;
            at += nBest;
        }
        // On to the next separator (past a name, or past a part that names no entry).
        const int next = text.Find(separator, at);
        if (next < 0)
            break;
        at = next + separator.GetLength();
    }
    // Every entry not named is cleared, so a null or empty text clears all ticks.
    for (int i = 0; i < GetCount(); ++i)
        SetCheck(i, named[static_cast<size_t>(i)], false);
    OnCheckChanged();
}

void CCheckComboBox::RecalcText()
{
    // The flag spares repeated text requests a rebuild until a tick or a deletion clears it.
    if (m_bTextUpdated)
        return;
    const CString separator = GetSeparator();
    CString result;
    // Ticked entries in list order, each trimmed: " x " and "y" ticked give "x; y"; nothing ticked
    // gives an empty text.
    for (int i = 0; i < GetCount(); ++i) {
        if (GetCheck(i) <= 0)
            continue;
        CString entry = GetLBText(i);
        entry.Trim();
        if (!result.IsEmpty())
            result += separator;
        result += entry;
    }
    m_strText = result;
    m_bTextUpdated = true;
}

void CCheckComboBox::OnCheckChanged() { }

CString CCheckComboBox::GetWidgetText() const
{
    // The const accessor refreshes the lazily filled cache through a cast.
    auto* self = const_cast<CCheckComboBox*>(this);
    self->RecalcText();
    return m_strText;
}

LRESULT CCheckComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Text requests are answered from the joined ticks, never from the base window text.
    if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
        RecalcText();
        const int length = m_strText.GetLength();
        if (message == WM_GETTEXTLENGTH)
            return length;
        auto* pBuffer = reinterpret_cast<char16_t*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!pBuffer || size < 1)
            return 0;
        // What fits, terminated; the answer is the whole length all the same.
        const int copied = std::min(length, size - 1);
        std::copy(m_strText.GetString(), m_strText.GetString() + copied, pBuffer);
        pBuffer[copied] = 0;
        return length;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

void CCheckComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CDC* pDC = GetDC();
    CFont* pOld = pDC->SelectObject(GetFont());
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
    // Font height plus 2 plus external leading; the first measurement also gives the selection
    // field (index -1) the same height, once per box.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(tm.tmHeight + 2 + tm.tmExternalLeading);
    if (!m_bItemHeightSet) {
        m_bItemHeightSet = true;
        SetItemHeight(-1, lpMeasureItemStruct->itemHeight);
    }
}

void CCheckComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcBitmap = lpDrawItemStruct->rcItem;
    CRect rcText = lpDrawItemStruct->rcItem;
    CString text;
    // An itemID below 0 is the selection field: it shows the joined text and no check box.
    const bool bField = static_cast<int>(lpDrawItemStruct->itemID) < 0;
    if (bField) {
        RecalcText();
        text = m_strText;
    } else {
        text = GetLBText(static_cast<int>(lpDrawItemStruct->itemID));
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        rcBitmap.left = 0;
        // The check box sits at the left edge, as wide as the text height plus leading plus 6, and
        // the text starts right of it.
        rcBitmap.right = rcBitmap.left + tm.tmHeight + tm.tmExternalLeading + 6;
        rcBitmap.top += 1;
        rcBitmap.bottom -= 1;
        rcText.left = rcBitmap.right;
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        UINT nState = DFCS_BUTTONCHECK;
        if (GetCheck(static_cast<int>(lpDrawItemStruct->itemID)) > 0)
            nState |= DFCS_CHECKED;
        pDC->DrawFrameControl(&rcBitmap, DFC_BUTTON, nState);
    }
    if (lpDrawItemStruct->itemState & ODS_SELECTED) {
        pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (IsWindowEnabled()) {
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    } else {
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    // The empty opaque output fills the text rectangle with the background first, so a shorter
    // text is drawn on a cleared area; the leading blank keeps the text off the box or edge.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rcText, CString());
    pDC->DrawText(u" " + text, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // The focus rectangle is drawn only when the entry is both focused and selected.
    if ((lpDrawItemStruct->itemState & (ODS_FOCUS | ODS_SELECTED)) == (ODS_FOCUS | ODS_SELECTED))
        pDC->DrawFocusRect(&rcText);
}

void CCheckComboBox::ToggleByUser(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    RedrawDropList();
    // A tick read as 0 becomes ticked and any other becomes cleared, with OnCheckChanged; the
    // parent then hears CBN_SELCHANGE with this box's id and handle.
    SetCheck(nIndex, GetCheck(nIndex) == 0, true);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(
            WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

BOOL CCheckComboBox::OnDropListInput(UINT message, WPARAM wParam, int nItem)
{
    // TRUE keeps the message from the list itself; a mouse message with wParam 0, and any key but
    // Space, are left to the list.
    switch (message) {
    case WM_CHAR:
        if (wParam != u' ')
            return FALSE;
        ToggleByUser(nItem);
        return TRUE;
    case WM_LBUTTONDOWN:
        if (!wParam)
            return FALSE;
        ToggleByUser(nItem);
        return TRUE;
    case WM_LBUTTONUP:
        // The list stays open after a click.
        return wParam ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

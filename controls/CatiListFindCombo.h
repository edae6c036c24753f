// CCatiListFindCombo: the check combo box the editable grid opens as editor type 4. Entry 0 is
// the All entry, which stands for all the others: ticking it ticks every entry, and it is ticked
// exactly while every other entry is. Its value is the joined text, or the all-entries value
// (a form feed followed by "<all>") while All is ticked. Losing the focus ends the edit with the
// value (never "no change") to the grid's parent, and the box then closes and deletes itself.
#pragma once

#include "controls/CheckComboBox.h"

class CCatiListFindCombo : public CCheckComboBox {
public:
    CCatiListFindCombo();

    // The base box, then the All entry; takes the focus.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // The grid's parent (kept, not used here) and the cell being edited.
    void SetCell(CWnd* pOwner, int nItem, int nSubItem);

    int SetCheck(int nIndex, bool bCheck, bool bNotify) override;
    // The all-entries value ticks everything; an empty text changes nothing.
    void SetText(LPCTSTR lpszText) override;
    void RecalcText() override;
    // Tells the parent (WM_COMMAND, code 0x0300, posted) so the grid passes the change on.
    void OnCheckChanged() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The All entry's text, "(All)".
    static CString GetAllText();
    // The value that stands for all entries.
    static CString GetAllValue();

    CWnd* m_pOwner = nullptr;
    int m_nItem = 0;
    int m_nSubItem = 0;
    CString m_strValue;

protected:
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    bool m_bEnded = false;
};

constexpr UINT IDS_ALL = 62440;

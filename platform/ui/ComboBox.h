// CComboBox: a combo box. CBS_DROPDOWNLIST: a list to choose from; CBS_DROPDOWN (and CBS_SIMPLE):
// an edit field with the list, whose window text is what the field holds. CBS_SORT keeps the
// entries in alphabetical order, case ignored (an entry goes behind those equal to it). A combo
// box made from a dialog template starts with the template's entries, also when a dialog's own
// control object takes it over (DDX_Control); the template's height is that of the open list,
// the box itself is one line high.
// The parent hears (WM_COMMAND with the id and the code) when the user picks an entry, by mouse
// or keys: CBN_SELCHANGE, then CBN_SELENDOK; when the user changes the field's text:
// CBN_EDITCHANGE; focus: CBN_SETFOCUS, CBN_KILLFOCUS. Calls (SetCurSel, AddString ...) send
// nothing.
#pragma once

#include "platform/ui/Wnd.h"

constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// What the index calls answer when there is no such entry.
constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Adds an entry: at its sorted place with CBS_SORT, else at the end. Its index.
    int AddString(LPCTSTR lpszString);
    // Inserts an entry at nIndex (-1: the end), sorted or not. Its index, or CB_ERR.
    int InsertString(int nIndex, LPCTSTR lpszString);
    // Removes entry nIndex; the number of entries left, or CB_ERR.
    int DeleteString(UINT nIndex);
    // Removes every entry and empties the edit field.
    void ResetContent();
    int GetCount() const;

    // The selected entry, or CB_ERR.
    int GetCurSel() const;
    // Selects entry nSelect (-1: none; an editable box then shows an empty field); the index, or
    // CB_ERR when there is no such entry (the selection is then removed).
    int SetCurSel(int nSelect);
    // The first entry after nIndexStart (-1: from the start) whose text equals lpszFind, case
    // ignored, or CB_ERR.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // The text of entry nIndex into rString; its length, or CB_ERR.
    int GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;

    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);

    // Opens (TRUE) or closes the list.
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;

private:
    bool IsEditable() const;
};

// CComboBox: a combo box. CBS_DROPDOWNLIST: a selection field and a drop-down list;
// CBS_DROPDOWN (and CBS_SIMPLE): an edit field with a drop-down list. Entries are texts with an
// item data each (CB_SETITEMDATA); CBS_SORT keeps them sorted (case ignored).
// Owner drawing (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE): each entry of the list and, for a
// drop-down list, the selection field (itemID -1) go to the parent as WM_DRAWITEM (ODT_COMBOBOX,
// ODA_DRAWENTIRE, ODS_SELECTED for the entry under the cursor, ODS_FOCUS, ODS_DISABLED; rcItem in
// the device context's coordinates), which the parent reflects to DrawItem; the height of an
// entry is asked with WM_MEASUREITEM (reflected to MeasureItem) the first time it is needed.
// Notifications to the parent (WM_COMMAND with the id, the code and the box's handle):
// CBN_SELCHANGE when the user moves the selection (not for CB_SETCURSEL), CBN_SELENDOK when an
// entry is chosen, CBN_SELENDCANCEL when the list closes without a choice, CBN_DROPDOWN /
// CBN_CLOSEUP when the list opens and closes, CBN_EDITUPDATE then CBN_EDITCHANGE when the user
// changes the edit field's text, CBN_SETFOCUS / CBN_KILLFOCUS. A popup list that opens or
// closes moves no focus. The drop-down list's clicks and typed characters are first offered to
// OnDropListInput, which may keep them (the list then stays open).
#pragma once

#include "platform/ui/Wnd.h"

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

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

constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
public:
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    // The index of the new entry (at the end, or where it sorts); CB_ERR when not created.
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    // The number of entries left; CB_ERR for an index outside the entries.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCurSel() const;
    // -1 clears the selection; CB_ERR for an index outside the entries.
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, CString& rString) const;
    CString GetLBText(int nIndex) const;
    int GetLBTextLen(int nIndex) const;
    // The first entry after nIndexStart (-1: from the start, wrapping) whose whole text equals
    // lpszFind (case ignored); CB_ERR when none.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects the first entry after nStartAfter whose text starts with lpszString (case
    // ignored); its index, or CB_ERR (the selection unchanged).
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    // The edit field's selection (editable boxes); FALSE for a drop-down list.
    BOOL SetEditSel(int nStartChar, int nEndChar);
    // The height of the entries (nIndex >= 0) or of the selection field (-1).
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    // The drop-down list's rectangle on the screen (empty while closed), and the entry at a
    // point of the screen (-1: none).
    void GetDroppedControlRect(LPRECT lprect) const;
    int DropListItemFromPoint(POINT ptScreen) const;
    // Repaints the open list (and the selection field).
    void RedrawDropList();
    // Whether an entry shows a tick to assistive tools (owner-drawn check boxes).
    void SetAccessibleCheck(int nIndex, BOOL bChecked);

    // Owner drawing, reflected from the parent. The base draws nothing and keeps the height.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // An entry is about to go (DeleteString, ResetContent, the window's end): its item data is the
    // box's to free. The base does nothing.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Input of the open drop-down list: WM_LBUTTONDOWN / WM_LBUTTONUP (wParam: 1 when the point
    // lies in the list) or WM_CHAR (wParam: the character), with the entry concerned (under the
    // point, or the current one; -1 for none). TRUE keeps the input from the list. The base
    // returns FALSE.
    virtual BOOL OnDropListInput(UINT message, WPARAM wParam, int nItem);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;

    void OnDestroy() override;

private:
    friend class CComboWidget;
    friend class CComboDelegate;
    // WM_DRAWITEM / WM_MEASUREITEM through the parent, which reflects them here.
    void SendDraw(DRAWITEMSTRUCT& dis);
    void SendMeasure(MEASUREITEMSTRUCT& mis);
    bool m_bProgrammatic = false;
};

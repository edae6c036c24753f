// CComboBox: a combo box: a list of entries (each with a text and an item data value) and either
// a field to type in (CBS_SIMPLE, CBS_DROPDOWN) or none (CBS_DROPDOWNLIST: the window text is the
// selected entry's). CBS_SORT puts an added entry where its text sorts (case ignored); InsertString
// puts it where asked. Every call is a CB_* message handled in DefWindowProc, so a derived class
// sees them first. The parent is told (WM_COMMAND with the box's id): CBN_SELCHANGE and then
// CBN_SELENDOK when the user chose an entry, CBN_EDITUPDATE and CBN_EDITCHANGE when the user
// typed, CBN_DROPDOWN and CBN_CLOSEUP around the drop-down list, CBN_SETFOCUS and CBN_KILLFOCUS.
// Calls that change the selection or the text tell nothing. CB_GETLBTEXT takes a CString* in
// lParam (the layer's form of the caller's buffer). CBN_SELENDCANCEL follows CBN_CLOSEUP when
// the list closed without a choice. A popup list that opens or closes moves no focus.
// Owner drawing (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE): each entry of the list and, for a
// drop-down list, the selection field (itemID -1) go to the parent as WM_DRAWITEM (ODT_COMBOBOX,
// ODA_DRAWENTIRE, ODS_SELECTED for the entry under the cursor, ODS_FOCUS, ODS_DISABLED; rcItem in
// the device context's coordinates), which the parent reflects to DrawItem; an entry's height is
// asked with WM_MEASUREITEM (reflected to MeasureItem) unless SetItemHeight gave one. An entry
// that goes (CB_DELETESTRING, CB_RESETCONTENT, the window's end) is first handed to DeleteItem.
// The open list's clicks and typed characters are first offered to OnDropListInput, which may
// keep them (the list then stays open). Accessibility, as the toolkit's own combo box beside its
// label gives it: the box is named by what its field shows (an owner-drawn drop-down list: its
// window text), by its label only while the field is empty, and has the label that names it in the
// dialog as its "labelled by" relation; its value is the field's text too. Its child list holds the
// entries, with their ticks (SetAccessibleCheck), the current entry selected also while the list
// is closed.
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

constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

constexpr int CB_ERR = -1;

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

class CComboBox : public CWnd {
public:
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    // The selected entry, CB_ERR when none.
    int GetCurSel() const;
    // nSelect -1 clears the selection; CB_ERR for an index out of range (the selection is then
    // cleared too).
    int SetCurSel(int nSelect);
    // The entry's index, or CB_ERR.
    int AddString(LPCTSTR lpszString);
    // nIndex -1: at the end.
    int InsertString(int nIndex, LPCTSTR lpszString);
    // The count left, or CB_ERR.
    int DeleteString(UINT nIndex);
    void ResetContent();
    // The entry's text; CB_ERR (and an empty text) for an index out of range.
    int GetLBText(int nIndex, CString& rString) const;
    CString GetLBText(int nIndex) const;
    int GetLBTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // After nStartAfter (-1: from the start), wrapping round: the first entry whose text begins
    // with (FindString) or equals (FindStringExact) lpszString, case ignored; CB_ERR when none.
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects what FindString finds; its index, or CB_ERR (the selection stays).
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    // Selects characters nStartChar to nEndChar (-1: the end) of the field; FALSE for a drop-down
    // list.
    BOOL SetEditSel(int nStartChar, int nEndChar);
    // The height of the entries (nIndex >= 0) or of the selection field (-1).
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    // Repaints the open list and the selection field.
    void RedrawDropList();
    // Whether an entry shows a tick to assistive tools (owner-drawn check boxes); an owner-drawn box
    // then tells them its window text when that changed, so call it once that text is up to date.
    void SetAccessibleCheck(int nIndex, BOOL bChecked);

    // Owner drawing, reflected from the parent. The base draws nothing and keeps the height.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // An entry is about to go: its item data is the box's to free. The base does nothing.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Input of the open drop-down list: WM_LBUTTONDOWN / WM_LBUTTONUP (wParam: 1 when the point
    // lies in the list) or WM_CHAR (wParam: the character), with the entry concerned (under the
    // point, or the current one; -1 for none). TRUE keeps the input from the list. The base
    // returns FALSE.
    virtual BOOL OnDropListInput(UINT message, WPARAM wParam, int nItem);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
    void OnDestroy() override;

private:
    friend class CComboBoxWidget;
    friend class CComboDelegate;
    // WM_DRAWITEM / WM_MEASUREITEM through the parent, which reflects them here.
    void SendDraw(DRAWITEMSTRUCT& dis);
    void SendMeasure(MEASUREITEMSTRUCT& mis);
    void ForgetEntry(int nIndex);
    void Notify(WORD nCode);
    int Insert(int nIndex, const CString& text, bool bSorted);
    int Find(int nStartAfter, const CString& text, bool bExact) const;
    // Set while the box itself changes what it shows: no notification then.
    bool m_bQuiet = false;
};

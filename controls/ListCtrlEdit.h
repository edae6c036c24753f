// CListCtrlEdit: a report list for dialogs whose cells are edited in place. It knows nothing of
// the data: it asks its parent before each edit which editor to open (WM_LCE_QUERYEDIT), tells it
// of text changes (WM_LCE_EDITCHANGE) and of the end of an edit (WM_LCE_ENDEDIT), and asks before
// it deletes a row (WM_LCE_QUERYDELETE). Each message carries the address of its record in
// wParam and the list's control id in lParam; the parent reads and writes the record during the
// call only. A refused value reopens the cell through a restart posted to the list itself.
// Keys: F2 opens the focused row's first cell the parent lets edit; while an edit is open Tab,
// Shift+Tab, Up and Down move it to the next such cell; Delete asks for each selected row.
#pragma once

#include "controls/ListCtrlEx.h"
#include "platform/base/OleDateTime.h"

#include <cstdint>

class CComboBox;

constexpr UINT WM_LCE_QUERYEDIT = WM_USER + 500;
constexpr UINT WM_LCE_EDITCHANGE = WM_USER + 501;
constexpr UINT WM_LCE_ENDEDIT = WM_USER + 502;
constexpr UINT WM_LCE_QUERYDELETE = WM_USER + 503;
constexpr UINT WM_LCE_FILLCOMBO = WM_USER + 504;
constexpr UINT WM_LCE_RESTARTEDIT = WM_USER + 1;

enum LCE_EDITOR_TYPE {
    LCE_EDITOR_EDIT = 0,
    LCE_EDITOR_COMBO = 1,
    LCE_EDITOR_DROPLIST = 2,
    LCE_EDITOR_DROPDOWN = 3,
    LCE_EDITOR_FINDCOMBO = 4,
    LCE_EDITOR_DATE = 5,
    LCE_EDITOR_TIME = 6,
    LCE_EDITOR_DATETIME = 7,
};

// The control ids of the editors: the text editor, the combo boxes, the date-time pickers.
constexpr UINT IDC_LCE_EDIT = 10;
constexpr UINT IDC_LCE_COMBO = 11;
constexpr UINT IDC_LCE_DATETIME = 12;

struct LCE_EDITSTATE {
    int item = 0;
    int subItem = 0;
    int editorType = 0;
    CString startText;
    CString currentText;
    CWnd* editor = nullptr;
};

struct LCE_QUERYEDIT_INFO {
    int item = 0;
    int subItem = 0;
    bool allow = false;
    int editorType = 0;
    CString text;
    COleDateTime time;
    int comboIndex = -1;
};

struct LCE_ENDEDIT_INFO {
    int item = 0;
    int subItem = 0;
    CString oldText;
    CString newText;
    COleDateTime time;
    int comboIndex = 0;
    bool accept = true;
    bool setText = true;
    CWnd* editor = nullptr;
};

struct LCE_QUERYDELETE_INFO {
    int item = 0;
    bool allow = false;
};

struct LCE_FILLCOMBO_INFO {
    int item = 0;
    int subItem = 0;
    CComboBox* combo = nullptr;
};

struct LCE_RESTARTEDIT_INFO {
    int64_t item = 0;
    int64_t subItem = 0;
    CString* text = nullptr;
};

class CListCtrlEdit : public CListCtrlEx {
public:
    // trigger 0: a single click on a cell starts an edit; 1: a double click.
    explicit CListCtrlEdit(int trigger);
    ~CListCtrlEdit() override;

    // Asks the parent whether the cell may be edited and how; false at once while an edit is
    // open or a refused edit waits for its restart.
    bool QueryCellEdit(int item, int subItem, int& editorType, CString& text, COleDateTime& time, int& comboIndex);
    // Opens the editor the parent chose over the cell; the editor, or null when the edit was
    // refused or cannot be opened (nothing is then left of it).
    CWnd* BeginCellEdit(int item, int subItem, LPCTSTR text);
    // BeginCellEdit on the cell under the point (client coordinates); null when none is there.
    CWnd* BeginCellEditAt(POINT point, LPCTSTR text);

    // Ends an open edit now, as the focus leaving its editor ends it: the editor reports its text
    // to the parent, which may refuse it (the cell then reopens). True when no edit is open and
    // no refused edit waits to reopen afterwards; also true when none was open.
    bool EndOpenEdit();
    // Ends an open edit as Escape in its editor does: nothing is reported as changed and no
    // refusal can follow. Nothing happens when no edit is open.
    void CancelOpenEdit();

    bool IsEditing() const { return m_bEditing; }
    const LCE_EDITSTATE& GetEditState() const { return m_state; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The reflected LVN_ENDLABELEDITW of an editor.
    void EndCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEditorChange();
    void OnComboSelEndOk();
    void OnComboSelEndCancel();
    LRESULT OnRestartEdit(WPARAM wParam, LPARAM lParam);

private:
    // The editor of the type over rc; null when it cannot be made.
    CWnd* CreateEditor(int editorType, int item, int subItem, const CRect& rc, const CString& text,
        const COleDateTime& time, int comboIndex);
    // The next cell in the key's direction that the parent lets edit: opens it, or stops at the
    // list's ends.
    void MoveToNextCell(UINT nKey, bool bBackward);
    // F2: the focused row's first cell that the parent lets edit is opened; nothing without a
    // focused row.
    void EditFocusedRow();
    // Ends the open editor as a lost focus ends it, for a list that cannot take the focus.
    void EndEditorDirectly();
    bool IsColumnShown(int column) const;
    void FillCombo(int item, int subItem, CComboBox* pCombo);
    LRESULT SendToParent(UINT message, void* pRecord);
    void FocusList();

    bool m_bEditing = false;
    LCE_EDITSTATE m_state;
    int m_nTrigger;
    // A refused edit's restart is on its way: nothing else may start an edit before it.
    bool m_bRestartPending = false;
};

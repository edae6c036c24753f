// CMFCPropertyGridCtrl: the property grid: a tree of rows (CMFCPropertyGridProperty), groups that
// fold and value rows with a name and a value, edited in place. The grid owns the rows added to
// it and deletes them with itself or RemoveAll.
//
// Options: a header over the two columns (EnableHeaderCtrl, captions "Property" and "Value"
// unless given), a description area under the rows that shows the selected row's name and
// description (EnableDescriptionArea), rows whose IsValueChanged is true drawn in bold
// (MarkModifiedProperties), and the labels of yes/no values (SetBoolLabels, "True" / "False"
// until set).
//
// Keyboard and mouse: Up/Down/Home/End/PgUp/PgDn move the selection, Left/Right fold and unfold,
// Enter on a group folds or unfolds it; Enter or F2 on a value row (or a click on its value, or a
// double-click on it) opens its editor, F4 or Alt+Down opens it with its drop list. In the
// editor Enter ends the edit and takes the text, Escape ends it and keeps the value, Tab and
// Shift+Tab take the text and move on to the next or previous control, and the editor losing
// the focus to another window of the program takes the text; losing it to a message box or a
// drop list does not end the edit.
//
// Notice: when the user changes a value, the grid sends AFX_WM_PROPERTY_CHANGED to its parent
// (wParam the grid's id, lParam the CMFCPropertyGridProperty*), from OnPropertyChanged.
//
// Accessibility: the grid is a tree; each row is a tree item with its name, its value, "changed"
// as its description when it is drawn in bold, and its folded, selected and focused state.
#pragma once

#include "platform/ui/MFCPropertyGridProperty.h"
#include "platform/ui/Wnd.h"

#include <vector>

class CPropertyGridView;

// The registered message of a changed row (its number is given out at run time).
extern const UINT AFX_WM_PROPERTY_CHANGED;

class CMFCPropertyGridCtrl : public CWnd {
public:
    CMFCPropertyGridCtrl();
    ~CMFCPropertyGridCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Adds pProp (a group with its rows, or a value row) at the top level and owns it. Its
    // index; -1 (and pProp stays the caller's) for a null row or one that has a parent or a
    // grid already.
    int AddProperty(CMFCPropertyGridProperty* pProp, BOOL bRedraw = TRUE, BOOL bAdjustLayout = TRUE);
    int GetPropertyCount() const { return static_cast<int>(m_lstProps.size()); }
    // The top-level row at nIndex, or null.
    CMFCPropertyGridProperty* GetProperty(int nIndex) const;
    // Deletes every row.
    void RemoveAll();
    // The first row (depth first, in order) with the item data, or null.
    CMFCPropertyGridProperty* FindItemByData(DWORD_PTR dwData, BOOL bSearchSubItems = TRUE) const;

    void EnableHeaderCtrl(
        BOOL bEnable = TRUE, LPCTSTR lpszLeftColumn = u"Property", LPCTSTR lpszRightColumn = u"Value");
    BOOL IsHeaderCtrl() const { return m_bHeaderCtrl; }
    void EnableDescriptionArea(BOOL bEnable = TRUE);
    BOOL IsDescriptionArea() const { return m_bDescriptionArea; }
    void MarkModifiedProperties(BOOL bMark = TRUE, BOOL bRedraw = TRUE);
    BOOL IsMarkModifiedProperties() const { return m_bMarkModifiedProperties; }
    void SetBoolLabels(LPCTSTR lpszTrue, LPCTSTR lpszFalse);
    const CString& GetTrueLabel() const { return m_strTrue; }
    const CString& GetFalseLabel() const { return m_strFalse; }
    void ExpandAll(BOOL bExpand = TRUE, BOOL bRedraw = TRUE);

    // The selected row, or null. SetCurSel ends an open edit first (taking its text).
    CMFCPropertyGridProperty* GetCurSel() const { return m_pSel; }
    void SetCurSel(CMFCPropertyGridProperty* pProp, BOOL bRedraw = TRUE);
    // Selects the value row and opens its editor with the focus and the text selected. FALSE
    // for a group, a row of another grid, a row that cannot be edited, or when the edit open on
    // another row cannot end.
    BOOL EditItem(CMFCPropertyGridProperty* pProp);
    // Ends the open edit: with bUpdateData the row's OnUpdateValue takes the text first and may
    // refuse (FALSE, the editor stays). TRUE when no edit is open. While an end of edit runs, a
    // second one (a focus change it causes) is refused.
    BOOL EndEditItem(BOOL bUpdateData = TRUE);
    // The row being edited, or null.
    CMFCPropertyGridProperty* GetEditedProperty() const { return m_pEdited; }

    // The notice of a changed row to the parent (AFX_WM_PROPERTY_CHANGED).
    virtual void OnPropertyChanged(CMFCPropertyGridProperty* pProp) const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // The window text names the grid for accessibility.
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;

private:
    friend class CMFCPropertyGridProperty;
    friend class CPropertyGridView;

    // The view's reports: the current row changed, a row folded or unfolded, an option chosen.
    void OnViewSelect(CMFCPropertyGridProperty* pProp);
    void OnViewExpand(CMFCPropertyGridProperty* pProp, bool bExpanded);
    void OnViewOptionChosen(int nIndex);
    // A row was added under a group that is in this grid.
    void OnSubItemAdded(CMFCPropertyGridProperty* pProp);
    // A row's look changed.
    void OnRowChanged(CMFCPropertyGridProperty* pProp);
    // The open editor's text, and a new text for it.
    CString GetEditorText() const;
    void SetEditorText(const CString& strText);
    // Closes the editor without taking its text.
    void CloseEditor();
    CPropertyGridView* View() const;

    std::vector<CMFCPropertyGridProperty*> m_lstProps;
    CMFCPropertyGridProperty* m_pSel = nullptr;
    CMFCPropertyGridProperty* m_pEdited = nullptr;
    // The option chosen last in the open editor's drop list.
    int m_nChosenOption = -1;
    bool m_bEndingEdit = false;
    BOOL m_bHeaderCtrl = TRUE;
    BOOL m_bDescriptionArea = TRUE;
    BOOL m_bMarkModifiedProperties = FALSE;
    CString m_strLeftColumn = u"Property";
    CString m_strRightColumn = u"Value";
    CString m_strTrue = u"True";
    CString m_strFalse = u"False";
};

// CMFCPropertyGridProperty: one row of a property grid (CMFCPropertyGridCtrl). A row is either a
// group (a name and the rows under it, which it owns; it folds) or a value row: a name, a value
// (CPropertyValue) shown as text, a base value that the value is judged against, options offered
// in a drop list (the text editable as well, or only chosen), a description and item data.
//
// Editing: the grid puts an in-place editor over the value (a text field, or a combo box when
// the row has options; for a yes/no value the grid's two labels are the options). When the edit
// ends, the grid calls OnUpdateValue, which takes the editor's text through TextToVar and, when
// the value changed, tells the grid (OnPropertyChanged: the notice to its owner). Choosing an
// option calls OnSelectCombo, which puts the option's text into the editor and runs
// OnUpdateValue. Derived rows override these to check or reinterpret what was entered.
//
// Texts: an integer is written in decimal and read as the number at the start of the text
// (blanks and a sign allowed; no digits read as 0; a number outside 32 bits is refused); a date
// as "YYYY-MM-DD" with " HH:MM" or " HH:MM:SS" when it has a time; a yes/no value as the grid's
// labels.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/PropertyValue.h"

#include <vector>

class CMFCPropertyGridCtrl;

class CMFCPropertyGridProperty {
public:
    // A group row. bIsValueList is kept for the callers of the original form; it changes nothing.
    explicit CMFCPropertyGridProperty(const CString& strGroupName, DWORD_PTR dwData = 0, BOOL bIsValueList = FALSE);
    // A value row with its value; the base value starts as the same value.
    CMFCPropertyGridProperty(
        const CString& strName, const CPropertyValue& varValue, LPCTSTR lpszDescr = nullptr, DWORD_PTR dwData = 0);
    // Deletes the rows under it.
    virtual ~CMFCPropertyGridProperty();
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    // Adds pProp as the last row under this group and owns it from then on (shown at once when
    // the group is in a grid). FALSE, and pProp stays the caller's, for a value row, a null row
    // or a row that has a parent or a grid already.
    BOOL AddSubItem(CMFCPropertyGridProperty* pProp);
    int GetSubItemsCount() const { return static_cast<int>(m_lstSubItems.size()); }
    // The row at nIndex under this one, or null.
    CMFCPropertyGridProperty* GetSubItem(int nIndex) const;
    // The group this row is under; null at the grid's top level.
    CMFCPropertyGridProperty* GetParent() const { return m_pParent; }
    BOOL IsGroup() const { return m_bGroup; }

    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName, BOOL bRedraw = TRUE);
    const CString& GetDescription() const { return m_strDescr; }
    void SetDescription(const CString& strDescr);

    const CPropertyValue& GetValue() const { return m_varValue; }
    // Sets the value and redraws the row (an editor open on it shows the new text). Sends no
    // notice: that is for what the user changes.
    virtual void SetValue(const CPropertyValue& varValue);
    // The base value: IsValueChanged compares the value with it.
    const CPropertyValue& GetOriginalValue() const { return m_varValueOrig; }
    void SetOriginalValue(const CPropertyValue& varValue);
    // The value goes back to the base value.
    void ResetOriginalValue();

    // Adds an option to the drop list (with bInsertUnique, FALSE when it is there already).
    BOOL AddOption(LPCTSTR lpszOption, BOOL bInsertUnique = TRUE);
    void RemoveAllOptions();
    int GetOptionCount() const { return static_cast<int>(m_lstOptions.size()); }
    // The option at nIndex, or null.
    LPCTSTR GetOption(int nIndex) const;
    // Whether the value's text can be typed (TRUE) or only chosen from the options (FALSE). A
    // row without options that may not be typed cannot be edited.
    void AllowEdit(BOOL bAllow = TRUE) { m_bAllowEdit = bAllow != FALSE; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }

    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    DWORD_PTR GetData() const { return m_dwData; }

    // Whether a group shows its rows; a folded group hides them.
    BOOL IsExpanded() const { return m_bExpanded; }
    void Expand(BOOL bExpand = TRUE);
    // Whether the row is the grid's selected one, and whether its editor is open.
    BOOL IsSelected() const;
    BOOL IsInPlaceEditing() const;
    // Draws the row again from its name, value and changed state.
    void Redraw();

    // The value as the row shows it.
    virtual CString FormatProperty();
    // Reads strText into the value by its type; FALSE, and the value unchanged, when the text
    // does not fit the type.
    virtual BOOL TextToVar(const CString& strText);
    // The grid takes the editor's text: TextToVar and, when the value changed, the grid's
    // OnPropertyChanged. TRUE ends the edit; FALSE keeps the editor open.
    virtual BOOL OnUpdateValue();
    // An option was chosen from the drop list: its text goes into the editor, then OnUpdateValue.
    virtual void OnSelectCombo();
    // Whether the row shows a changed value (drawn in bold when the grid marks changes): the
    // value differs from the base value.
    virtual BOOL IsValueChanged() const;

    // The number at the start of strText as TextToVar reads an integer; false when it lies
    // outside 32 bits.
    static bool ParseLong(const CString& strText, LONG& nValue);
    // The date in strText as TextToVar reads one; false (dt unchanged) when it is none.
    static bool ParseDate(const CString& strText, COleDateTime& dt);

protected:
    // While the editor is open: its text, a new text for it, and the position of the option
    // chosen last from its drop list (-1: none; the options of the drop list in order).
    CString GetInPlaceText() const;
    void SetInPlaceText(const CString& strText);
    int GetSelectedOption() const;
    // The options the drop list offers: the row's own, or for a yes/no value without any, the
    // grid's two labels.
    std::vector<CString> GetChoices() const;

    // The grid the row is in, or null.
    CMFCPropertyGridCtrl* m_pWndList = nullptr;

private:
    friend class CMFCPropertyGridCtrl;
    // Enters the row and those under it into pGrid.
    void SetOwnerList(CMFCPropertyGridCtrl* pGrid);

    CString m_strName;
    CString m_strDescr;
    CPropertyValue m_varValue;
    CPropertyValue m_varValueOrig;
    std::vector<CString> m_lstOptions;
    std::vector<CMFCPropertyGridProperty*> m_lstSubItems;
    CMFCPropertyGridProperty* m_pParent = nullptr;
    DWORD_PTR m_dwData = 0;
    bool m_bGroup = false;
    bool m_bAllowEdit = true;
    bool m_bExpanded = true;
};

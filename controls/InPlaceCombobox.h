// CInPlaceCombobox: the owner-drawn combo box the editable grid places over a cell (a drop-down
// list, or editable). Each entry is a value, optionally a tab and a description; the list shows
// "value - description" with the description in grey, and only the value stands in the field and
// is reported. Enter and Escape (which cancels) end the edit; losing the focus reports the value
// to the list's parent (no text when cancelled or unchanged) and destroys the box, which then
// deletes itself.
#pragma once

#include "platform/ui/ComboBox.h"

class CInPlaceCombobox : public CComboBox {
public:
    CInPlaceCombobox(int item, int subItem);

    // Shows the starting value: an editable box takes it as its text, all selected; a drop-down
    // list selects the first entry whose value is the text (case ignored), adding it when none is.
    void SetValue(LPCTSTR text);
    static CString GetValuePart(const CString& entry);
    static void SplitEntry(const CString& entry, CString& value, CString& description);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    const CString& GetValue() const { return m_strValue; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;

private:
    void TakeSelection();

    int m_nItem;
    int m_nSubItem;
    CString m_strValue;
    BOOL m_bCancelled = FALSE;
    BOOL m_bModified = FALSE;
    // What a drop-down list's field shows.
    CString m_strShown;
    bool m_bEnded = false;
};

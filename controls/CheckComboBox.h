// CCheckComboBox: a drop-down list whose entries each have a check box. The list stays open
// while the user ticks entries (a click or Space); the selection field, the window text and
// WM_GETTEXT give the ticked entries' texts joined by the list separator ("; ").
#pragma once

#include "platform/ui/ComboBox.h"

#include <map>
#include <memory>

class CCheckComboBox : public CComboBox {
public:
    CCheckComboBox();
    ~CCheckComboBox() override;

    // The box with the style bits 0x0C cleared and CBS_DROPDOWNLIST, CBS_OWNERDRAWVARIABLE and
    // CBS_HASSTRINGS set.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // Ticks or clears an entry; notify: OnCheckChanged afterwards. Returns 0.
    virtual int SetCheck(int nIndex, bool bCheck, bool bNotify);
    // 1 for a ticked entry, 0 otherwise.
    virtual int GetCheck(int nIndex);
    virtual void CheckAll(bool bCheck);
    // Ticks exactly the entries named between separators (each name trimmed, compared whole
    // with the entry's trimmed text; an entry whose text holds the separator is one name, the
    // longest entry that fits winning); then OnCheckChanged once.
    virtual void SetText(LPCTSTR lpszText);
    // Rebuilds the joined text when it is stale.
    virtual void RecalcText();
    // A tick changed; the base does nothing.
    virtual void OnCheckChanged();

    // The caller's data of an entry (the box's own item data holds the entry's record).
    DWORD_PTR GetItemData(int nIndex);
    int SetItemData(int nIndex, DWORD_PTR dwData);

    // The separator between joined texts: the list separator (";" here) and a blank.
    static CString GetSeparator();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnDropListInput(UINT message, WPARAM wParam, int nItem) override;
    CString GetWidgetText() const override;
    // Inverts an entry's tick as a click does, and tells the parent (CBN_SELCHANGE).
    void ToggleByUser(int nIndex);

    CString m_strText;
    bool m_bTextUpdated = false;
    bool m_bItemHeightSet = false;

private:
    struct ItemRecord {
        DWORD_PTR dwData = 0;
        BOOL bChecked = FALSE;
    };
    // The entry's record; created when bCreate and missing (null for an index outside).
    ItemRecord* Record(int nIndex, bool bCreate);

    std::map<ItemRecord*, std::unique_ptr<ItemRecord>> m_records;
};

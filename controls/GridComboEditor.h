// CGridComboEditor: the editable grid's plain drop-down list (editor type 1), filled by the
// grid's parent. Enter and Escape give the focus back to the list; losing the focus hides it,
// reports the shown text and the selected entry (lParam) to the list's parent, and closes it; the
// object deletes itself when its window is gone.
#pragma once

#include "platform/ui/ComboBox.h"

class CGridComboEditor : public CComboBox {
public:
    CGridComboEditor(int item, int subItem);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    int m_nItem;
    int m_nSubItem;
    bool m_bEnded = false;
};

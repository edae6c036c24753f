// CGridDateTimeEditor: the editable grid's date, time and date-time picker (editor types 5 to 7).
// Enter and Escape give the focus back to the list; losing the focus hides it and reports the
// shown text with the value (lParam: the address of a value that lives for the notification) to
// the list's parent, then closes it; the object deletes itself when its window is gone.
#pragma once

#include "platform/ui/DateTimeCtrl.h"

class CGridDateTimeEditor : public CDateTimeCtrl {
public:
    CGridDateTimeEditor(int item, int subItem);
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

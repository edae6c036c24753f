// CEdit: a one-line text field (ES_PASSWORD hides the text, ES_READONLY refuses typing,
// ES_NUMBER takes digits only). Its window text is what the field holds.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // EM_SETSEL: selects the characters from nStartChar up to nEndChar (-1: the end; a start
    // of -1 removes the selection); the caret goes to the end and is scrolled into view (the
    // field always keeps its caret visible, so bNoScroll changes nothing).
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
};

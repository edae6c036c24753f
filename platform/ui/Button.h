// CButton: a push button. A click sends WM_COMMAND with the button's id to its parent;
// BS_DEFPUSHBUTTON makes it the button that Enter presses. BS_GROUPBOX makes it a group box: a
// frame with its text as caption, drawn behind its siblings, that takes no input.
#pragma once

#include "platform/ui/Wnd.h"

// The notification code of a click, in WM_COMMAND's high word.
constexpr WORD BN_CLICKED = 0;

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
};

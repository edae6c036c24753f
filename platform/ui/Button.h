// CButton: a push button. A click sends WM_COMMAND with the button's id and BN_CLICKED to its
// parent, with the button's own handle; BS_DEFPUSHBUTTON makes it the button that Enter presses.
// BS_GROUPBOX makes it a group box: a frame with its text as caption, drawn behind its siblings,
// that takes no input. BS_CHECKBOX and BS_AUTOCHECKBOX make it a check box with its text beside
// the box. Every toggle by the user — a click, Space, its mnemonic, or the toggle action of
// assistive tools — sends BN_CLICKED exactly once, after an automatic box has changed its state;
// a plain BS_CHECKBOX keeps its state (its owner sets it). SetCheck sends nothing.
#pragma once

#include "platform/ui/Wnd.h"

// The notification code of a click, in WM_COMMAND's high word.
constexpr WORD BN_CLICKED = 0;

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // BM_GETCHECK / BM_SETCHECK of a check box: BST_UNCHECKED or BST_CHECKED; 0 for other kinds.
    int GetCheck() const;
    void SetCheck(int nCheck);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
};

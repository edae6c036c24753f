// CEdit: a one-line text field (ES_PASSWORD hides the text, ES_READONLY refuses typing,
// ES_NUMBER takes digits only; a read-only field without WS_BORDER has no frame and shows the
// parent's background; ES_MULTILINE: several lines, CR LF between them in the window text,
// wrapped at the width unless ES_AUTOHSCROLL). A one-line field in a box of two lines' height
// or more shows its line at the top of the box. Its window text is what the field holds. It tells
// its parent (WM_COMMAND with its id, the code and its handle) when its text changed — by typing,
// pasting, cutting, undoing or SetWindowText — (EN_CHANGE) and when it gains (EN_SETFOCUS) or
// loses (EN_KILLFOCUS) the focus.
// Assistive tools read an ES_READONLY field as read-only and not editable, and every field by
// its label in a dialog (see CDialog).
// Key messages sent to a one-line field (not typed; a PreTranslateMessage that dispatches a key
// itself) act as typed ones: WM_KEYDOWN VK_DELETE deletes the selection or the character after
// the caret (Shift held: cuts the selection), WM_CHAR of a printable character types it.
#pragma once

#include "platform/ui/Wnd.h"

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // EM_SETSEL: selects the characters from nStartChar up to nEndChar (-1: the end; a start
    // of -1 removes the selection); the caret goes to the end and is scrolled into view (the
    // field always keeps its caret visible, so bNoScroll changes nothing).
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
};

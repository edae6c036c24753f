// CStatic: a static text. SS_LEFT / SS_CENTER / SS_RIGHT align it. In a box of two lines' height
// or more, or with SS_EDITCONTROL, it wraps at word breaks; in a box of one line it stays on one
// line, and in a dialog a text wider than its box runs on past the box's right edge (past both
// edges for SS_CENTER, past the left edge for SS_RIGHT), beneath the controls that come after it,
// rather than being cut off. A framed SS_SUNKEN box keeps its width and wraps, and draws the text in a
// sunken frame. SS_LEFTNOWORDWRAP: left, one line, cut at the box. A single '&' marks a mnemonic
// and is not shown unless SS_NOPREFIX is set. The background is the parent's.
// With SS_ICON it shows the program's icon whose id its text names ("128"), at the icon's own
// size from its top-left corner; nothing when there is no such icon.
// In a dialog, a static text just before a control without a caption of its own is that
// control's label (see CDialog): its text (without the '&') names the control for assistive
// tools, and Alt with its mnemonic letter gives the control the focus.
#pragma once

#include "platform/ui/Wnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF) override;
    // Draws the text in the colour (until then in the usual one).
    void SetTextColor(COLORREF crText);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;

private:
    friend class CDialogNavigation;
    // Makes the text the label of pControl (null: of no control).
    void SetLabelFor(CWnd* pControl);
    // Shows m_strShown as the style and the label role want it, on one line or wrapped.
    void ShowText();

    CString m_strShown;
};

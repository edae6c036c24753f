// CStatic: a static text. SS_LEFT / SS_CENTER / SS_RIGHT align it and wrap it at word breaks
// (SS_LEFTNOWORDWRAP: left, one line), SS_SUNKEN draws it in a sunken frame; a single '&' marks
// a mnemonic and is not shown unless SS_NOPREFIX is set. The background is the parent's.
// With SS_ICON it shows the program's icon whose id its text names ("128"), at the icon's own
// size from its top-left corner; nothing when there is no such icon.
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
    CString m_strShown;
};

// CEdit: a one-line text field (ES_PASSWORD hides the text, ES_READONLY refuses typing,
// ES_NUMBER takes digits only). Its window text is what the field holds.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;
    void SetWidgetText(const CString& text) override;
};

// CMDIClientWnd: the client area of an MDI frame, which holds the document windows. Answers
// WM_MDITILE (MDITILE_VERTICAL: side by side; MDITILE_HORIZONTAL: one above the other) and
// WM_MDICASCADE.
#pragma once

#include "platform/ui/Wnd.h"

class CMDIClientWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The document windows it holds that are neither hidden nor minimised.
    int GetTiledWindowCount() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void Tile(WPARAM how);
};

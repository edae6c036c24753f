// CMDIClientWnd: the client area of an MDI frame, which holds the document windows.
//
// A new document window gets the platform's default placement: three quarters of the client's
// width and height (more when its content needs more), cascaded one caption right and down from
// the window opened before it that is still there, or at the client's top left when there is
// none or the cascaded place would leave the client. One added while the client is hidden is
// placed so when the client is first shown.
//
// Answers WM_MDITILE (MDITILE_VERTICAL: side by side; MDITILE_HORIZONTAL: one above the other)
// and WM_MDICASCADE. A tile asked for after the frame was shown maximised but before it has its
// maximised size (the window manager gives it later) is done again when that size comes: at the
// first resize of the client in which the frame is no longer the size it had when it was shown.
// So the children share the final size, as where showing maximised sizes the window at once.
#pragma once

#include "platform/ui/Wnd.h"

class QMdiSubWindow;

class CMDIClientWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The document windows it holds that are neither hidden nor minimised.
    int GetTiledWindowCount() const;

    // Toolkit layer: takes a new document window and places it. Enlarges a window to what its
    // content needs.
    void AddChildWindow(QMdiSubWindow* sub);
    static void FitChildWindow(QMdiSubWindow* sub);
    // Toolkit layer: the frame (then cx by cy) was shown maximised, or left that state; the
    // client was resized while the frame is cx by cy.
    void OnFrameMaximized(bool bMaximized, int cx, int cy);
    void OnResized(int cx, int cy);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void Tile(WPARAM how);

    // Shown maximised, the final size not there yet (the frame's size at the show); the tile to
    // do again when it comes.
    bool m_bAwaitingSize = false;
    int m_cxShown = 0;
    int m_cyShown = 0;
    bool m_bTilePending = false;
    WPARAM m_nPendingTile = 0;
};

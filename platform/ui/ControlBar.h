// CControlBar: a bar docked at a side of its frame (toolbar, status bar). It belongs to the frame
// (a child with its bar id), keeps its bar style (CBRS_*) and the sides it may dock at, and is
// brought up to date by the frame's idle update. View "&Toolbar" / "&Status Bar" show and hide
// bars by id.
#pragma once

#include "platform/ui/Wnd.h"

class CFrameWnd;

// Where control bars may dock (EnableDocking, DockControlBar) and bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The sides the bar may dock at (CBRS_ALIGN_*); 0: it stays where it was put.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    // Sets the bar's buttons or panes from the update handlers that pTarget routes to.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

protected:
    // Applies the bar style to the widget (tooltips, gripper, docking).
    virtual void ApplyBarStyle() { }

    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
};

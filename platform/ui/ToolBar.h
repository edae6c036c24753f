// CToolBar: the frame's button bar. Its buttons come from a toolbar template (res/Toolbars.txt:
// the command ids in order, separators between), their images from an image list set with
// TB_SETIMAGELIST (GetToolBarCtrl().SetImageList): the n-th button, separators not counted,
// shows image n. A click sends the button's command to the frame as a menu item does. With
// CBRS_TOOLTIPS a button's tooltip is the text after "\n" in the string of its command id; with
// CBRS_FLYBY the frame's message pane shows the text before it while the mouse is over the
// button. The frame's idle update greys and ticks the buttons by the same update handlers as
// the menu items. With CBRS_GRIPPER and docking enabled the user can drag the bar to any
// allowed side.
#pragma once

#include "platform/ui/ControlBar.h"

#include <functional>
#include <vector>

class CImageList;
class CToolBar;

// Toolbar control styles.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
// Messages of the toolbar control.
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// Button styles.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;

// The toolbar's control side (the same window as the bar).
class CToolBarCtrl {
public:
    explicit CToolBarCtrl(CToolBar& bar)
        : m_bar(bar)
    {
    }
    // Sets the buttons' image list (not owned); returns the previous one.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    int GetButtonCount() const;

private:
    CToolBar& m_bar;
};

class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    // Creates the bar as child nID of the frame pParentWnd. dwCtrlStyle: TBSTYLE_*; dwStyle:
    // window and CBRS_* styles. FALSE when pParentWnd is no frame.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, const RECT& rcBorders = RECT(), UINT nID = 0xE800);
    // Takes the buttons of toolbar template nIDResource; FALSE when there is none (the bar
    // keeps what it had).
    BOOL LoadToolBar(UINT nIDResource);
    CToolBarCtrl& GetToolBarCtrl() { return m_ctrl; }

    // The buttons and separators, left to right: count, command id (0 for a separator), style.
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    UINT GetButtonStyle(int nIndex) const;
    // The state the button shows: enabled and ticked; FALSE when there is no such button.
    BOOL GetButtonState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const;
    // Its tooltip text, or empty.
    CString GetButtonToolTip(UINT nID) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Consulted by LoadToolBar before it reads a template (null: none): false makes the load
    // fail. For tests of a frame whose toolbar cannot be loaded.
    static void SetLoadHook(std::function<bool(UINT nIDResource)> hook);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyBarStyle() override;

private:
    friend class CToolBarCtrl;
    void RebuildButtons();

    CToolBarCtrl m_ctrl;
    std::vector<UINT> m_buttons; // 0: separator
    CImageList* m_pImageList = nullptr;
    DWORD m_dwCtrlStyle = 0;
};

// CToolTipCtrl: the tip window ("tooltips_class32"): a small top-level window owned by the window
// it is created for, which is never activated and never takes the focus. It shows one line of
// text as plain text (nothing in it is read as markup; with TTS_NOPREFIX a '&' shows as it is)
// in COLOR_INFOTEXT on COLOR_INFOBK, inside a one-pixel frame, 2 pixels and the margins in.
//
// What it stores and answers (TTM_*, through SendMessage, so that a derived class intercepts):
// - Tools, keyed by (hwnd, uId): TTM_ADDTOOL, TTM_DELTOOL, TTM_GETTOOLINFO / TTM_SETTOOLINFO,
//   TTM_UPDATETIPTEXT (a shown tip takes the new text and is measured and placed again),
//   TTM_GETTOOLCOUNT. A tool covers rect in the client coordinates of hwnd, or with TTF_IDISHWND
//   the whole client area of the window uId.
// - TTM_ACTIVATE: an inactive tip hides and shows nothing until activated again.
// - TTM_RELAYEVENT (lParam: a MSG of a tool window, point in its client coordinates): a mouse move
//   over a tool with a non-empty text shows the tip for that tool after the initial delay (0: at
//   once), below the pointer; a move onto another tool hides it and starts over; a move outside
//   every tool or a button press hides it (after a press it stays hidden until another tool is
//   entered).
// - TTM_UPDATE measures and places a shown tip again; TTM_POP hides it.
// - TTM_SETMARGIN / TTM_GETMARGIN (0 on every side at first); TTM_SETDELAYTIME with TTDT_INITIAL
//   (500 ms at first), TTDT_AUTOPOP (5000 ms), TTDT_RESHOW (100 ms) and TTDT_AUTOMATIC (all three
//   from one value); a negative time restores the default.
// Placing: before every show, move or size the tip sends itself WM_WINDOWPOSCHANGING with a
// WINDOWPOS (screen position and size about to be taken, SWP_* flags); after the default handling
// a derived class may change it, and the window takes what the WINDOWPOS says then.
// Timers, delivered as WM_TIMER so that a derived class sees them: 3 ends the initial delay (the
// tip shows), 4 ends the pop-up delay (the tip hides).
// Window: created hidden; its class (RegisterClass, "tooltips_class32" unless another is named)
// gives it a drop shadow where the desktop draws them only with CS_DROPSHADOW; WS_EX_TRANSPARENT,
// or a tool with TTF_TRANSPARENT, lets the mouse through to the window below. SetWindowPos with
// &wndTopMost / &wndNoTopMost makes it stay on top or not.
#pragma once

#include "platform/ui/Wnd.h"

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_NOANIMATE = 0x10;
constexpr DWORD TTS_NOFADE = 0x20;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETMARGIN = WM_USER + 26;
constexpr UINT TTM_GETMARGIN = WM_USER + 27;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_UPDATE = WM_USER + 29;
constexpr UINT TTM_ADDTOOL = WM_USER + 50;
constexpr UINT TTM_DELTOOL = WM_USER + 51;
constexpr UINT TTM_GETTOOLINFO = WM_USER + 53;
constexpr UINT TTM_SETTOOLINFO = WM_USER + 54;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 57;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// The tip's own timers.
constexpr UINT_PTR TTT_INITIAL = 3;
constexpr UINT_PTR TTT_AUTOPOP = 4;

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect;
    LPTSTR lpszText = nullptr;
    LPARAM lParam = 0;
};
using LPTOOLINFO = TOOLINFO*;

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A hidden tip owned by pParentWnd. FALSE when it exists already or the class is unknown.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx, LPCTSTR lpszClassName = nullptr);

    void Activate(BOOL bActivate);
    // A tool over the rectangle of pWnd (lpRectTool null: TTF_IDISHWND over all of pWnd).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    void RelayEvent(LPMSG lpMsg);
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    void GetMargin(LPRECT lprc) const;
    void SetMargin(LPRECT lprc);
    void Update();
    void Pop();

    // The text shown now (empty while hidden); for tests and the accessibility layer.
    CString GetShownText() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

private:
    struct Tool {
        UINT uFlags = 0;
        HWND hwnd = nullptr;
        UINT_PTR uId = 0;
        RECT rect;
        CString strText;
    };
    Tool* FindTool(HWND hwnd, UINT_PTR uId);
    const Tool* FindTool(HWND hwnd, UINT_PTR uId) const;
    int ToolAt(HWND hwnd, POINT pt) const;
    void OnRelay(const MSG& msg);
    void Show();
    void Hide();
    // Measures the current tool's text and places the window through WM_WINDOWPOSCHANGING.
    void Place(bool bShow);
    void UpdateInputTransparency();
    void PaintTip();

    CString m_strClass;
    std::vector<Tool> m_tools;
    bool m_bActive = true;
    int m_nCurrent = -1;
    bool m_bShowing = false;
    bool m_bPopped = false;
    bool m_bPlacing = false;
    bool m_bMarginChanged = false;
    POINT m_ptLast;
    RECT m_rcMargin;
    int m_nInitial = 500;
    int m_nAutoPop = 5000;
    int m_nReshow = 100;
};

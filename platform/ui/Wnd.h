// CWnd: a window — parent and children, control id, style, text, visibility and enabled state,
// timers, posted calls and messages, and command routing by id. Each created window is backed
// by a widget of the toolkit; messages the program sends or handles arrive at the virtual
// handlers below. A destroyed window is taken apart at once; its PostNcDestroy (where windows
// that own themselves delete themselves) runs from the event loop after the current handler.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WinDef.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class CFrameWnd;
struct CWndImpl;
// HWND (Keys.h): the handle of a created window (null when none); only compared and tested here.

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // Creates a plain child window. FALSE when OnCreate returns -1 (nothing is left created).
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Destroys the window and its children: OnDestroy now, timers stopped, detached from the
    // parent; the widget's removal and PostNcDestroy follow from the event loop. FALSE when the
    // window was not created.
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const;
    // The window of a handle that GetSafeHwnd gave (null for null).
    static CWnd* FromHandle(HWND hWnd);
    CWnd* GetParent() const { return m_pParentWnd; }
    // The top-level window (frame or dialog) this window is in: itself when it is one.
    CWnd* GetTopLevelParent() const;
    // The nearest frame among the parents (not the window itself), or null.
    CFrameWnd* GetParentFrame() const;
    int GetDlgCtrlID() const { return m_nID; }
    int SetDlgCtrlID(int nID);
    DWORD GetStyle() const { return m_dwStyle; }
    // The direct child with the id, or null.
    CWnd* GetDlgItem(int nID) const;
    const std::vector<CWnd*>& GetChildren() const { return m_children; }

    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    CString GetWindowText() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    // The item's text; 0 and an empty text when there is no such item.
    int GetDlgItemText(int nID, CString& rString) const;

    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED, SW_RESTORE ...;
    // returns whether the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsZoomed() const;
    void UpdateWindow();
    // Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;

    // Rectangles in pixels: the window on the screen, the client area from (0, 0), and the
    // conversion of a screen rectangle into this window's client coordinates.
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    void GetWindowRect(RECT* pRect) const;
    void GetClientRect(RECT* pRect) const;
    void ScreenToClient(RECT* pRect) const;
    // Moves and sizes the window: x, y in the parent's client coordinates (a top-level window's
    // on the screen), cx, cy its size. SWP_NOMOVE keeps the position, SWP_NOSIZE the size,
    // SWP_SHOWWINDOW / SWP_HIDEWINDOW show or hide it; the stacking order is not changed (the
    // insert-after window is ignored) and the toolkit repaints as it needs (SWP_NOREDRAW and
    // SWP_NOCOPYBITS change nothing). FALSE when the window is not created.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);

    // Gives the window the keyboard focus; returns the window that had it (null: none of ours).
    CWnd* SetFocus();
    // The window of ours that has the keyboard focus (for a focused part of a control, the
    // control), or null.
    static CWnd* GetFocus();
    // WM_SETREDRAW: FALSE stops painting the window until it is switched on again.
    void SetRedraw(BOOL bRedraw = TRUE);

    // Starts (or restarts) timer nIDEvent with a period of nElapse ms; OnTimer(nIDEvent) runs
    // from the event loop each period. Returns nIDEvent, or 0 when the window is not created or
    // the id is 0. The callback argument of the original is not supported and must be null.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    // Stops the timer; FALSE when it was not running.
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Delivers the message now (WindowProc) and returns its result.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivers the message from the event loop; dropped when the window is gone by then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs call from the event loop, unless this window object has been deleted by then.
    void PostCall(std::function<void()> call);

    // The widget backing the window (null when not created); for the toolkit layer and tests.
    QWidget* GetSafeWidget() const;

    // Every key message for this window or a window inside it is offered here before the window
    // gets it: from the window with the focus up to its top-level window, each parent after the
    // child. TRUE: the message was translated (an accelerator, a dialog key) and goes no further.
    // The base returns FALSE.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Messages: WM_CLOSE, WM_COMMAND, WM_TIMER go to their handlers; the rest to
    // DefWindowProc, which answers 0. Override to handle a message of the program's own.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // WM_CREATE: -1 fails the creation.
    virtual int OnCreate();
    // WM_CLOSE: destroys the window.
    virtual void OnClose();
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnDestroy();
    // After the window is gone: PostNcDestroy.
    virtual void OnNcDestroy();
    // The last call a window gets; windows that own themselves delete themselves here.
    virtual void PostNcDestroy();
    // WM_COMMAND: routes the command id (low word) through OnCmdMsg; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // Toolkit layer: makes the widget of this window kind (parentWidget may be null).
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // Toolkit layer: the window text as the widget shows it, and its update.
    virtual CString GetWidgetText() const;
    virtual void SetWidgetText(const CString& text);
    // Creates the widget and the window with the fields set; sends WM_CREATE; shows the window
    // when the style has WS_VISIBLE.
    BOOL CreateWindowOfKind(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID);
    // Destroys the window at once, PostNcDestroy included: for callers that know no handler of
    // the window is running (the end of a modal loop).
    void DestroyWindowNow();

    CWnd* m_pParentWnd = nullptr;
    int m_nID = 0;
    DWORD m_dwStyle = 0;

private:
    friend struct CWndImpl;
    void TearDown();
    void FinishDestroy();
    void OnTimerEvent(UINT_PTR nIDEvent);

    std::unique_ptr<CWndImpl> m_pImpl;
    std::vector<CWnd*> m_children;
    CString m_strText;
    bool m_bCreated = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The number of the registered message lpString: the same for the same name for the program's
// run, from 0xC000 on.
UINT RegisterWindowMessage(LPCTSTR lpString);

// CWnd: a window — parent and children, control id, style, text, visibility and enabled state,
// focus, timers, posted calls and messages, notifications and command routing. Each created
// window is backed by a widget of the toolkit. A destroyed window is taken apart at once; its
// PostNcDestroy (where windows that own themselves delete themselves) runs from the event loop
// after the current handler.
//
// How messages travel:
// - SendMessage delivers through the virtual WindowProc, which a derived class may override to see
//   every message first. The base WindowProc calls the typed handler of the message (OnKeyDown,
//   OnLButtonDown, OnNotify ...); every handler of the base calls Default(), the window kind's own
//   handling (DefWindowProc). A control keeps its behaviour in its DefWindowProc, so a derived
//   class that intercepts a message can still pass it on to the control.
// - The toolkit's input reaches the window as these messages: keys (WM_KEYDOWN / WM_KEYUP, then
//   WM_CHAR for a key that types a character; Alt held: the WM_SYS* forms), mouse moves and
//   buttons with MK_* flags and client coordinates, WM_MOUSEWHEEL (screen coordinates),
//   WM_MOUSELEAVE (once after TrackMouseEvent), focus with the other window (a popup menu
//   opening or closing moves no focus), WM_CONTEXTMENU
//   (screen point; -1, -1 from the keyboard), WM_SIZE. Keys go to the focus window only. For a
//   control of the toolkit, Default() runs the toolkit's own handling of the event; a handler
//   that does not call it stops the event there.
// - A change of the application's palette (the desktop's colours) sends WM_SYSCOLORCHANGE, once
//   the toolkit has handed the palette round, to every top-level window, whose OnSysColorChange
//   passes it on to every window inside it: each window hears of it once.
// - WM_COMMAND: a control notifies its parent with its id, its notification code in the high
//   word and its own handle in lParam. The parent first offers the notification back to the
//   control (OnChildNotify: a reflected handler of the control may consume it), then routes
//   (id, code) through OnCmdMsg. Menus and accelerators send code 0 and no handle.
// - WM_NOTIFY: lParam points to an NMHDR form. The parent's OnNotify first reflects it to the
//   control named by hwndFrom (MapNotifyReflect consumes it; MapNotifyReflectEx consumes it when
//   its handler returns TRUE), then runs its own map (MapNotify, keyed by code and idFrom). A
//   notification nobody takes goes to DefWindowProc. WM_DRAWITEM and WM_MEASUREITEM are reflected
//   to the control the same way.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WinDef.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class CDC;
class CFrameWnd;
class CScrollBar;
struct CWndImpl;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // Creates a plain child window. FALSE when OnCreate returns -1 (nothing is left created).
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Destroys the window and its children: WM_DESTROY now, timers stopped, detached from the
    // parent; the widget's removal and PostNcDestroy follow from the event loop. FALSE when the
    // window was not created.
    virtual BOOL DestroyWindow();

    // Puts this window (not yet created) in the place of pParent's child nID, which the parent's
    // template made: the child is destroyed and this window is created with its id, style,
    // rectangle, text and tab position, so that an object of the caller's own control class
    // stands for the template's control; in a dialog it keeps the old one's place among the
    // children, so its label and its Tab position stay. FALSE when there is no such child or
    // this window exists already.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    HWND GetSafeHwnd() const;
    // The window of a handle: null for a null handle or a window that no longer exists.
    static CWnd* FromHandle(HWND hWnd);
    CWnd* GetParent() const { return m_pParentWnd; }
    // The top-level window (frame or dialog) this window is in: itself when it is one.
    CWnd* GetTopLevelParent() const;
    // The nearest frame among the parents (not the window itself), or null.
    CFrameWnd* GetParentFrame() const;
    int GetDlgCtrlID() const { return m_nID; }
    int SetDlgCtrlID(int nID);
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    // Removes dwRemove and adds dwAdd to the style word; a change is announced to the window with
    // WM_STYLECHANGED (GWL_STYLE) so that a control follows it. TRUE when the style changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // The direct child with the id, or null.
    CWnd* GetDlgItem(int nID) const;
    // The first window with the id among the children and their children (depth first), or null.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // TRUE when pWnd is a child or a deeper descendant.
    BOOL IsChild(const CWnd* pWnd) const;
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
    // Paints what is invalid now.
    void UpdateWindow();
    // Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;

    // Focus: SetFocus gives this window the keyboard focus (activating its top-level window) and
    // returns the window that had it; GetFocus answers the window that has it (null when none of
    // ours has); GetActiveWindow the active top-level window.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();

    // Marks the client area (or lpRect in client coordinates) for repainting; bErase: the
    // background is erased first (WM_ERASEBKGND).
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
    // WM_SETREDRAW: FALSE stops painting until TRUE allows it again.
    void SetRedraw(BOOL bRedraw = TRUE);
    // The window's own scroll bar nBar (SB_HORZ, SB_VERT): the fields nMask asks for, the thumb's
    // position while it is dragged (nTrackPos) at full width, where WM_HSCROLL / WM_VSCROLL carry
    // only 16 bits of it. FALSE when the window shows no such bar.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;

    // The window's font (WM_GETFONT): the one given by SetFont, else the toolkit's font of the
    // window. The object belongs to the window.
    CFont* GetFont() const;
    // WM_SETFONT: the window takes a copy of the font's description.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    // A device context of the client area for measuring outside painting (it draws nothing);
    // give it back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // Rectangles in pixels: the window on the screen, the client area from (0, 0), and the
    // conversions between screen and client coordinates. A child's rectangle is given in its
    // parent's client coordinates.
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    // Moves, sizes, shows or hides the window as nFlags say (SWP_*); pWndInsertAfter &wndTopMost
    // / &wndNoTopMost makes a top-level window stay on top or not, &wndTop / &wndBottom raises or
    // lowers it.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(RECT* pRect) const;
    void GetClientRect(RECT* pRect) const;
    void ScreenToClient(RECT* pRect) const;
    void ScreenToClient(POINT* pPoint) const;
    void ClientToScreen(RECT* pRect) const;
    void ClientToScreen(POINT* pPoint) const;

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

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
    // Sends the message to every child (bDeep: and their children, depth first).
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // The widget backing the window (null when not created); for the toolkit layer and tests.
    QWidget* GetSafeWidget() const;

    // Every key message for this window or a window inside it is offered here before the window
    // gets it: from the window with the focus up to its top-level window, each parent after the
    // child. TRUE: the message was translated (an accelerator, a dialog key) and goes no further.
    // The base returns FALSE.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Every message arrives here first; the base calls the typed handlers below and sends the
    // rest to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window kind's own handling of a message. The base runs the toolkit's handling of the
    // input event being delivered (when the message stands for one), passes WM_CONTEXTMENU and
    // WM_MOUSEWHEEL on to the parent, and answers WM_SETREDRAW, WM_SETFONT and WM_GETFONT; 0 for
    // everything else.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc with the message being delivered now (0 outside a message).
    LRESULT Default();

    // WM_NOTIFY: reflection to the sender, then this window's notification map. TRUE when
    // someone took it (*pResult is then the answer).
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification this window sent, offered back by its parent (WM_COMMAND, WM_NOTIFY,
    // WM_DRAWITEM, WM_MEASUREITEM). The base looks up the reflected maps; TRUE when consumed.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message being delivered to this window back to it as its parent would.
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

protected:
    // Before the window is made: may change its styles; FALSE stops the creation. The base
    // changes nothing.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // WM_CREATE: -1 fails the creation.
    virtual int OnCreate();
    // WM_CLOSE: destroys the window.
    virtual void OnClose();
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnDestroy();
    // WM_NCDESTROY, after the window is gone: PostNcDestroy.
    virtual void OnNcDestroy();
    // The last call a window gets; windows that own themselves delete themselves here.
    virtual void PostNcDestroy();
    // WM_COMMAND: reflection to the sending control, then OnCmdMsg with (id, code); TRUE when
    // handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // The typed messages. nFlags of the key messages is the high word of lParam (KF_*); point is
    // in client coordinates except for OnMouseWheel and OnContextMenu (screen).
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnMouseLeave();
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // The parent's side of owner drawing: offered to the control first (reflection).
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // WM_SYSCOLORCHANGE: Default(); a top-level window then sends it to every window inside it.
    virtual void OnSysColorChange();
    virtual void OnStyleChanged(int nStyleType, STYLESTRUCT* lpStyleStruct);
    virtual void OnSysCommand(UINT nID, LPARAM lParam);

    // The notification maps (ON_NOTIFY, ON_NOTIFY_EX, ON_NOTIFY_REFLECT, ON_NOTIFY_REFLECT_EX,
    // ON_CONTROL_REFLECT, ON_CONTROL_REFLECT_EX). A later entry for the same key replaces the
    // earlier one.
    void MapNotify(UINT nCode, UINT nID, std::function<void(NMHDR*, LRESULT*)> handler);
    void MapNotifyEx(UINT nCode, UINT nID, std::function<BOOL(UINT, NMHDR*, LRESULT*)> handler);
    void MapNotifyReflect(UINT nCode, std::function<void(NMHDR*, LRESULT*)> handler);
    void MapNotifyReflectEx(UINT nCode, std::function<BOOL(NMHDR*, LRESULT*)> handler);
    void MapControlReflect(WORD nCode, std::function<void()> handler);
    void MapControlReflectEx(WORD nCode, std::function<BOOL()> handler);

    template <class T> void MapNotify(UINT nCode, UINT nID, void (T::*handler)(NMHDR*, LRESULT*))
    {
        MapNotify(nCode, nID, [this, handler](NMHDR* p, LRESULT* r) { (static_cast<T*>(this)->*handler)(p, r); });
    }
    template <class T> void MapNotifyReflect(UINT nCode, void (T::*handler)(NMHDR*, LRESULT*))
    {
        MapNotifyReflect(nCode, [this, handler](NMHDR* p, LRESULT* r) { (static_cast<T*>(this)->*handler)(p, r); });
    }
    template <class T> void MapNotifyReflectEx(UINT nCode, BOOL (T::*handler)(NMHDR*, LRESULT*))
    {
        MapNotifyReflectEx(
            nCode, [this, handler](NMHDR* p, LRESULT* r) { return (static_cast<T*>(this)->*handler)(p, r); });
    }

    // Toolkit layer: makes the widget of this window kind (parentWidget may be null).
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // Toolkit layer: the window text as the widget shows it, and its update.
    virtual CString GetWidgetText() const;
    virtual void SetWidgetText(const CString& text);
    // Toolkit layer: the client area in the widget's own coordinates (client coordinates and
    // the children's positions start at its top-left). The base: the whole widget.
    virtual RECT GetClientAreaInWidget() const;
    // Toolkit layer: marks a client rectangle of the widget for repainting (null: all of it).
    virtual void InvalidateWidget(const RECT* lpRect, BOOL bErase);
    // Toolkit layer: TRUE while the message being delivered stands for a toolkit input event whose
    // own handling has not run yet (Default() would run it); FALSE for a message that was sent.
    bool IsDeliveringToolkitEvent(UINT message) const;
    // Toolkit layer: TRUE (the base) when the widget's input, focus, size and context-menu events
    // are to be turned into messages by the layer, with the toolkit's handling as the default; a
    // window kind whose widget turns its events into messages itself answers FALSE.
    virtual bool TranslatesWidgetEvents() const { return true; }
    // Creates the widget and the window with the fields set; sends WM_CREATE; shows the window
    // when the style has WS_VISIBLE.
    BOOL CreateWindowOfKind(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID);
    // Destroys the window at once, PostNcDestroy included: for callers that know no handler of
    // the window is running (the end of a modal loop).
    void DestroyWindowNow();

    CWnd* m_pParentWnd = nullptr;
    int m_nID = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;

private:
    friend struct CWndImpl;
    void TearDown();
    void FinishDestroy();
    void OnTimerEvent(UINT_PTR nIDEvent);
    // SendMessage's delivery: WindowProc with the message kept for Default().
    LRESULT Deliver(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    std::unique_ptr<CWndImpl> m_pImpl;
    std::vector<CWnd*> m_children;
    CString m_strText;
    bool m_bCreated = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<CurrentMessage> m_current;
    std::map<std::pair<UINT, UINT>, std::function<BOOL(UINT, NMHDR*, LRESULT*)>> m_notify;
    std::map<UINT, std::function<BOOL(NMHDR*, LRESULT*)>> m_notifyReflect;
    std::map<WORD, std::function<BOOL()>> m_controlReflect;
    CFont m_font;
};

// Mouse-leave tracking: the window named by hwndTrack receives WM_MOUSELEAVE once, when the
// pointer next leaves it (TME_CANCEL withdraws the request). FALSE for a window that is gone.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack);

// The number of the registered message lpString: the same for the same name for the program's
// run, from 0xC000 on.
UINT RegisterWindowMessage(LPCTSTR lpString);

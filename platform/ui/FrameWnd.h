// CFrameWnd: a top-level frame window with a menu bar from a menu template, a title from the
// string table, an icon and an accelerator table of the same resource id, and control bars
// (toolbar, status bar) docked at its sides. Commands from its menu, its bars and its
// accelerators (and those run through it) are routed to the active view, then the frame, then
// the application; before a menu opens and whenever the program is idle, the update handlers
// along the same route set the items' and buttons' enabled and ticked states, and items nobody
// handles are disabled. A frame may hold a view of a document (LoadFrame with a create context).
// Frames are made with new and delete themselves when their window is destroyed.
#pragma once

#include "platform/ui/AccelTable.h"
#include "platform/ui/Wnd.h"

#include <functional>

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
class QMenu;

// What a frame creates its view from: the view's factory and the document it shows.
struct CCreateContext {
    std::function<CView*()> m_pNewViewClass;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

// Standard command and control ids of the framework.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001; // 57345: "Ready"
constexpr UINT ID_INDICATOR_CAP = 0xE701; // 59137
constexpr UINT ID_INDICATOR_NUM = 0xE702; // 59138
constexpr UINT ID_INDICATOR_SCRL = 0xE703; // 59139
constexpr UINT AFX_IDW_TOOLBAR = 0xE800; // 59392
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801; // 59393
constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900; // 59648
constexpr UINT ID_HELP_INDEX = 0xE142; // 57666
constexpr UINT ID_HELP_FINDER = 0xE143; // 57667
constexpr UINT ID_HELP_USING = 0xE144; // 57668
constexpr UINT ID_CONTEXT_HELP = 0xE145; // 57669
constexpr UINT ID_HELP = 0xE146; // 57670
constexpr UINT ID_DEFAULT_HELP = 0xE147; // 57671
constexpr UINT ID_NEXT_PANE = 0xE150; // 57680
constexpr UINT ID_PREV_PANE = 0xE151; // 57681
// Help contexts: a frame's is HID_BASE_RESOURCE plus its resource id.
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame (not shown): the menu, icon and accelerators nIDResource when there are
    // some, the title string nIDResource (the application's name when there is none), and with
    // a context its view of the context's document. FALSE when the creation fails; the object
    // then stays with the caller.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // The view that gets commands first (null: none). Set when the frame's view is made active;
    // a destroyed view takes itself out.
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document (null: none).
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this frame; an MDI frame answers its active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Makes the frame's view the active one and shows the frame (nCmdShow -1: as it is).
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sends the initial update to the frame's views and makes the first one active; shows the
    // frame when bMakeVisible.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    void SetTitle(LPCTSTR lpszTitle);
    const CString& GetTitle() const { return m_strTitle; }
    // Sets the window text from the title and, with FWS_ADDTOTITLE, the active document's.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // Routes: the active view, this frame's map, the application.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Translates the frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The accelerator table in force for the frame: its own (null: none).
    virtual HACCEL GetDefaultAccelerator();

    // Brings every menu item's enabled and ticked state up to date through the routing (done
    // before each popup opens).
    void UpdateMenuStates();
    // The state the menu shows for command nID; FALSE when the menu has no such item.
    BOOL GetMenuItemState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const;
    // The idle update: the control bars' buttons and panes from the update handlers, and the
    // title. Runs whenever the event loop has nothing left to do.
    virtual void OnIdleUpdateCmdUI();

    // Control bars: the bar with the id among the frame's children (null: none), showing and
    // hiding it, docking.
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The sides where bars may dock (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar at the first side its style and the frame allow (top, bottom, left, right).
    void DockControlBar(CControlBar* pBar);
    // The message pane of the status bar: a text, or a string's prompt (the text before its
    // "\n"); the idle message AFX_IDS_IDLEMESSAGE when nID has no prompt.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    // Help commands as the framework routes them: F1 (ID_HELP) and Shift+F1 (ID_CONTEXT_HELP)
    // ask the application for the help of the active frame's context; ID_HELP_FINDER and
    // ID_DEFAULT_HELP for the help contents. Derived frames map those they offer.
    void OnHelp();
    void OnContextHelp();
    void OnHelpFinder();
    // The help context of the frame: HID_BASE_RESOURCE plus its resource id.
    DWORD GetHelpContext() const { return HID_BASE_RESOURCE + m_nIDResource; }

    // View "&Toolbar" and "&Status Bar": show or hide the bar of that id; ticked while shown. A
    // frame inside another (a document frame) without that bar leaves both to the frame around
    // it, which decides; an outermost frame without the bar greys them.
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // The lock-key panes: enabled (their text shown) while the key is on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

protected:
    // WM_CREATE: creates the client area (OnCreateClient); -1 when that fails.
    int OnCreate() override;
    // WM_CLOSE: a frame of a document's only view closes the document (which destroys its
    // frames); any other frame destroys itself.
    void OnClose() override;
    // Creates what fills the frame: the context's view, if any.
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // Creates the context's view as child nID of the frame, in the context's document.
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Toolkit layer: makes widget what fills the frame.
    virtual void SetClientWidget(QWidget* widget);
    // Deletes the frame object.
    void PostNcDestroy() override;
    void OnDestroy() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

    UINT m_nIDResource = 0;
    HACCEL m_hAccelTable = nullptr;
    DWORD m_dwDockStyle = 0;

private:
    friend class CView;
    CView* m_pActiveView = nullptr;
    CCreateContext* m_pCreateContext = nullptr; // during LoadFrame
    CString m_strTitle;
};

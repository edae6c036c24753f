// CFrameWnd: a top-level frame window with a menu bar from a menu template and a title from the
// string table. Commands from its menu (and those run through it) are routed to the active view,
// then the frame, then the application; before a menu opens, the update handlers along the same
// route set its items' enabled and ticked states, and items nobody handles are disabled.
// Frames are made with new and delete themselves when their window is destroyed.
#pragma once

#include "platform/ui/Wnd.h"

class CFrameWnd : public CWnd {
public:
    // Creates the frame (not shown): the menu nIDResource when there is one, the title string
    // nIDResource (the application's name when there is none). FALSE when the creation fails;
    // the object then stays with the caller.
    virtual BOOL LoadFrame(
        UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* pParentWnd = nullptr);

    // The view that gets commands first (null: none). Whoever destroys a view clears it here.
    CWnd* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CWnd* pView) { m_pActiveView = pView; }

    void SetTitle(LPCTSTR lpszTitle);
    const CString& GetTitle() const { return m_strTitle; }

    // Routes: the active view, this frame's map, the application.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Brings every menu item's enabled and ticked state up to date through the routing (done
    // before each popup opens).
    void UpdateMenuStates();
    // The state the menu shows for command nID; FALSE when the menu has no such item.
    BOOL GetMenuItemState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const;

protected:
    // WM_CREATE: creates the client area (OnCreateClient); -1 when that fails.
    int OnCreate() override;
    // Creates what fills the frame; the base has nothing to create.
    virtual BOOL OnCreateClient();
    // Deletes the frame object.
    void PostNcDestroy() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

    UINT m_nIDResource = 0;

private:
    // Updates the items of one popup (a toolkit menu).
    void UpdatePopup(class QMenu* menu);

    CWnd* m_pActiveView = nullptr;
    CString m_strTitle;
};

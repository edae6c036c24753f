// CCmdUI: the state of one command item (menu entry) asked of the update handlers before the
// item is shown. Items whose command nobody handles are shown disabled.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CCmdTarget;

class CCmdUI {
public:
    explicit CCmdUI(UINT nID)
        : m_nID(nID)
    {
    }
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clear, 1 ticked (2, indeterminate, shows as ticked).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(const CString& text);
    // Called by an update handler that does not decide about the item (a frame without the bar
    // of a View command): the update goes on along the route as if this handler were not there.
    void ContinueRouting() { m_bContinueRouting = true; }

    // Routes the update through target; when no update handler answered and disableIfNoHandler
    // is set, the item is enabled exactly when target routes a command handler for the id.
    void DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    UINT m_nID;
    bool m_bHandled = false;
    bool m_bContinueRouting = false;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bTextSet = false;
    CString m_strText;
};

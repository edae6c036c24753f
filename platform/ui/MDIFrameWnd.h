// CMDIFrameWnd: the main frame of a multiple-document program: a frame whose client area is an
// MDI client (GetMDIClient) holding the document windows. It answers the Window menu's
// Cascade and Tile commands itself.
#pragma once

#include "platform/ui/FrameWnd.h"

#include <memory>

class CMDIClientWnd;

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The MDI client (null before the frame is created); WM_MDITILE and WM_MDICASCADE go here.
    CMDIClientWnd* GetMDIClient() const { return m_pMDIClient.get(); }
    void MDICascade();
    void MDITile(int nType);

protected:
    BOOL OnCreateClient() override;

private:
    std::unique_ptr<CMDIClientWnd> m_pMDIClient;
};

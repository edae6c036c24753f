// The main window: with two overviews open, two opened from the View menu, and the about box.
#include "app/MerivaneApp.h"
#include "app/Resource.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIFrameWnd.h"
#include "tests/screenshots/ShotRegistry.h"

#include <QWidget>

namespace {

// Closes every overview that is open (a fresh database opens them all at the start).
void CloseAllOverviews(shots::Context& ctx)
{
    CMerivaneApp& app = ctx.app;
    const std::pair<IRecordOverview * CMerivaneApp::*, void (CMerivaneApp::*)()> all[] = {
        { &CMerivaneApp::m_pTavView, &CMerivaneApp::ToggleTavView },
        { &CMerivaneApp::m_pDIDView, &CMerivaneApp::ToggleDIDView },
        { &CMerivaneApp::m_pExtLengthView, &CMerivaneApp::ToggleExtLengthView },
        { &CMerivaneApp::m_pIntNrView, &CMerivaneApp::ToggleIntNrView },
        { &CMerivaneApp::m_pLocResView, &CMerivaneApp::ToggleLocResView },
        { &CMerivaneApp::m_pLocView, &CMerivaneApp::ToggleLocView },
        { &CMerivaneApp::m_pMailboxView, &CMerivaneApp::ToggleMailboxView },
        { &CMerivaneApp::m_pExternalDiallerView, &CMerivaneApp::ToggleExternalDiallerView },
        { &CMerivaneApp::m_pWebBoxView, &CMerivaneApp::ToggleWebBoxView },
        { &CMerivaneApp::m_pWebBoxVarDidView, &CMerivaneApp::ToggleWebBoxVarDidView },
    };
    for (const auto& [slot, toggle] : all)
        if (app.*slot)
            (app.*toggle)();
    ctx.Settle();
}

} // namespace

MERIVANE_SHOT("main-window")
{
    CloseAllOverviews(ctx);
    ctx.app.ToggleTavView();
    ctx.app.ToggleDIDView();
    if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(ctx.app.m_pMainWnd))
        pFrame->MDITile(static_cast<int>(MDITILE_VERTICAL));
    const bool saved = ctx.Save(ctx.app.m_pMainWnd->GetSafeWidget(), "main-window");
    ctx.app.ToggleTavView();
    ctx.app.ToggleDIDView();
    ctx.Settle();
    return saved;
}

// Opened one after the other from the View menu, as a user does: the DID overview at the top
// left, the TAV overview cascaded from it.
MERIVANE_SHOT("main-window-opened-from-view")
{
    CloseAllOverviews(ctx);
    CWnd* pMain = ctx.app.m_pMainWnd;
    pMain->SendMessage(WM_COMMAND, ID_VIEW_DID);
    pMain->SendMessage(WM_COMMAND, ID_VIEW_TAV);
    const bool saved = ctx.Save(pMain->GetSafeWidget(), "main-window-opened-from-view");
    CloseAllOverviews(ctx);
    return saved;
}

MERIVANE_SHOT("about-box")
{
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.PostCall([&] {
            saved = ctx.Save(dlg.GetSafeWidget(), "about-box");
            dlg.EndDialog(IDOK);
        });
    });
    ctx.app.ShowAboutBox();
    CDialog::SetModalHook(nullptr);
    return saved;
}

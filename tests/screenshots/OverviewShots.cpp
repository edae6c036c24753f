// The overviews with rows: DIDs, locations and Tavs, each maximised in the main window.
#include "app/MerivaneApp.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Wnd.h"
#include "store/DIDObject.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/screenshots/ShotRegistry.h"

#include <QWidget>

namespace {

// The records of the pictures, stored once as a user would through the apply functions.
void StoreRecords(CMerivaneApp& app)
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    const char16_t* tavs[] = { u"Amsterdam", u"Berlin", u"Copenhagen" };
    LONG ids[3] = { -1, -1, -1 };
    for (int i = 0; i < 3; ++i) {
        CTavObject tav;
        tav.m_strName = tavs[i];
        tav.m_nMaxLoggedIn = 40 + 10 * i;
        app.ApplyTavObject(tav);
        ids[i] = tav.m_nID;
    }
    const char16_t* dids[] = { u"020 5550110", u"020 5550102", u"030 7770001", u"0800 1234", u"020 5550101" };
    for (int i = 0; i < 5; ++i) {
        CDIDObject did;
        did.m_strDID = dids[i];
        did.m_nTavID = ids[i % 3];
        app.ApplyDIDObject(did);
    }
    for (int i = 1; i <= 6; ++i) {
        CLocObject loc;
        loc.m_strName.Format(u"Desk %d", i);
        loc.m_strComputerName.Format(u"WS-%03d", 100 + i);
        loc.m_strNumber.Format(u"%d", 2000 + i);
        loc.m_strTavIDs.Format(i % 2 ? u"%ld,%ld" : u"%ld", ids[0], ids[1]);
        loc.m_nTavIDToStoreStats = ids[0];
        loc.m_bRecord = i % 3 != 0;
        app.ApplyLocObject(loc);
    }
    // The data sources come after the locations, whose stores write to every Tav database they name.
    for (int i = 0; i < 3; ++i) {
        CTavObject tav = *CTavObject::m_Map.GetAt(ids[i]);
        tav.m_strDSN.Format(u"DSN=halvorn_TAV%d;UID=merivane", i + 1);
        app.ApplyTavObject(tav);
    }
}

// Opens the overview (when it is not open), shows it maximised in the main window and saves the
// picture; the overview is left as it was found.
bool ShootOverview(shots::Context& ctx, IRecordOverview* CMerivaneApp::*slot, void (CMerivaneApp::*toggle)(),
    const std::string& name)
{
    StoreRecords(ctx.app);
    const bool wasOpen = ctx.app.*slot != nullptr;
    if (!wasOpen)
        (ctx.app.*toggle)();
    ctx.Settle();
    auto* pView = dynamic_cast<CWnd*>(ctx.app.*slot);
    auto* pChild = pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
    if (!pChild)
        return false;
    pChild->MDIActivate();
    pChild->ShowWindow(SW_SHOWMAXIMIZED);
    const bool saved = ctx.Save(ctx.app.m_pMainWnd->GetSafeWidget(), name);
    pChild->ShowWindow(SW_RESTORE);
    if (!wasOpen)
        (ctx.app.*toggle)();
    ctx.Settle();
    return saved;
}

} // namespace

MERIVANE_SHOT("overview-did")
{
    return ShootOverview(ctx, &CMerivaneApp::m_pDIDView, &CMerivaneApp::ToggleDIDView, "overview-did");
}

MERIVANE_SHOT("overview-locations")
{
    return ShootOverview(ctx, &CMerivaneApp::m_pLocView, &CMerivaneApp::ToggleLocView, "overview-locations");
}

MERIVANE_SHOT("overview-tav")
{
    return ShootOverview(ctx, &CMerivaneApp::m_pTavView, &CMerivaneApp::ToggleTavView, "overview-tav");
}

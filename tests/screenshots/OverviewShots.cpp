// The overviews with rows: DIDs, locations and Tavs, each maximised in the main window; the
// location overview sorted descending by a header click with a column hidden through the header's
// menu, that menu open, a label tip over a cut-off cell, and the DID overview after the desktop
// switched to dark colours.
#include "app/MerivaneApp.h"
#include "app/records/OverviewView.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "store/DIDObject.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/screenshots/ShotRegistry.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// Opens the overview (when it is not open), shows it maximised in the main window, lets `act`
// work on it and take the pictures; the overview is left as it was found.
bool WithOverview(shots::Context& ctx, IRecordOverview* CMerivaneApp::*slot, void (CMerivaneApp::*toggle)(),
    const std::function<bool(COverviewView&)>& act)
{
    StoreRecords(ctx.app);
    const bool wasOpen = ctx.app.*slot != nullptr;
    if (!wasOpen)
        (ctx.app.*toggle)();
    ctx.Settle();
    auto* pView = dynamic_cast<COverviewView*>(ctx.app.*slot);
    auto* pChild = pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
    if (!pChild)
        return false;
    pChild->MDIActivate();
    pChild->ShowWindow(SW_SHOWMAXIMIZED);
    ctx.app.m_pMainWnd->GetSafeWidget()->activateWindow();
    ctx.Settle();
    const bool saved = act(*pView);
    pChild->ShowWindow(SW_RESTORE);
    if (!wasOpen)
        (ctx.app.*toggle)();
    ctx.Settle();
    return saved;
}

bool ShootOverview(
    shots::Context& ctx, IRecordOverview* CMerivaneApp::*slot, void (CMerivaneApp::*toggle)(), const std::string& name)
{
    return WithOverview(
        ctx, slot, toggle, [&](COverviewView&) { return ctx.Save(ctx.app.m_pMainWnd->GetSafeWidget(), name); });
}

QWidget* HeaderViewport(COverviewView& view)
{
    return static_cast<QHeaderView*>(view.GetHeaderCtrl()->GetSafeWidget())->viewport();
}

// A left click in the middle of the header of a real column, as the user makes it.
void ClickHeader(COverviewView& view, int nReal)
{
    RECT rc;
    view.GetHeaderCtrl()->GetItemRect(nReal, &rc);
    const QPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    QCursor::setPos(HeaderViewport(view)->mapToGlobal(at));
    QTest::mouseClick(HeaderViewport(view), Qt::LeftButton, Qt::NoModifier, at);
    AfxPumpMessages();
}

// A right click on the header opens its menu; `whileOpen` runs with the menu shown, then the entry
// titled `choose` is chosen (none: the menu is closed). False when no menu opened or no such entry.
bool HeaderMenu(COverviewView& view, const QString& choose, const std::function<void()>& whileOpen)
{
    bool opened = false, chosen = choose.isEmpty();
    CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT) {
        opened = true;
        QTimer::singleShot(50, menu, [&, menu] {
            if (whileOpen)
                whileOpen();
            for (QAction* a : menu->actions())
                if (!chosen && a->text() == choose) {
                    chosen = true;
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
    });
    // The menu opens where the pointer is.
    const QPoint at(30, 8);
    QCursor::setPos(HeaderViewport(view)->mapToGlobal(at));
    QTest::mouseClick(HeaderViewport(view), Qt::RightButton, Qt::NoModifier, at);
    CMenu::SetTrackHook(nullptr);
    AfxPumpMessages();
    return opened && chosen;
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

// The location overview sorted descending by its names (two header clicks) with the computer
// names hidden through the header's menu; then that menu open again, the hidden column unticked.
MERIVANE_SHOT("overview-sorted-hidden-column")
{
    return WithOverview(ctx, &CMerivaneApp::m_pLocView, &CMerivaneApp::ToggleLocView, [&](COverviewView& view) {
        ClickHeader(view, 1);
        ClickHeader(view, 1);
        if (!HeaderMenu(view, QStringLiteral("Computer Name"), nullptr))
            return false;
        QWidget* window = ctx.app.m_pMainWnd->GetSafeWidget();
        bool saved = ctx.Save(window, "overview-sorted-hidden-column");
        bool menuSaved = false;
        saved = HeaderMenu(view, QStringLiteral("Computer Name"), [&] {
            menuSaved = ctx.SaveWithPopups(window, "overview-header-menu");
        }) && saved;
        return saved && menuSaved;
    });
}

// The pointer resting on a location's Tavs cut off in their column: the tip shows them whole over
// the cell.
MERIVANE_SHOT("overview-label-tip")
{
    return WithOverview(ctx, &CMerivaneApp::m_pLocView, &CMerivaneApp::ToggleLocView, [&](COverviewView& view) {
        int nColumn = -1;
        for (int i = 0; i < view.GetHeaderCtrl()->GetItemCount(); ++i) {
            char16_t title[64] = {};
            HDITEM hdi {};
            hdi.mask = HDI_TEXT;
            hdi.pszText = title;
            hdi.cchTextMax = 64;
            view.GetHeaderCtrl()->GetItem(i, &hdi);
            if (CString(title) == CString(u"TAV Name"))
                nColumn = i;
        }
        RECT cell {};
        if (nColumn < 0 || !view.GetSubItemRect(2, nColumn, LVIR_LABEL, cell))
            return false;
        view.ClientToScreen(&cell);
        auto* viewport = static_cast<QAbstractScrollArea*>(view.GetSafeWidget())->viewport();
        const QPoint at = viewport->mapFromGlobal(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        for (int x = at.x() - 30; x <= at.x(); x += 10) {
            QCursor::setPos(viewport->mapToGlobal(QPoint(x, at.y())));
            QTest::mouseMove(viewport, QPoint(x, at.y()));
            AfxPumpMessages();
        }
        return ctx.SaveWithPopups(ctx.app.m_pMainWnd->GetSafeWidget(), "overview-label-tip");
    });
}

namespace {

// The colours of a desktop switched to a dark scheme.
QPalette DarkPalette()
{
    QPalette dark = QApplication::palette();
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        { QPalette::Window, QColor(45, 45, 48) },
        { QPalette::WindowText, QColor(220, 220, 220) },
        { QPalette::Base, QColor(30, 30, 32) },
        { QPalette::AlternateBase, QColor(40, 40, 44) },
        { QPalette::Text, QColor(220, 220, 220) },
        { QPalette::Button, QColor(53, 53, 56) },
        { QPalette::ButtonText, QColor(220, 220, 220) },
        { QPalette::Light, QColor(80, 80, 84) },
        { QPalette::Midlight, QColor(66, 66, 70) },
        { QPalette::Mid, QColor(40, 40, 42) },
        { QPalette::Dark, QColor(25, 25, 27) },
        { QPalette::Shadow, QColor(10, 10, 10) },
        { QPalette::Highlight, QColor(42, 130, 218) },
        { QPalette::HighlightedText, QColor(255, 255, 255) },
        { QPalette::ToolTipBase, QColor(60, 60, 64) },
        { QPalette::ToolTipText, QColor(220, 220, 220) },
        { QPalette::Link, QColor(110, 170, 255) },
    };
    for (const auto& r : roles)
        dark.setColor(r.role, r.colour);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return dark;
}

} // namespace

// The DID overview, sorted by its Tavs, after the desktop's colours turned dark: the rows take the
// window, text and selection colours, the sorted column its tint across each cell.
MERIVANE_SHOT("overview-dark-palette")
{
    return WithOverview(ctx, &CMerivaneApp::m_pDIDView, &CMerivaneApp::ToggleDIDView, [&](COverviewView& view) {
        ClickHeader(view, 1);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        ctx.Settle();
        view.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        view.SetFocus();
        const bool saved1 = ctx.Save(ctx.app.m_pMainWnd->GetSafeWidget(), "overview-dark-palette");
        view.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        QApplication::setPalette(saved);
        ctx.Settle();
        return saved1;
    });
}

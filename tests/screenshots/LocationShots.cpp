// The location page for a regular phone, for a VOIP soft phone and for each type, and the count
// dialog and the progress window of a confirmed paste.
#include "app/MerivaneApp.h"
#include "app/NumPasteDlg.h"
#include "app/PasteProgressDlg.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/UserInput.h"

#include <functional>
#include <string>

namespace {

// The location page over record in its sheet, pictured once steps have run.
bool ShootPage(shots::Context& ctx, CLocObject& record, const std::string& name, std::function<void(CLocPage&)> steps)
{
    // Builds the location page over record inside a sheet owned by the main window, runs steps
    // once the sheet is up, and saves its picture; the record is only read by the page and never
    // stored.
    CLocPage page;
    page.m_pRecord = &record;
    CPropertySheet sheet(IDS_LOC_PROPERTIES, ctx.app.m_pMainWnd);
    sheet.AddPage(&page);
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        // The hook sees every modal dialog, so one that steps might open is left to run on its
        // own.
        if (&dlg != &sheet)
            return;
        // Posted so that the steps run inside the sheet's modal loop, after the sheet is shown.
        dlg.PostCall([&] {
            testsupport::ActivateWindow(dlg.GetSafeWidget());
            steps(page);
            saved = ctx.Save(dlg.GetSafeWidget(), name);
            dlg.EndDialog(IDCANCEL);
        });
    });
    sheet.DoModal();
    // The hook is cleared so that dialogs after this shot are not caught by it.
    CDialog::SetModalHook(nullptr);
    return saved;
}

// Returns the id of the new Tav, or -1 when the apply fails.
LONG StoreTav(CMerivaneApp& app, const char16_t* name)
{
    CTavObject tav;
    tav.m_strName = name;
    return app.ApplyTavObject(tav) ? tav.m_nID : -1;
}

} // namespace

MERIVANE_SHOT("location-page-regular")
{
    const LONG nTav = StoreTav(ctx.app, u"Harbour 2");
    CLocObject record;
    record.m_nID = 17;
    record.m_strName = u"Desk 17";
    record.m_strDescription = u"First floor, by the window";
    record.m_nLocationType = LOCATION_REGULAR_PHONE;
    record.m_strNumber = u"4117";
    // The Tav list holds the id as decimal text; an id of 5, for example, gives "5".
    record.m_strTavIDs.Format(u"%ld", nTav);
    record.m_nTavIDToStoreStats = nTav;
    return ShootPage(
        ctx, record, "location-page-regular", [](CLocPage& page) { page.GetDlgItem(IDC_LOC_NAME)->SetFocus(); });
}

MERIVANE_SHOT("location-page-voip-softphone")
{
    CLocObject record;
    record.m_nID = 18;
    record.m_strName = u"Home office 3";
    record.m_nLocationType = LOCATION_VOIP;
    record.m_strNumber = u"2203@10.1.2.3";
    // Space acts on the focused soft-phone control before the picture is taken.
    return ShootPage(ctx, record, "location-page-voip-softphone", [](CLocPage& page) {
        page.GetDlgItem(IDC_LOC_CATI_SOFT_PHONE)->SetFocus();
        testsupport::PressKey(Qt::Key_Space);
    });
}

// One picture a location type, the number field and what goes with the type shown.
MERIVANE_SHOT("location-page-types")
{
    // Indexed by location type, from 0 up to LOCATION_TYPE_COUNT - 1, so the names must keep the
    // type order.
    static const char* const kNames[LOCATION_TYPE_COUNT] = { "regular-phone", "phone-with-headset",
        "external-without-did", "external-with-did", "voip", "external-tapi", "external-csta", "external-dialler" };
    bool saved = true;
    for (int nType = 0; nType < LOCATION_TYPE_COUNT; ++nType) {
        CLocObject record;
        // Ids start at 20, so type 4, for example, gets 24.
        record.m_nID = 20 + nType;
        record.m_strName.Format(u"Type %d", nType);
        record.m_nLocationType = nType;
        record.m_strNumber = nType == LOCATION_VOIP ? u"2203@10.1.2.3" : u"4120";
        saved = ShootPage(ctx, record, std::string("location-page-type-") + kNames[nType], [](CLocPage& page) {
            page.GetDlgItem(IDC_LOC_TYPE)->SetFocus();
        }) && saved;
    }
    return saved;
}

MERIVANE_SHOT("paste-count-dialog")
{
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.PostCall([&] {
            testsupport::ActivateWindow(dlg.GetSafeWidget());
            dlg.GetDlgItem(IDC_NUM_PASTE_COUNT)->SetFocus();
            // Ctrl+A selects the field's current text, so the typed 25 replaces it.
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeText("25");
            saved = ctx.Save(dlg.GetSafeWidget(), "paste-count-dialog");
            dlg.EndDialog(IDCANCEL);
        });
    });
    CNumPasteDlg dlg;
    dlg.DoModal();
    CDialog::SetModalHook(nullptr);
    return saved;
}

MERIVANE_SHOT("paste-progress")
{
    bool saved = false;
    int nDone = 1250;
    CPasteProgressDlg* pShown = nullptr;
    // The callback runs only when the dialog calls it, by which time pShown points at dlg; it
    // shows 1250 of 10000 done.
    CPasteProgressDlg dlg([&] {
        pShown->SetProgress(nDone, 10000);
        return true;
    });
    pShown = &dlg;
    CDialog::SetModalHook([&](CDialog& shown) {
        shown.PostCall([&] {
            testsupport::ActivateWindow(shown.GetSafeWidget());
            saved = ctx.Save(shown.GetSafeWidget(), "paste-progress");
            // Nothing here calls EndDialog, so Escape is what has to end the dialog.
            testsupport::PressKey(Qt::Key_Escape);
        });
    });
    dlg.DoModal();
    CDialog::SetModalHook(nullptr);
    return saved;
}

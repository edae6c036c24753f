// The record sheets: a new DID with a number typed and the limit set, a new external number
// length with its lengths, and a Tav's properties.
#include "app/MerivaneApp.h"
#include "app/PageResource.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "store/TavObject.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/UserInput.h"

#include <QTest>

namespace {

// Runs open, and pictures the sheet it shows after prepare has acted on its page.
bool ShootSheet(shots::Context& ctx, const std::string& name, std::function<void(CPropertyPage&)> prepare,
    std::function<void()> open)
{
    // Stays false when the hook never sees a property sheet, or when the posted call never runs;
    // the shot then fails.
    bool saved = false;
    // The hook goes in before open so it catches the modal sheet that open starts; it comes out
    // again once open has returned.
    CDialog::SetModalHook([&](CDialog& dlg) {
        auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg);
        // Any other modal dialog runs on untouched.
        if (!pSheet)
            return;
        // The work is posted rather than done in the hook, so it runs after the hook has returned.
        pSheet->PostCall([&, pSheet] {
            testsupport::ActivateWindow(pSheet->GetSafeWidget());
            // Only the active page is prepared; a sheet with no active page is pictured as it is.
            if (CPropertyPage* pPage = pSheet->GetActivePage())
                prepare(*pPage);
            // Lays out and paints the typed text and the clicked box before the picture.
            ctx.Settle();
            saved = ctx.Save(pSheet->GetSafeWidget(), name);
            // Cancel, so nothing typed is stored; this ends the sheet and lets open return.
            pSheet->EndDialog(IDCANCEL);
        });
    });
    open();
    CDialog::SetModalHook(nullptr);
    return saved;
}

} // namespace

MERIVANE_SHOT("did-sheet")
{
    return ShootSheet(
        ctx, "did-sheet",
        [](CPropertyPage& page) {
            page.GetDlgItem(IDC_DID_NUMBER)->SetFocus();
            testsupport::TypeText("0301 555 1234");
            QTest::mouseClick(page.GetDlgItem(IDC_DID_LIMIT_CALLS)->GetSafeWidget(), Qt::LeftButton);
            page.GetDlgItem(IDC_DID_MAX_CALLS)->SetFocus();
            // Ctrl+A selects what the box already holds, so "25" replaces it instead of being
            // added to it.
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeText("25");
        },
        [&] { ctx.app.OnNewDID(); });
}

MERIVANE_SHOT("ext-length-sheet")
{
    return ShootSheet(
        ctx, "ext-length-sheet",
        [](CPropertyPage& page) {
            page.GetDlgItem(IDC_EXT_LENGTH_PREFIX)->SetFocus();
            testsupport::TypeText("0049");
            page.GetDlgItem(IDC_EXT_LENGTH_MIN)->SetFocus();
            // The same select-all as on the DID page, for both lengths.
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeText("6");
            page.GetDlgItem(IDC_EXT_LENGTH_MAX)->SetFocus();
            testsupport::PressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeText("12");
        },
        [&] { ctx.app.OnNewExtLength(); });
}

MERIVANE_SHOT("tav-sheet")
{
    CTavObject tav;
    tav.m_strName = u"Harbour";
    tav.m_strDescription = u"Contact centre at the harbour office";
    tav.m_strDSN = u"Harbour_TAV";
    tav.m_strIPAddress = u"10.1.2.3";
    tav.m_nMaxLoggedIn = 40;
    tav.m_nApplicationID = 3;
    tav.m_nLCRTable = 7;
    // The Tav is stored first so that it has an ID whose properties can be opened; if storing
    // fails, no sheet opens and the shot fails.
    if (!ctx.app.ApplyTavObject(tav))
        return false;
    // tav.m_nID is the ID that ApplyTavObject left in tav.
    return ShootSheet(
        ctx, "tav-sheet", [](CPropertyPage& page) { page.GetDlgItem(IDC_TAV_NAME)->SetFocus(); },
        [&] { ctx.app.OpenRecordProperties(OVERVIEW_TAV, tav.m_nID, ctx.app.m_pMainWnd); });
}

// The selection dialog in multiple mode over three Tav records, two of them chosen, and in single
// mode with a chosen name wider than the list.
#include "app/MerivaneApp.h"
#include "app/SelectDlg.h"
#include "platform/ui/Dialog.h"
#include "store/TavObject.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/UserInput.h"

namespace {

// Runs the dialog, takes its picture with the list focused, and cancels it.
bool SaveShown(shots::Context& ctx, CSelectDlg& dlg, const char* name)
{
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& shown) {
        shown.PostCall([&] {
            testsupport::ActivateWindow(shown.GetSafeWidget());
            shown.GetDlgItem(IDC_SELECT_LIST)->SetFocus();
            saved = ctx.Save(shown.GetSafeWidget(), name);
            shown.EndDialog(IDCANCEL);
        });
    });
    dlg.DoModal();
    CDialog::SetModalHook(nullptr);
    return saved;
}

} // namespace

MERIVANE_SHOT("select-dialog")
{
    CDWordArray chosen;
    for (const char16_t* name : { u"Harbour 2", u"Harbour 10", u"Main office" }) {
        CTavObject tav;
        tav.m_strName = name;
        if (!ctx.app.ApplyTavObject(tav))
            return false;
        if (chosen.GetSize() < 2)
            chosen.Add(static_cast<DWORD>(tav.m_nID));
    }
    CSelectDlg dlg(chosen, SELECT_TAV, TRUE);
    return SaveShown(ctx, dlg, "select-dialog");
}

// The selection dialog in single mode with a chosen Tav whose name is wider than the list: the
// list shows the start of every row, icons included.
MERIVANE_SHOT("select-dialog-long-name")
{
    LONG nChosen = -1;
    for (const char16_t* name :
        { u"Harbour 2", u"North harbour exchange, second floor, switch room", u"Main office" }) {
        CTavObject tav;
        tav.m_strName = name;
        if (!ctx.app.ApplyTavObject(tav))
            return false;
        if (CString(name).GetLength() > 40)
            nChosen = tav.m_nID;
    }
    CSelectDlg dlg(nChosen, SELECT_TAV, TRUE);
    return SaveShown(ctx, dlg, "select-dialog-long-name");
}

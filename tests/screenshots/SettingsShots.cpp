// The settings dialog with a changed row and the restart note.
#include "app/MerivaneApp.h"
#include "app/SettingsDlg.h"
#include "platform/ui/Dialog.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/UserInput.h"

#include <QWidget>

MERIVANE_SHOT("settings-dialog")
{
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.PostCall([&] {
            auto& settings = dynamic_cast<CSettingsDlg&>(dlg);
            CMFCPropertyGridCtrl& grid = settings.GetGrid();
            testsupport::ActivateWindow(dlg.GetSafeWidget());
            // "Message Delay" typed as 30 (a changed row, bold) ...
            CMFCPropertyGridProperty* pQuorvex = grid.GetProperty(1);
            if (pQuorvex && grid.EditItem(pQuorvex->GetSubItem(1))) {
                testsupport::TypeText(QStringLiteral("30"));
                testsupport::PressKey(Qt::Key_Return);
            }
            // ... and "Is Quorvex" switched, which needs a restart: the red note.
            CMFCPropertyGridProperty* pIsQuorvex = grid.GetProperty(0) ? grid.GetProperty(0)->GetSubItem(0) : nullptr;
            if (pIsQuorvex && grid.EditItem(pIsQuorvex))
                testsupport::PressKey(pIsQuorvex->FormatProperty() == CString(u"No") ? Qt::Key_Up : Qt::Key_Down);
            ctx.Settle();
            saved = ctx.Save(dlg.GetSafeWidget(), "settings-dialog");
            dlg.EndDialog(IDCANCEL);
        });
    });
    ctx.app.OnSettings();
    CDialog::SetModalHook(nullptr);
    return saved;
}

// The location restriction page with its destinations, one cell being edited.
#include "app/LocResPage.h"
#include "app/records/RecordPages.h"
#include "platform/ui/PropertySheet.h"
#include "store/LocResObject.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/UserInput.h"

#include <QWidget>

#include <memory>

// Pictures the location restriction page over a record with three forbidden destinations, with one
// cell open for editing and text typed into it.
MERIVANE_SHOT("loc-res-page")
{
    CLocResObject record;
    record.m_strName = u"Front office";
    record.m_bInternalCalls = TRUE;
    record.m_bExternalCalls = TRUE;
    for (auto [number, description] : { std::pair { u"0044", u"United Kingdom" }, std::pair { u"0900*", u"Premium rate" },
             std::pair { u"118*", u"Directory enquiries" } }) {
        auto* d = new CForbiddenDestination;
        d->m_strDestination = number;
        d->m_strDestinationDescription = description;
        record.AddForbiddenDestination(d);
    }
    // The page comes from the record page factory for OVERVIEW_LOC_RES; the cast assumes that it
    // is a CLocResPage, which is needed to reach m_grid.
    std::unique_ptr<CPropertyPage> page(GetRecordPageFactory(OVERVIEW_LOC_RES)(record));
    auto* pPage = static_cast<CLocResPage*>(page.get());
    CPropertySheet sheet(203);
    sheet.AddPage(pPage);
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.PostCall([&] {
            testsupport::ActivateWindow(dlg.GetSafeWidget());
            // If the edit starts, End puts the caret after the cell's text, so " numbers" is
            // appended to it; if it does not start, the picture is taken without an editor.
            if (pPage->m_grid.BeginCellEdit(1, 1, nullptr)) {
                testsupport::PressKey(Qt::Key_End);
                testsupport::TypeText(QStringLiteral(" numbers"));
            }
            ctx.Settle();
            saved = ctx.Save(dlg.GetSafeWidget(), "loc-res-page");
            // Escape closes the editor without keeping the typed text.
            testsupport::PressKey(Qt::Key_Escape);
            // The closed editor goes from the event loop.
            ctx.Settle();
            dlg.EndDialog(IDCANCEL);
        });
    });
    sheet.DoModal();
    CDialog::SetModalHook(nullptr);
    return saved;
}

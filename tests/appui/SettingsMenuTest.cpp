// Options "Settings" in the real main window's menu opens the settings dialog over the window.
#include "app/SettingsDlg.h"
#include "tests/appui/MainWindowFixture.h"

#include <QAction>
#include <QWidget>

namespace appui {
namespace {

    class SettingsMenuTest : public MainWindowTest { };

    TEST_P(SettingsMenuTest, OptionsSettingsOpensTheSettingsDialogOverTheMainWindow)
    {
        ASSERT_TRUE(Start());
        QAction* pItem = MenuAction(ID_SETTINGS);
        ASSERT_NE(pItem, nullptr);
        // Menu states are refreshed only after Settle, so the enabled check reads the item's
        // current state.
        Settle();
        Frame().UpdateMenuStates();
        EXPECT_TRUE(pItem->isEnabled());

        int nOpened = 0;
        QWidget* pOwner = nullptr;
        // Counts only the settings dialog and records its parent, then queues a cancel so the
        // modal run ends and trigger() can return.
        CDialog::SetModalHook([&](CDialog& dlg) {
            if (dlg.GetTemplateID() != IDD_SETTINGS)
                return;
            ++nOpened;
            pOwner = dlg.GetSafeWidget()->parentWidget();
            dlg.PostCall([&dlg] { dlg.EndDialog(IDCANCEL); });
        });
        pItem->trigger();
        // Cleared right away because the hook captures these locals by reference.
        CDialog::SetModalHook(nullptr);
        EXPECT_EQ(nOpened, 1);
        EXPECT_EQ(pOwner, Frame().GetSafeWidget());
        Stop();
    }

    INSTANTIATE_DATABASE_TEST(SettingsMenuTest);

} // namespace
} // namespace appui

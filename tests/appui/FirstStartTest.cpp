// A new user's first start, on the data sources the set-up registered (this run's main() did as
// the set-up does): the program makes its database, whose default locations and a location stored
// at once reach the database of the default Tav without any message.
#include "app/MerivaneApp.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "tests/appui/AppConfig.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UserInput.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A first start finds no main database and an empty Tav database, however often the run's tests
// are repeated: a database an earlier start made already holds the location this one adds.
void ForgetEarlierStarts()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    std::filesystem::remove(std::filesystem::path(data) / "Quendrel" / "Merivane.db");
    CDatabase tav;
    tav.OpenEx(u"DSN=halvorn_TAV", CDatabase::noOdbcDialog);
    tav.ExecuteSQL(u"DELETE FROM AllowedLocations");
}

TEST(FirstStartTest, TheNewDatabasesLocationsAndANewOneReachTheDefaultTavWithoutAMessage)
{
    ForgetEarlierStarts();
    // The configuration the run command writes for a first start.
    testsupport::TempDir dir;
    appui::WriteAppConfig(dir, u"DSN=Halvorn_Merivane", "IsQuorvex=0\n");
    testsupport::RecordingMessageSink messages;
    CMerivaneApp app;
    // Under a umask that leaves new files readable by every account, the database it makes (with
    // the mailbox passwords) is its owner's alone.
    const mode_t umask = ::umask(022);
    const BOOL bStarted = app.InitInstance();
    ::umask(umask);
    ASSERT_TRUE(bStarted);
    EXPECT_TRUE(messages.Messages().empty());
    struct stat info { };
    ASSERT_EQ(
        ::stat((std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Quendrel" / "Merivane.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The two locations the new database starts with are allowed on the default Tav from the start.
    const char16_t* const kAllowed = u"SELECT LocationID, LocationName, CatiUse, SupervisorUse FROM AllowedLocations "
                                     u"ORDER BY LocationID";
    EXPECT_EQ(testsupport::QueryRows(u"DSN=Halvorn_Merivane",
                  u"SELECT [LocationID], [LocationName], [TAVIDs] FROM [Locations] ORDER BY [LocationID]"),
        (std::vector<std::string> { "1|Agent VOIP|1", "2|Supervisor VOIP|1" }));
    EXPECT_EQ(testsupport::QueryRows(u"DSN=halvorn_TAV", kAllowed),
        (std::vector<std::string> { "1|Agent VOIP|1|1", "2|Supervisor VOIP|1|1" }));

    // File New "&Locations": the name typed, OK clicked.
    CDialog::SetModalHook([](CDialog& dlg) {
        auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg);
        if (!pSheet)
            return;
        dlg.PostCall([pSheet] {
            testsupport::ActivateWindow(pSheet->GetSafeWidget());
            pSheet->GetActivePage()->GetDlgItem(IDC_LOC_NAME)->SetFocus();
            testsupport::TypeText("Front desk");
            QTest::mouseClick(pSheet->GetDlgItem(IDOK)->GetSafeWidget(), Qt::LeftButton);
        });
    });
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_LOC);
    CDialog::SetModalHook(nullptr);
    for (const auto& message : messages.Messages())
        ADD_FAILURE() << message.text;

    const std::vector<std::string> stored = testsupport::QueryRows(u"DSN=Halvorn_Merivane",
        u"SELECT [LocationID], [LocationName], [TAVIDs] FROM [Locations] WHERE "
        u"[LocationName] = 'Front desk'");
    ASSERT_EQ(stored.size(), 1u);
    const std::string id = stored[0].substr(0, stored[0].find('|'));
    EXPECT_EQ(stored[0], id + "|Front desk|1");
    EXPECT_EQ(testsupport::QueryRows(u"DSN=halvorn_TAV", kAllowed),
        (std::vector<std::string> { "1|Agent VOIP|1|1", "2|Supervisor VOIP|1|1", id + "|Front desk|1|1" }));

    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TERMINATE_NOW);
    AfxPumpMessagesUntil([&] { return app.m_pMainWnd == nullptr; }, 5000);
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    CConfigStore::SetSearchPaths({});
}

} // namespace

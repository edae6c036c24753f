/*
 * Starts the full application against the test database and checks what start-up and shut-down
 * leave behind. The fixture writes a configuration file that turns server mode off before each
 * test, and clears the configuration search paths afterwards. Each test runs InitInstance, drives
 * the main window or the close request, pumps messages until the frame is gone, and then calls
 * ExitInstance. Count reads results straight from the database on its own connection, so the
 * checks see what the application stored.
 */
#include "app/MainFrame.h"
#include "app/MerivaneApp.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/MessageLoop.h"
#include "store/DBase.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "store/TavObject.h"
#include "tests/appui/AppConfig.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The application without server mode: its own configuration file says so (the one-time import
// takes it over), as the set-up does for the embedded database.
class StartupTest : public testsupport::DatabaseTest {
protected:
    // A skipped run writes no configuration; otherwise the file sets IsQuorvex=0.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        WriteConfig("IsQuorvex=0\n");
    }
    void TearDown() override
    {
        // Empty search paths keep this test's configuration folder from being found by later
        // tests.
        CConfigStore::SetSearchPaths({});
        DatabaseTest::TearDown();
    }

    void WriteConfig(const std::string& lines) { appui::WriteAppConfig(m_dir, ConnectString(), lines); }

    // Runs one query on a fresh connection with names quoted for the database, and returns the
    // first column of the first row as a long, or -1 when no row comes back.
    long Count(const CString& sql)
    {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.SetColumnKinds({ CDBValue::Long });
        statement.Execute(db.QuoteNames(sql));
        return statement.Fetch() ? statement.GetValue(0).AsLong() : -1;
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingMessageSink m_messages;
};

TEST_P(StartupTest, AnEmptyDatabaseGetsItsSchemaAndTheMainWindowComesUp)
{
    CMerivaneApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(m_messages.Messages().empty());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    // The main window must be a CMainFrame, not just any window.
    auto* pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetTitle(), CString(u"Merivane"));
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMAXIMIZED);
    EXPECT_GT(CTavObject::m_Map.GetCount(), 0);
    EXPECT_FALSE(app.m_bServerMode);
    EXPECT_EQ(app.m_pSocket, nullptr);

    // "&Terminate Now" ends it at once and records the (closed) overviews.
    pFrame->SendMessage(WM_COMMAND, ID_TERMINATE_NOW);
    // Waits at most 2000 ms for the frame to go away, then clears m_pMainWnd before ExitInstance.
    AfxPumpMessagesUntil([&] { return AfxGetMainWnd() == nullptr || app.m_pMainWnd == nullptr; }, 2000);
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    // ExitInstance empties the object map, and exactly one GeneralSettings row with ID 12 must be
    // stored afterwards.
    EXPECT_EQ(CTavObject::m_Map.GetCount(), 0);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [GeneralSettings] WHERE [ID] = 12"), 1);
}

TEST_P(StartupTest, ClosingWithoutServerModeEndsOnTheNextTick)
{
    CMerivaneApp app;
    ASSERT_TRUE(app.InitInstance());
    app.RequestClose();
    EXPECT_TRUE(app.m_bCloseReady);
    bool destroyed = false;
    // The assignment inside the lambda keeps the last check, so destroyed is false when the 3000
    // ms limit ends the pumping.
    AfxPumpMessagesUntil([&] { return destroyed = (AfxGetMainWnd() == nullptr); }, 3000);
    EXPECT_TRUE(destroyed) << "the frame was not destroyed by the timer";
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}

TEST_P(StartupTest, ADatabaseTheScriptCannotRepairEndsStartUpAfterTheSecondPass)
{
    // A view where the program's table belongs: neither loadable nor creatable.
    Exec(u"CREATE VIEW TAVs AS SELECT 1 AS x");
    // The view named TAVs makes both loading and creating the table fail.
    CMerivaneApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The script's own failure, then the second pass's messages; none from the first pass.
    auto shown = [&](const char16_t* context) {
        for (const auto& m : m_messages.Messages())
            if (m.text.Find(context) != -1)
                return true;
        return false;
    };
    EXPECT_TRUE(shown(u"' in MerivaneCreateAndCheck.sql"));
    EXPECT_TRUE(shown(u"' in CDBase::GetTavObjectList"));
    // The script's message must come first.
    EXPECT_EQ(m_messages.Messages()[0].text.Find(u"MerivaneCreateAndCheck.sql") != -1, true);
    app.ExitInstance();
}

TEST_P(StartupTest, TheConfigurationIsImportedOnce)
{
    WriteConfig("IsQuorvex=0\nShowComputerNames=1\n[NQSocket]\nMessageDelay=75\nRemoteHost=quorvex.example\n");
    {
        CMerivaneApp app;
        ASSERT_TRUE(app.InitInstance());
        // The first start imports the file and marks the import as done, so later starts skip it.
        EXPECT_TRUE(IsSettingsImportedFromRegistry());
        EXPECT_EQ(GetMessageDelay(), 60);
        EXPECT_EQ(GetRemoteHost(), CString(u"quorvex.example"));
        EXPECT_TRUE(app.m_bShowComputerNames);
        app.m_pMainWnd->DestroyWindow();
        AfxPumpMessagesUntil([] { return AfxGetMainWnd() == nullptr; }, 2000);
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }
    // Setting 3 is set: a changed file is not read again.
    WriteConfig("IsQuorvex=0\n[NQSocket]\nRemoteHost=other.example\n");
    // A new application on the same database, after the file has been rewritten.
    CMerivaneApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(GetRemoteHost(), CString(u"quorvex.example"));
    app.m_pMainWnd->DestroyWindow();
    AfxPumpMessagesUntil([] { return AfxGetMainWnd() == nullptr; }, 2000);
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}

// Runs every TEST_P above once for each database parameter the macro supplies.
INSTANTIATE_DATABASE_TEST(StartupTest);

} // namespace

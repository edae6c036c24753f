// The README's PostgreSQL set-up on a machine where the set-up for SQLite ran already: with the
// main database, Tav 1's own database and its data-source file made as the README says, the first
// start comes up without the Quorvex server, and Tav 1's locations go to its own database, never
// into the SQLite set-up's. Each command is read from README.md and run as written; only the
// example server, user, password and databases are this run's.
#include "app/MerivaneApp.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "store/LocObject.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/ReadmeText.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Set in the process that runs the set-up.
constexpr const char* kOwnProcess = "MERIVANE_TEST_SETUP_PROCESS";

// The rows of a query exactly as written, each as its columns' texts joined by "|".
std::vector<std::string> Rows(const CString& connect, const std::string& sql)
{
    return testsupport::QueryRows(connect, CString::FromUtf8(sql), {}, testsupport::SqlNames::AsWritten);
}

std::string Value(const CString& connect, const char16_t* key)
{
    return testsupport::ConnectValue(connect, key).ToUtf8();
}

// The README's data-source file with this run's server, user, password and database in place of
// the example's; false when the file lacks one of them.
bool PutRunValues(const std::string& path, const CString& connect)
{
    const std::pair<const char*, std::string> values[] = {
        { "Servername=", Value(connect, u"Server") },
        { "Port=", Value(connect, u"Port") },
        { "Database=", Value(connect, u"Database") },
        { "Username=", Value(connect, u"Uid") },
        { "Password=", Value(connect, u"Pwd") },
    };
    std::istringstream in(testsupport::ReadFileBytes(path));
    std::string out;
    size_t nPut = 0;
    for (std::string line; std::getline(in, line);) {
        for (const auto& [key, value] : values) {
            if (line.rfind(key, 0) == 0) {
                line = key + value;
                ++nPut;
            }
        }
        out += line + "\n";
    }
    testsupport::WriteFileBytes(path, out);
    return nPut == std::size(values);
}

// The driver manager keeps what it has read of a data source for a while, whichever file it came
// from, and other tests of this binary read the SQLite set-up's halvorn_TAV: the set-up runs in a
// process of its own, this binary again with that test alone.
TEST(PostgreSQLSetUpTest, TheReadmesSetUpGivesTav1ADatabaseOfItsOwnAndStartsWithoutAServer)
{
    if (!std::getenv("MERIVANE_TEST_PG"))
        GTEST_SKIP() << "MERIVANE_TEST_PG is not set: no PostgreSQL server for this test";
    testsupport::ScopedEnv env;
    env.Set(kOwnProcess, "1");
    EXPECT_EQ(testsupport::RunProgram(
                  "/proc/self/exe", { "--gtest_filter=PostgreSQLSetUpTest.RunsInAProcessOfItsOwn" }),
        0);
}

TEST(PostgreSQLSetUpTest, RunsInAProcessOfItsOwn)
{
    if (!std::getenv(kOwnProcess))
        GTEST_SKIP() << "part of TheReadmesSetUpGivesTav1ADatabaseOfItsOwnAndStartsWithoutAServer";
    testsupport::TestDatabase mainDb(testsupport::TestEngine::PostgreSQL);
    testsupport::TestDatabase tav1Db(testsupport::TestEngine::PostgreSQL);
    ASSERT_TRUE(mainDb.Available() && tav1Db.Available()) << mainDb.SkipReason();
    const CString& tav1 = tav1Db.ConnectString();

    // [Settings] as the README gives it, naming this run's main database.
    testsupport::TempDir dir;
    std::string settings;
    for (const std::string& line : testsupport::ReadmeCodeBlock("[Settings]"))
        settings += (line.rfind("MainDatabase=", 0) == 0 ? "MainDatabase=" + mainDb.ConnectString().ToUtf8() : line) + "\n";
    testsupport::WriteFileBytes(dir.File("Merivane.ini"), settings);
    CConfigStore::SetSearchPaths({ dir.File("Merivane.ini") });

    // Tav 1's AllowedLocations table, made as for a further Tav.
    std::string command = testsupport::ReadmeCodeLine("psql -h db.example -U tav -d tav2 -c ");
    const std::string example = "psql -h db.example -U tav -d tav2 ";
    ASSERT_EQ(command.compare(0, example.size(), example), 0);
    command = "PGPASSWORD='" + Value(tav1, u"Pwd") + "' psql -h " + Value(tav1, u"Server") + " -p " + Value(tav1, u"Port")
        + " -U " + Value(tav1, u"Uid") + " -d " + Value(tav1, u"Database") + " " + command.substr(example.size());
    ASSERT_EQ(testsupport::RunBashLine(command + " >/dev/null"), 0);

    // Its data source in a file of its own, which only its owner may read.
    const std::string home = std::getenv("HOME");
    ASSERT_EQ(testsupport::RunBashLine(testsupport::ReadmeCodeLine("(umask 077; printf '[halvorn_TAV]")), 0);
    const std::string file = home + "/.odbc-postgresql.ini";
    ASSERT_TRUE(testsupport::FileExists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(PutRunValues(file, tav1));

    // The start command's environment: the program started with it sees the same.
    std::string start = testsupport::ReadmeCodeLine("ODBCINI=");
    const std::string program = " build/app/merivane";
    ASSERT_GT(start.size(), program.size());
    ASSERT_EQ(start.substr(start.size() - program.size()), program);
    std::string odbcini;
    ASSERT_EQ(testsupport::RunBashLine(start.substr(0, start.size() - program.size()) + " printenv ODBCINI", &odbcini), 0);
    EXPECT_EQ(odbcini, file + "\n");
    testsupport::ScopedEnv env;
    env.Set("ODBCINI", file);

    // The SQLite set-up's Tav database holds locations of its own, with the ids the new
    // database's locations get.
    const CString sqliteTav = u"Driver=SQLite3;Database=" + CString::FromUtf8(std::string(std::getenv("XDG_DATA_HOME")))
        + u"/Quendrel/halvorn_TAV.db";
    std::vector<std::string> sqliteRows;
    {
        CDatabase db;
        db.OpenEx(sqliteTav, CDatabase::noOdbcDialog);
        db.ExecuteSQL(u"DELETE FROM AllowedLocations");
        CDBStatement statement(db);
        for (LONG nID = 1; nID <= 5; ++nID) {
            CString name;
            name.Format(u"SQLite desk %ld", nID);
            statement.Execute(u"INSERT INTO AllowedLocations (LocationID, LocationName) VALUES (?, ?)", { nID, name });
            sqliteRows.push_back(std::to_string(nID) + "|" + name.ToUtf8());
        }
    }

    testsupport::RecordingMessageSink messages;
    std::vector<UINT> dialogs;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dialogs.push_back(dlg.GetTemplateID());
        CDialog* pDlg = &dlg;
        dlg.PostCall([pDlg] { pDlg->EndDialog(IDCANCEL); });
    });
    CMerivaneApp app;
    const BOOL bStarted = app.InitInstance();
    CDialog::SetModalHook(nullptr);
    ASSERT_TRUE(bStarted);
    EXPECT_TRUE(dialogs.empty()) << "dialog " << dialogs[0];
    EXPECT_FALSE(app.m_bServerMode);

    CLocObject loc;
    loc.m_strName = u"Front desk";
    loc.m_strTavIDs = u"1";
    EXPECT_TRUE(app.ApplyLocObject(loc));
    for (const auto& message : messages.Messages())
        ADD_FAILURE() << message.text;
    const std::string tavQuery = testsupport::ReadmeInlineCode("SELECT LocationID, LocationName FROM AllowedLocations");
    const std::vector<std::string> inTav1 = Rows(tav1, tavQuery);
    EXPECT_NE(std::find(inTav1.begin(), inTav1.end(), std::to_string(loc.m_nID) + "|Front desk"), inTav1.end());
    EXPECT_EQ(Rows(sqliteTav, tavQuery), sqliteRows);

    app.m_pMainWnd->DestroyWindow();
    AfxPumpMessagesUntil([&] { return AfxGetMainWnd() == nullptr; }, 5000);
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    CConfigStore::SetSearchPaths({});
}

} // namespace

// The set-up's data sources: registered once on SQLite, never over an existing definition; the
// first run of the schema script through the main one creates the database file with every table,
// and the default Tav's one takes the rows of the allowed-location sync.
#include "platform/db/Database.h"
#include "platform/db/DBStatement.h"
#include "store/SchemaRunner.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

const std::string s_script = std::string(MERIVANE_SCRIPTS_DIR) + "/register-dsn.sh";

// A common umask that would leave new files readable by every account, put back at the end.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The permission bits of path, -1 when it is not there.
int ModeOf(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Each test runs the script into an empty home: the same folder for every test of the process and
// every repeat, as the driver manager's memory of a data source needs (testsupport::ScopedHome).
class SchemaScriptDataSourceTest : public ::testing::Test {
protected:
    testsupport::ScopedHome m_home;
};

} // namespace

TEST_F(SchemaScriptDataSourceTest, RegistersOnceAndFirstStartCreatesTheDatabase)
{
    ScopedUmask umask(022);
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { s_script }), 0);
    // The mailbox passwords the database holds are its owner's alone.
    EXPECT_EQ(ModeOf(m_home.File(".local/share/Quendrel")), 0700);
    EXPECT_EQ(ModeOf(m_home.File(".local/share/Quendrel/halvorn_TAV.db")), 0600);
    const std::string ini = testsupport::ReadFileBytes(m_home.File(".odbc.ini"));
    const std::string file = m_home.File(".local/share/Quendrel/Merivane.db");
    const std::string tavFile = m_home.File(".local/share/Quendrel/halvorn_TAV.db");
    EXPECT_EQ(ini,
        "[Halvorn_Merivane]\nDescription=Merivane main database\nDriver=SQLite3\nDatabase=" + file
            + "\nTimeout=5000\n\n[halvorn_TAV]\nDescription=Database of the Tav of a new Merivane "
              "database\nDriver=SQLite3\n"
              "Database="
            + tavFile + "\nTimeout=5000\n");
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { s_script }), 0);
    EXPECT_EQ(testsupport::ReadFileBytes(m_home.File(".odbc.ini")), ini);

    CDatabase db;
    db.OpenEx(u"DSN=Halvorn_Merivane", CDatabase::noOdbcDialog);
    CSchemaRunner runner(db);
    runner.Run();
    int nTables = 0;
    for (INT_PTR i = 0; i < runner.GetMessages().GetSize(); ++i)
        nTables += runner.GetMessages()[i].Left(13) == u"ADDED: Table ";
    EXPECT_EQ(nTables, 15);
    db.Close();
    EXPECT_TRUE(testsupport::FileExists(file));
    EXPECT_EQ(ModeOf(file), 0600);

    // The statements of the allowed-location sync, through the Tav's data source.
    CDatabase tav;
    tav.OpenEx(u"DSN=halvorn_TAV", CDatabase::noOdbcDialog);
    CDBStatement statement(tav);
    statement.Execute(u"DELETE FROM AllowedLocations WHERE LocationID = ?", { LONG(3) });
    statement.Execute(u"INSERT INTO AllowedLocations (LocationID, LocationName, ComputerName, CatiUse, "
                      u"SupervisorUse) VALUES (?, ?, ?, ?, ?)",
        { LONG(3), CString(u"Agent VOIP"), CString(u"PC-1"), LONG(1), LONG(0) });
    statement.Execute(u"SELECT LocationName FROM AllowedLocations");
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.GetValue(0).AsText(), CString(u"Agent VOIP"));
}

TEST_F(SchemaScriptDataSourceTest, LeavesAnExistingDefinitionAlone)
{
    const std::string own = "; mine\n[halvorn_merivane]\nDriver=PostgreSQL Unicode\nServer=db.example\n\n"
                            "[HALVORN_TAV]\nDriver=PostgreSQL Unicode\nServer=tav.example\n";
    testsupport::WriteFileBytes(m_home.File(".odbc.ini"), own);
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { s_script }), 0);
    EXPECT_EQ(testsupport::ReadFileBytes(m_home.File(".odbc.ini")), own);
    EXPECT_FALSE(testsupport::FileExists(m_home.File(".local/share/Quendrel")));
}

TEST_F(SchemaScriptDataSourceTest, AddsTheTavSourceBesideAMainSourceOfTheUsersOwn)
{
    const std::string own = "[Halvorn_Merivane]\nDriver=PostgreSQL Unicode\nServer=db.example";
    testsupport::WriteFileBytes(m_home.File(".odbc.ini"), own);
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { s_script }), 0);
    const std::string tavFile = m_home.File(".local/share/Quendrel/halvorn_TAV.db");
    EXPECT_EQ(testsupport::ReadFileBytes(m_home.File(".odbc.ini")),
        own
            + "\n\n[halvorn_TAV]\nDescription=Database of the Tav of a new Merivane database\nDriver=SQLite3\n"
              "Database="
            + tavFile + "\nTimeout=5000\n");
    EXPECT_TRUE(testsupport::FileExists(tavFile));
    EXPECT_FALSE(testsupport::FileExists(m_home.File(".local/share/Quendrel/Merivane.db")));
}

// A data folder and a Tav database the user has already keep their modes; the tightening the README
// gives, run as written, makes them the owner's alone.
TEST_F(SchemaScriptDataSourceTest, KeepsTheModesOfAnExistingFolderAndFile)
{
    ScopedUmask umask(022);
    const std::string folder = m_home.File(".local/share/Quendrel");
    const std::string tavFile = folder + "/halvorn_TAV.db";
    const std::string mainFile = folder + "/Merivane.db";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    for (const std::string& file : { tavFile, mainFile }) {
        testsupport::WriteFileBytes(file, "");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { s_script }), 0);
    EXPECT_EQ(ModeOf(folder), 0755);
    EXPECT_EQ(ModeOf(tavFile), 0644);

    const std::string tighten = "chmod 700 ~/.local/share/Quendrel && chmod 600 ~/.local/share/Quendrel/*.db";
    EXPECT_NE(testsupport::ReadFileBytes(std::string(MERIVANE_SCRIPTS_DIR) + "/../README.md").find(tighten),
        std::string::npos);
    ASSERT_EQ(testsupport::RunProgram("/bin/bash", { "-c", tighten }), 0);
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(tavFile), 0600);
    EXPECT_EQ(ModeOf(mainFile), 0600);
}

// unixODBC reads the user's data sources from $ODBCINI or the account's own home, not from a
// changed $HOME: the script fails and names the file to point ODBCINI at when unixODBC does not
// find what it wrote.
TEST_F(SchemaScriptDataSourceTest, SaysWhereToPointOdbciniWhenUnixOdbcDoesNotFindTheSources)
{
    unsetenv("ODBCINI");
    if (testsupport::RunProgram(
            "/bin/sh", { "-c", "odbcinst -q -s -n Halvorn_Merivane || odbcinst -q -s -n halvorn_TAV" })
        == 0)
        GTEST_SKIP() << "the account's own data sources define the names already";
    const std::string log = m_home.File("register.log");
    EXPECT_EQ(testsupport::RunProgram("/bin/bash", { "-c", "\"$0\" 2>\"$1\"", s_script, log }), 1);
    const std::string said = testsupport::ReadFileBytes(log);
    for (const char* dsn : { "Halvorn_Merivane", "halvorn_TAV" })
        EXPECT_NE(said.find(std::string("unixODBC does not find ") + dsn), std::string::npos) << said;
    EXPECT_NE(said.find("set ODBCINI=" + m_home.File(".odbc.ini")), std::string::npos) << said;
}

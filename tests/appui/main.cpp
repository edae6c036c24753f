// The start-up tests run the real application object with real windows on Qt's offscreen platform.
// Like a new user's machine after the set-up, the run has the data sources of a first start
// (registered by the set-up's own script into a throw-away home): the main database, and the
// database of the Tav that every new main database starts with.
#include "tests/support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Before any connection: the driver manager keeps what it read of the files.
bool RegisterFirstStartSources(const testsupport::TempDir& home)
{
    setenv("HOME", home.Path().c_str(), 1);
    setenv("ODBCINI", home.File(".odbc.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", home.File(".local/share").c_str(), 1);
    return testsupport::RunProgram("/bin/bash", { std::string(MERIVANE_SCRIPTS_DIR) + "/register-dsn.sh" }) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::TempDir home;
    if (!RegisterFirstStartSources(home))
        return 1;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

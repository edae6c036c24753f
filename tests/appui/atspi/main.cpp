// The screen-reader tests: the real program's windows read over AT-SPI, as Orca reads them. The
// toolkit's bridge to AT-SPI is part of its X11 platform (the offscreen platform has none), so the
// run has an X server of its own (Xvfb, which ends with its last client) and a D-Bus session of its
// own: the test command starts each group under dbus-run-session. The accessibility bus and its
// registry start through that session, their socket in a runtime folder of this run's own. Like
// the other program tests, the run has the data sources of a first start in a throw-away home.
#include "tests/appui/atspi/AtSpiReader.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CAtSpiReader* g_pReader = nullptr;

bool RegisterFirstStartSources(const testsupport::TempDir& home)
{
    setenv("HOME", home.Path().c_str(), 1);
    setenv("ODBCINI", home.File(".odbc.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", home.File(".local/share").c_str(), 1);
    return testsupport::RunProgram("/bin/bash", { std::string(MERIVANE_SCRIPTS_DIR) + "/register-dsn.sh" }) == 0;
}

// Starts Xvfb on a display number it picks itself and sets DISPLAY; false (with the reason) when
// it cannot.
bool StartXServer(QProcess& server, std::string& error)
{
    server.setProgram("Xvfb");
    server.setArguments({ "-displayfd", "1", "-nolisten", "tcp", "-terminate", "-screen", "0", "1280x1024x24" });
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start();
    if (!server.waitForStarted(30000)) {
        error = "Xvfb cannot be started (" + server.errorString().toStdString() + "): install the package xvfb";
        return false;
    }
    QByteArray line;
    while (!line.contains('\n')) {
        if (!server.waitForReadyRead(30000)) {
            error = "Xvfb gave no display number";
            return false;
        }
        line += server.readAllStandardOutput();
    }
    setenv("DISPLAY", (":" + line.trimmed().toStdString()).c_str(), 1);
    return true;
}

void StopXServer(QProcess& server)
{
    server.terminate();
    if (!server.waitForFinished(10000))
        server.kill();
    server.waitForFinished(10000);
}

} // namespace

CAtSpiReader& AtSpi()
{
    return *g_pReader;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The test command lists the cases without a session.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(
            stderr, "%s needs a D-Bus session of its own: run it as dbus-run-session -- %s\n", argv[0], argv[0]);
        return 1;
    }
    testsupport::TempDir home;
    testsupport::TempDir runtime;
    if (!RegisterFirstStartSources(home))
        return 1;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    std::string error;
    QProcess server;
    if (!StartXServer(server, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    int nResult = 1;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        // The bridge comes with the first question to the toolkit's accessibility.
        (void)QAccessible::isActive();
        CAtSpiReader reader;
        QString strError;
        if (reader.Start(strError)) {
            g_pReader = &reader;
            nResult = RUN_ALL_TESTS();
            g_pReader = nullptr;
        } else {
            std::fprintf(stderr, "%s\n", strError.toLocal8Bit().constData());
        }
    }
    StopXServer(server);
    return nResult;
}

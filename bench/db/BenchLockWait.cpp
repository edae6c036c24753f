// How long a statement waits for a lock that another connection holds on an SQLite file, through
// the main data source exactly as the set-up registers it (scripts/register-dsn.sh, run into a
// throw-away home), before it fails with "database is locked": a write while another connection
// writes, a commit held off by a reader, and a new connection's first statement while another one
// holds the file exclusively. Each case waits for the whole time.
#include "platform/db/Database.h"
#include "platform/db/DBException.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

double SecondsOf(const std::function<void()>& work, std::string& outcome)
{
    const auto start = std::chrono::steady_clock::now();
    try {
        work();
        outcome = "no wait: stored";
    } catch (const CDBException& e) {
        outcome = e.m_strError.ToUtf8();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How long work waits on a connection it opens (within the time) while another connection, opened
// before on the same data source, holds the lock that hold takes.
void Report(const CString& dsn, const char* what, const std::function<void(CDatabase&)>& hold,
    const std::function<void(CDatabase&)>& work)
{
    CDatabase holder;
    holder.OpenEx(dsn, CDatabase::noOdbcDialog);
    hold(holder);
    std::string outcome;
    const double seconds = SecondsOf(
        [&] {
            CDatabase db;
            db.OpenEx(dsn, CDatabase::noOdbcDialog);
            work(db);
        },
        outcome);
    std::printf("  %-62s %6.2f s  (%s)\n", what, seconds, outcome.c_str());
}

} // namespace

int main()
{
    const std::filesystem::path home = std::filesystem::temp_directory_path()
        / ("merivane-bench-lockwait-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("ODBCINI", (home / ".odbc.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    const std::string script = std::string(MERIVANE_SCRIPTS_DIR) + "/register-dsn.sh >/dev/null";
    if (std::system(script.c_str()) != 0) {
        std::fprintf(stderr, "bench_lockwait: the set-up's registration failed\n");
        return 1;
    }
    std::string timeout = "?";
    {
        std::ifstream ini(home / ".odbc.ini");
        const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
        const size_t at = text.find("Timeout=");
        if (at != std::string::npos)
            timeout = text.substr(at + 8, text.find('\n', at) - at - 8);
    }
    const CString dsn = u"DSN=Halvorn_Merivane";
    {
        CDatabase db;
        db.OpenEx(dsn, CDatabase::noOdbcDialog);
        db.ExecuteSQL(u"CREATE TABLE Waits (ID INTEGER)");
    }
    std::printf("bench_lockwait: the set-up's SQLite data source, Timeout=%s\n", timeout.c_str());

    Report(
        dsn, "a write while another connection writes",
        [](CDatabase& writer) {
            writer.BeginTrans();
            writer.ExecuteSQL(u"INSERT INTO Waits VALUES (1)");
        },
        [](CDatabase& db) { db.ExecuteSQL(u"INSERT INTO Waits VALUES (2)"); });
    Report(
        dsn, "a commit while another connection reads",
        [](CDatabase& reader) {
            reader.BeginTrans();
            reader.ExecuteSQL(u"SELECT COUNT(*) FROM Waits");
        },
        [](CDatabase& db) {
            db.BeginTrans();
            db.ExecuteSQL(u"INSERT INTO Waits VALUES (3)");
            db.CommitTrans();
        });
    // The holder's close ends its transaction.
    Report(
        dsn, "a new connection's first statement, the file held exclusively",
        [](CDatabase& holder) { holder.ExecuteSQL(u"BEGIN EXCLUSIVE"); },
        [](CDatabase& db) { db.ExecuteSQL(u"SELECT COUNT(*) FROM Waits"); });
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}

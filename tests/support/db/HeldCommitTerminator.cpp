#include "tests/support/db/HeldCommitTerminator.h"

#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

HeldCommitTerminator::HeldCommitTerminator(const CString& connect, bool bStayAway)
{
    // The watcher is connected to the server's own database: a database cannot bar new
    // connections while the one that asks is connected to it.
    const std::vector<std::string> name = QueryRows(connect, u"SELECT current_database()");
    const char* admin = std::getenv("MERIVANE_TEST_PG");
    if (name.size() != 1 || !admin || !*admin) {
        ADD_FAILURE() << "no PostgreSQL database to watch";
        return;
    }
    m_thread = std::thread([this, admin = CString::FromUtf8(admin), database = CString::FromUtf8(name[0]), bStayAway] {
        Watch(admin, database, bStayAway);
    });
}

HeldCommitTerminator::~HeldCommitTerminator()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

namespace {

    void AllowConnections(CDatabase& db, const CString& database, bool bAllow)
    {
        db.ExecuteSQL(
            u"ALTER DATABASE " + db.QuoteName(database) + u" ALLOW_CONNECTIONS " + (bAllow ? u"true" : u"false"));
    }

} // namespace

void HeldCommitTerminator::Watch(CString admin, CString database, bool bStayAway)
{
    try {
        CDatabase db;
        db.OpenEx(admin, CDatabase::noOdbcDialog);
        bool bBarred = false;
        // A backend ended goes a moment later: it is not counted twice.
        std::set<LONG> ended;
        // Asked again and again until stopped: a commit may come at any moment of the test.
        while (!m_bStop) {
            std::vector<LONG> pids;
            {
                CDBStatement find(db);
                find.SetColumnKinds({ CDBValue::Long });
                find.Execute(
                    u"SELECT pid FROM pg_stat_activity WHERE datname = ? AND wait_event = 'SyncRep'", { database });
                while (find.Fetch())
                    if (!ended.count(find.GetValue(0).AsLong()))
                        pids.push_back(find.GetValue(0).AsLong());
            }
            for (LONG pid : pids) {
                if (bStayAway && !bBarred) {
                    AllowConnections(db, database, false);
                    bBarred = true;
                }
                CDBStatement end(db);
                end.Execute(u"SELECT pg_terminate_backend(?)", { pid });
                while (end.Fetch()) { }
                ended.insert(pid);
                ++m_nTerminated;
            }
            if (pids.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (bBarred)
            AllowConnections(db, database, true);
    } catch (const CDBException& e) {
        ADD_FAILURE() << "the commit watcher failed: " << e.m_strError;
    }
}

} // namespace testsupport

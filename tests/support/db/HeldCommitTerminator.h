// Loses the answer of a commit that the server made: while it lives, a thread of its own watches
// one PostgreSQL database for backends whose commit waits for the synchronous standby that never
// comes (wait event SyncRep; scripts/testdb.sh names such a standby, and a connection that sets
// synchronous_commit on waits for it) and ends each of them with pg_terminate_backend. The
// transaction is then committed on the server, and its client loses the connection before the
// answer.
#pragma once

#include "platform/base/String.h"

#include <atomic>
#include <thread>

namespace testsupport {

// What a psqlODBC connect string takes on to make its connection's commits wait. A commit that no
// watcher ends is let go after a minute (committed): a waiting backend would stop every database
// of the server from being dropped, also after the test's process is gone.
inline const char16_t* HoldCommitsSetting()
{
    return u";ConnSettings=SELECT set_config('synchronous_commit', 'on', false), "
           u"set_config('statement_timeout', '60s', false)";
}

class HeldCommitTerminator {
public:
    // connect: a connect string of the database to watch, for a user that may end its backends
    // and change the database. With bStayAway the server stays away for good after the first
    // commit it held: before that backend is ended, the database stops taking new connections
    // (those open stay), until the watcher is destroyed.
    explicit HeldCommitTerminator(const CString& connect, bool bStayAway = false);
    // Stops watching (backends whose commits wait then keep waiting) and lets the database take
    // connections again.
    ~HeldCommitTerminator();
    HeldCommitTerminator(const HeldCommitTerminator&) = delete;
    HeldCommitTerminator& operator=(const HeldCommitTerminator&) = delete;

    // How many backends it ended so far, each counted once.
    int Terminated() const { return m_nTerminated; }

private:
    void Watch(CString admin, CString database, bool bStayAway);

    std::atomic<bool> m_bStop { false };
    std::atomic<int> m_nTerminated { 0 };
    std::thread m_thread;
};

} // namespace testsupport

// CInterruptCleanup: while it lives, SIGINT, SIGTERM and SIGHUP first remove the one file named to
// it, then take the course they would have taken without it (by default they end the process); a
// signal the process ignores stays ignored. For a program of one thread that keeps a temporary file
// while it works. One object at a time.
#pragma once

#include "platform/sys/PathName.h"

#include <memory>

class CInterruptCleanup {
public:
    CInterruptCleanup();
    // Puts the earlier handlers back; the file is no longer removed.
    ~CInterruptCleanup();
    CInterruptCleanup(const CInterruptCleanup&) = delete;
    CInterruptCleanup& operator=(const CInterruptCleanup&) = delete;

    // Holds the three signals back while it lives; one that arrives meanwhile is handled when the
    // hold ends. Creating, renaming or removing the file and telling the cleanup of it go inside
    // one hold, so that no signal falls between the two. Holds may nest.
    class CHold {
    public:
        explicit CHold(CInterruptCleanup& owner);
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CInterruptCleanup& m_owner;
    };

    // The file to remove; an empty path: none. Only inside a hold.
    void SetFile(const CPathName& path);

private:
    struct State;
    std::unique_ptr<State> m_pState;
};

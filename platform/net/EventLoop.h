// The event loop that socket events travel through, for programs and tests that have no
// window: a loop of the process's main thread, and threads with loops of their own.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <memory>

class CEventLoop {
public:
    // Makes the process's event loop when there is none yet (before any socket is created).
    static void Ensure();
    // Handles the events of the calling thread until done() is true or timeoutMs have passed;
    // returns done().
    static bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs);
    // Handles the events waiting now, the deferred deletions included.
    static void ProcessEvents();
};

// A thread with its own event loop: sockets made by calls posted to it get their events there.
class CEventLoopThread {
public:
    CEventLoopThread();
    // Stops the loop and waits for the thread.
    ~CEventLoopThread();
    CEventLoopThread(const CEventLoopThread&) = delete;
    CEventLoopThread& operator=(const CEventLoopThread&) = delete;

    // Runs call on the thread and waits for it to finish.
    void Invoke(const std::function<void()>& call);
    // Queues call on the thread and returns at once.
    void Post(const std::function<void()>& call);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

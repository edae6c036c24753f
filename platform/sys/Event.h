// A wake-up event in place of the original platform's event objects: auto-reset (one Set
// releases one waiter) or manual-reset (one Set releases every waiter until Reset). The state
// is kept, so a Set before the Wait is never lost.
#pragma once

#include "platform/base/Types.h"

#include <condition_variable>
#include <mutex>

// Results of CEvent::Wait, with the values of the original platform.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;

class CEvent {
public:
    // Starts not signalled.
    explicit CEvent(bool bManualReset);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Signals the event: releases one waiter (auto-reset) or every waiter (manual-reset); with no
    // waiter the event stays signalled.
    void Set();
    // Clears the signal.
    void Reset();
    // Waits until the event is signalled, at most dwTimeout ms (INFINITE: no limit, 0: only a
    // test). WAIT_OBJECT_0 when signalled (an auto-reset event is cleared again), else WAIT_TIMEOUT.
    DWORD Wait(DWORD dwTimeout);

private:
    const bool m_bManualReset;
    bool m_bSignalled = false;
    std::mutex m_mutex;
    std::condition_variable m_cond;
};

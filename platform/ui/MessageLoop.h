// The program's one event loop: posted calls, the quit message and, for tests, pumping. Every
// window, timer and socket event of the program is served by this loop.
#pragma once

#include <functional>

// Runs call from the event loop once the current work is done (posted calls run in order).
// Without a running loop it waits for the next one.
void AfxPostCall(std::function<void()> call);

// Ends the innermost running AfxRunMessageLoop with nExitCode once the calls posted before it
// have run. Without a running loop it does nothing.
void AfxPostQuitMessage(int nExitCode);

// Runs the event loop until AfxPostQuitMessage; returns its exit code.
int AfxRunMessageLoop();

// Runs everything that is pending (posted calls, expired timers, input), then returns.
void AfxPumpMessages();

// Serves the event loop until done() is true or timeoutMs have passed; returns done().
// For tests that wait for the loop to deliver something.
bool AfxPumpMessagesUntil(const std::function<bool()>& done, int timeoutMs);

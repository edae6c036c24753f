// What the benchmarks of the running program share: sizes from the environment, a wall clock in
// ms, and the program's application with a server link present, so that every change also queues
// its notification, as it does in server mode.
#pragma once

#include "app/MerivaneApp.h"

#include <chrono>
#include <cstdlib>

// The count in the environment variable name, or fallback when it is not set.
inline long EnvCount(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

inline double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class CLinkedBenchApp : public CMerivaneApp {
public:
    bool HasLinkObject() const override { return true; }
};

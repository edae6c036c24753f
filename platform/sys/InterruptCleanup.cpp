#include "platform/sys/InterruptCleanup.h"

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGINT, SIGTERM, SIGHUP };
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// What the handler reads. The name changes only while the signals are held back, and the earlier
// actions before the handlers are installed.
const char* volatile g_pszFile = nullptr;
struct sigaction g_previous[kSignalCount];

// Only calls that are safe in a signal handler.
extern "C" void RemoveFileAndGoOn(int signalNumber)
{
    if (const char* file = g_pszFile)
        ::unlink(file);
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signalNumber) {
            // The earlier action takes the signal again once this handler returns, which by
            // default ends the process with the signal, as the shell expects.
            ::sigaction(signalNumber, &g_previous[i], nullptr);
            ::raise(signalNumber);
            return;
        }
    }
}

sigset_t HeldSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace

struct CInterruptCleanup::State {
    bool installed[kSignalCount] = {};
    int holds = 0;
    sigset_t maskBefore {};
    std::string file;
};

CInterruptCleanup::CInterruptCleanup()
    : m_pState(std::make_unique<State>())
{
    const sigset_t held = HeldSignals();
    for (int i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0 || g_previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = RemoveFileAndGoOn;
        action.sa_mask = held; // one handler at a time
        m_pState->installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

CInterruptCleanup::~CInterruptCleanup()
{
    CHold hold(*this);
    g_pszFile = nullptr;
    for (int i = 0; i < kSignalCount; ++i)
        if (m_pState->installed[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

void CInterruptCleanup::SetFile(const CPathName& path)
{
    m_pState->file = path.Bytes();
    g_pszFile = m_pState->file.empty() ? nullptr : m_pState->file.c_str();
}

CInterruptCleanup::CHold::CHold(CInterruptCleanup& owner)
    : m_owner(owner)
{
    State& state = *m_owner.m_pState;
    if (state.holds++ == 0) {
        const sigset_t held = HeldSignals();
        ::sigprocmask(SIG_BLOCK, &held, &state.maskBefore);
    }
}

CInterruptCleanup::CHold::~CHold()
{
    State& state = *m_owner.m_pState;
    if (--state.holds == 0)
        ::sigprocmask(SIG_SETMASK, &state.maskBefore, nullptr);
}

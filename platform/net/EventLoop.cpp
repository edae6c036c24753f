/*
 * Drives the Qt event loop that socket events travel through when there is no window. The main
 * thread pumps it in bounded rounds through RunUntil and ProcessEvents. CEventLoopThread runs
 * calls on a thread of its own by queuing them to a QObject that lives there. Every path also
 * sends deferred deletions, so objects handed to DeleteLater go during these rounds.
 */
#include "platform/net/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <future>

namespace {

// QCoreApplication keeps references to argc and argv, so they live for the whole process rather
// than on a stack.
int g_argc = 1;
char g_name[] = "merivane";
char* g_argv[] = { g_name, nullptr };

} // namespace

void CEventLoop::Ensure()
{
    if (!QCoreApplication::instance())
        new QCoreApplication(g_argc, g_argv);
}

bool CEventLoop::RunUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    QDeadlineTimer deadline(static_cast<qint64>(timeoutMs));
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        // Each round lasts at most 10 ms, so done() and the deadline are checked again soon after.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void CEventLoop::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct CEventLoopThread::Impl {
    QThread thread;
    QObject* context = nullptr;
};

CEventLoopThread::CEventLoopThread()
    : m_pImpl(std::make_unique<Impl>())
{
    CEventLoop::Ensure();
    m_pImpl->context = new QObject;
    m_pImpl->context->moveToThread(&m_pImpl->thread);
    m_pImpl->thread.start();
}

CEventLoopThread::~CEventLoopThread()
{
    // Deletions that calls on the thread left behind are handled before it ends.
    Invoke([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    QObject* context = m_pImpl->context;
    Invoke([context] { delete context; });
    m_pImpl->thread.quit();
    m_pImpl->thread.wait();
}

// Waiting on the future until the queued lambda has run is what allows capturing call and the
// promise by reference. Called from the thread itself it would wait forever.
void CEventLoopThread::Invoke(const std::function<void()>& call)
{
    std::promise<void> finished;
    std::future<void> wait = finished.get_future();
    QMetaObject::invokeMethod(
        m_pImpl->context,
        [&] {
            call();
            finished.set_value();
        },
        Qt::QueuedConnection);
    wait.get();
}

void CEventLoopThread::Post(const std::function<void()>& call)
{
    QMetaObject::invokeMethod(m_pImpl->context, call, Qt::QueuedConnection);
}

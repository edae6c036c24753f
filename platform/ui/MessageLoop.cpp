#include "platform/ui/MessageLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

std::vector<QEventLoop*> g_loops;

} // namespace

void AfxPostCall(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

void AfxPostQuitMessage(int nExitCode)
{
    // The quit belongs to the loop running now; with none running there is nothing to end (it
    // must not end a loop that starts later).
    if (g_loops.empty())
        return;
    QEventLoop* target = g_loops.back();
    AfxPostCall([nExitCode, target] {
        if (std::find(g_loops.begin(), g_loops.end(), target) != g_loops.end())
            target->exit(nExitCode);
    });
}

int AfxRunMessageLoop()
{
    QEventLoop loop;
    g_loops.push_back(&loop);
    int code = loop.exec();
    g_loops.pop_back();
    return code;
}

void AfxPumpMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool AfxPumpMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    // A short poll keeps the check close to the event that satisfies it without spinning.
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

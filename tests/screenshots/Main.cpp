// The screenshot driver: starts the real application offscreen on a throw-away SQLite database
// and configuration, then takes the named shots (all when none is named) into a folder.
//   merivane_screenshots <folder> [shot...]
#include "app/MerivaneApp.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace shots {

std::vector<Shot>& Registry()
{
    static std::vector<Shot> all;
    return all;
}

namespace {

bool Write(const QPixmap& picture, const std::string& path)
{
    if (picture.isNull() || !picture.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "merivane_screenshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

} // namespace

bool Context::Save(QWidget* widget, const std::string& name) const
{
    Settle();
    return Write(widget ? widget->grab() : QPixmap(), folder + "/" + name + ".png");
}

bool Context::SaveWithPopups(QWidget* window, const std::string& name) const
{
    Settle();
    if (!window)
        return Write(QPixmap(), folder + "/" + name + ".png");
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top != window && top->isVisible() && (type == Qt::Popup || type == Qt::ToolTip))
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    painter.end();
    return Write(picture, folder + "/" + name + ".png");
}

void Context::Settle() const
{
    // A running loop that waits a moment: the idle updates run as in the real program.
    AfxPumpMessagesUntil([] { return false; }, 100);
}

} // namespace shots

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: merivane_screenshots <folder> [shot...]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string folder = argv[1];
    if (!QDir().mkpath(QString::fromStdString(folder))) {
        std::fprintf(stderr, "merivane_screenshots: cannot create %s\n", folder.c_str());
        return 2;
    }

    // A fresh database and a configuration that names it, without the Quorvex server.
    testsupport::TempDir dir;
    {
        std::ofstream ini(dir.File("Merivane.ini"));
        ini << "[Settings]\nMainDatabase=Driver=SQLite3;Database=" << dir.File("shots.db") << "\nIsQuorvex=0\n";
    }
    CConfigStore::SetSearchPaths({ dir.File("Merivane.ini") });
    CMessageBoxSink boxes;
    boxes.SetUnattended(true);

    int failures = 0;
    {
        CMerivaneApp app;
        if (!app.InitInstance()) {
            std::fprintf(stderr, "merivane_screenshots: the program did not start\n");
            app.ExitInstance();
            return 1;
        }
        // A window of the usual size rather than the offscreen screen's.
        app.m_pMainWnd->GetSafeWidget()->showNormal();
        app.m_pMainWnd->GetSafeWidget()->resize(1024, 640);
        shots::Context ctx { app, folder };
        ctx.Settle();
        for (const shots::Shot& shot : shots::Registry()) {
            bool wanted = argc == 2;
            for (int i = 2; i < argc; ++i)
                wanted = wanted || shot.name == argv[i];
            if (wanted && !shot.take(ctx)) {
                std::fprintf(stderr, "merivane_screenshots: shot %s failed\n", shot.name.c_str());
                ++failures;
            }
        }
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        AfxPumpMessagesUntil([&] { return app.m_pMainWnd == nullptr; }, 5000);
        app.ExitInstance();
    }
    return failures == 0 ? 0 : 1;
}

// Belvane, the desktop program.

#include "CAlarmApp.h"
#include "CMainFrame.h"
#include "DrawnIcons.h"
#include "MyLog.h"
#include "PlatformChoice.h"
#include "ProcessInfo.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// For the start-up benchmark: the wall-clock moment the program is up (tray
// icon set, first pass of the event loop done) and the processor time it used
// to get there (which other programs on a busy machine do not stretch), in
// nanoseconds, to a file the benchmark names.
void ReportStartupTime() {
    const QByteArray path = qgetenv("BELVANE_STARTUP_REPORT");
    if (path.isEmpty()) return;
    timespec now{};
    timespec used{};
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    if (FILE* file = std::fopen(path.constData(), "w")) {
        std::fprintf(file, "%lld%09ld\n%lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                     static_cast<long long>(used.tv_sec), used.tv_nsec);
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Before the application object: it picks the platform when it is made.
    Brask::ApplyPlatformOverride();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationVersion(QStringLiteral(BELVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.kestrune.Belvane"));
    QApplication::setWindowIcon(DrawnIcons::AppIcon());
    // The program lives in the tray: closing windows never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    CAlarmApp app;
    if (!app.InitInstance(args)) return app.ExitInstance(app.ExitCode());
    QTimer::singleShot(0, &app, [] {
        ReportStartupTime();
        // Reading the alarms freed far more than the program keeps.
        Platform::ReturnFreeMemory();
    });
    QTimer::singleShot(1000, &app, [&app] { app.ShowWelcomeIfFirstRun(); });
    const int result = QApplication::exec();
    return app.ExitInstance(result);
}

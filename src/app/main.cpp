// Belvane, the desktop program.

#include "CAlarmApp.h"
#include "CMainFrame.h"
#include "DrawnIcons.h"
#include "LeanStyle.h"
#include "MyLog.h"
#include "PlatformChoice.h"
#include "ProcessInfo.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Before the application object: it picks the platform when it is made.
    Brask::ApplyPlatformOverride();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationVersion(QStringLiteral(BELVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.kestrune.Belvane"));
    // The program lives in the tray: closing windows never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    LeanStyle::Install();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    CAlarmApp app;
    if (!app.InitInstance(args)) return app.ExitInstance(app.ExitCode());
    // After the tray icon is up: reading the icon's pictures takes a moment, and
    // windows already open take the icon then.
    QApplication::setWindowIcon(DrawnIcons::AppIcon());
    QTimer::singleShot(0, &app, [] {
        // For the start-up benchmark: the moment the program is up (tray icon set, first pass of the event loop).
        if (const QByteArray report = qgetenv("BELVANE_STARTUP_REPORT"); !report.isEmpty())
            Platform::WriteStartupReport(report.toStdString());
        // Reading the alarms freed far more than the program keeps.
        Platform::ReturnFreeMemory();
    });
    QTimer::singleShot(1000, &app, [&app] { app.ShowWelcomeIfFirstRun(); });
    const int result = QApplication::exec();
    return app.ExitInstance(result);
}

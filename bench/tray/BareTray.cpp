// The yardstick for the program's start-up: a bare Qt program that does
// nothing but put an icon in the notification area, started and measured the
// same way as belvane by bench/program_bench.sh.

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

// The same report as the program's: the wall-clock moment of the first pass
// of the event loop with the icon set, and the processor time used until then.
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
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BareTray"));
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x30, 0x60, 0xa0));
        painter.drawEllipse(2, 2, 28, 28);
    }
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.setToolTip(QStringLiteral("Bare tray"));
    tray.show();
    QTimer::singleShot(0, &application, [] { ReportStartupTime(); });
    return QApplication::exec();
}

// The yardstick for the program's start-up: a bare Qt program that does
// nothing but put an icon in the notification area, started and measured the
// same way as belvane by bench/program_bench.sh.

#include "ProcessInfo.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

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
    // The program's own report, at the same moment: the first pass of the event loop with the icon set.
    QTimer::singleShot(0, &application, [] {
        if (const QByteArray report = qgetenv("BELVANE_STARTUP_REPORT"); !report.isEmpty())
            Platform::WriteStartupReport(report.toStdString());
    });
    return QApplication::exec();
}

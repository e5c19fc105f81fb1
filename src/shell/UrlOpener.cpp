/*
 * Opens a URL and reports the outcome through done, always from the event loop after OpenURL has
 * returned. Without xdg-open, QDesktopServices answers at once and the answer is passed on by a
 * zero timer. Otherwise xdg-open runs as a heap-allocated QProcess with its three streams on the
 * null device. done gets true only on a normal exit with code 0.
 */
#include "UrlOpener.h"

#include "MyLog.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace Orrin {

void OpenURL(const QString& url, std::function<void(bool)> done) {
    Brask::LogPrintf("Orrin::OpenURL(%s)", url.toStdString().c_str());
    const QString handler = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (handler.isEmpty()) {
        const bool opened = QDesktopServices::openUrl(QUrl(url));
        QTimer::singleShot(0, [done = std::move(done), opened] { done(opened); });
        return;
    }
    // The handler may wait for the browser it starts: the answer comes when it ends.
    auto* process = new QProcess;
    process->setProgram(handler);
    process->setArguments({url});
    // The browser inherits nothing of ours to hold open.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared so that both lambdas can hold the one callback, and whichever signal answers calls
    // it.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish, url](int code, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && code == 0;
                         if (!opened)
                             Brask::LogPrintf("Orrin::OpenURL(%s): xdg-open ended with %d.",
                                              url.toStdString().c_str(), code);
                         (*finish)(opened);
                         // deleteLater, because the process is still emitting the signal being
                         // handled.
                         process->deleteLater();
                     });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, finish, url](QProcess::ProcessError e) {
            // Only FailedToStart is answered here, because it comes without a finished signal.
            if (e != QProcess::FailedToStart) return; // the others end in finished
            Brask::LogPrintf("Orrin::OpenURL(%s): xdg-open cannot be started: %s", url.toStdString().c_str(),
                             process->errorString().toStdString().c_str());
            (*finish)(false);
            process->deleteLater();
        });
    process->start();
}

} // namespace Orrin

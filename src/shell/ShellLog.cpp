#include "ShellLog.h"

#include "FileAccess.h"
#include "FileLock.h"
#include "InstanceChannel.h"
#include "MyLog.h"
#include "PrivateFolder.h"
#include "ProcessInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <chrono>
#include <cstdio>
#include <thread>

namespace Brask {

namespace {
std::string Stamp(const QDateTime& t) {
    return t.toString(QStringLiteral("ddd dd MMM yyyy HH:mm:ss")).toStdString();
}

// $XDG_STATE_HOME/belvane, or ~/.local/state/belvane (a relative variable is ignored, as the XDG rules say).
QString StateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/belvane");
}

// Where alarm.log goes: the desktop folder, made when it is missing (a fresh
// account may have none yet). When it cannot be made, the state folder, and
// standard error says so, since the user would look for the log on the
// desktop. Empty when neither can be made.
QString LogFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir().mkpath(desktop)) return desktop;
    const QString state = StateFolder();
    std::string error;
    if (Platform::PrivateFolder(state.toStdString(), &error)) {
        std::fprintf(stderr, "Belvane: the desktop folder %s cannot be made; the log is written to %s\n",
                     qUtf8Printable(desktop),
                     qUtf8Printable(QDir(state).filePath(QStringLiteral("alarm.log"))));
        return state;
    }
    std::fprintf(stderr, "Belvane: neither the desktop folder %s nor a private %s can be made (%s); no log is written\n",
                 qUtf8Printable(desktop), qUtf8Printable(state), error.c_str());
    return {};
}
} // namespace

std::vector<std::string> LogHeaderLines(const std::string& version) {
    std::vector<std::string> lines;
    const std::string exe = Platform::ExecutablePath();
    lines.push_back("*** Executable: " + exe);
    const QFileInfo info(QString::fromStdString(exe));
    if (info.exists()) {
        lines.push_back("\tCreated: " +
                        Stamp(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime()));
        lines.push_back("\tModified: " + Stamp(info.lastModified()));
    }
    lines.push_back("Product name: Belvane");
    lines.push_back("File version: " + version);
    lines.push_back(std::string("Compiled on ") + __DATE__ + " " + __TIME__ + " with:");
    lines.push_back("\tC++ " + std::to_string(__cplusplus) + ", Qt " QT_VERSION_STR);
    lines.push_back("O/S: " + QSysInfo::prettyProductName().toStdString() + ", kernel " +
                    QSysInfo::kernelType().toStdString() + " " + QSysInfo::kernelVersion().toStdString() +
                    ", " + QSysInfo::currentCpuArchitecture().toStdString());
    lines.push_back(std::string("Qt: ") + qVersion());
    return lines;
}

namespace {

// Every instance started with the log switch writes to the same file and
// holds this lock, shared, while it runs: a start that finds it held
// continues the file instead of sending the others' log to the trash. The
// start that finds it free holds it alone while it starts the fresh file.
Platform::FileLock g_logLock;

bool LogIsShared() {
    const std::string folder = InstanceFolder();
    if (folder.empty()) return false; // InstanceFolder() logged why; as if alone
    const std::string path = folder + "/log.lock";
    std::string error;
    switch (g_logLock.TryLock(path, &error)) {
    case Platform::FileLock::Result::Taken:
        return false;
    case Platform::FileLock::Result::Held:
        // Another start holds it alone for a moment, while it starts the file.
        for (int tries = 0; tries < 100; ++tries) {
            const Platform::FileLock::Result result = g_logLock.TryLockShared(path, &error);
            if (result == Platform::FileLock::Result::Taken) return true;
            if (result == Platform::FileLock::Result::Failed) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (error.empty()) error = "another Belvane holds it";
        std::fprintf(stderr, "Belvane: the log's lock %s: %s\n", path.c_str(), error.c_str());
        return true; // others log there: their lines stay
    case Platform::FileLock::Result::Failed:
        break;
    }
    std::fprintf(stderr, "Belvane: the log's lock %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

void ConfigureFileLog(bool enabled, const std::string& version) {
    MyLog& log = MyLog::Get();
    // Without the switch nothing is written, so no folder is made either.
    const QString folder =
        enabled ? LogFolder() : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!folder.isEmpty()) log.SetPath(QDir(folder).filePath(QStringLiteral("alarm.log")).toStdString());
    log.SetEnabled(enabled && !folder.isEmpty());
    const bool shared = enabled && !folder.isEmpty() && LogIsShared();
    log.SetContinuePrevious(shared);
    log.SetRecycler([](const std::string& path) {
        // Qt makes the user's trash inside the data folder, but not that folder:
        // without it, it reports success and puts the file under the current folder.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (data.isEmpty() || !QDir().mkpath(data)) {
            std::fprintf(stderr, "Belvane: no data folder %s for the trash of the old log\n", qUtf8Printable(data));
            return false;
        }
        return QFile::moveToTrash(QString::fromStdString(path));
    });
    // The header begins a fresh file (the old one is recycled by then): made
    // private first, as it holds recipients, messages and command lines.
    log.SetHeaderLines([version, path = log.GetPath()] {
        std::string error;
        if (!path.empty() && !Platform::MakePrivateFile(path, &error))
            std::fprintf(stderr, "Belvane: the log %s cannot be made private: %s\n", path.c_str(), error.c_str());
        return LogHeaderLines(version);
    });
    log.WriteHeader();
    // The fresh file is started: later starts with the switch continue it.
    std::string error;
    if (g_logLock.IsHeld() && !shared && !g_logLock.Share(&error)) LogPrintf("The log's lock: %s", error.c_str());
}

} // namespace Brask

#include "ShellLog.h"

#include "FileAccess.h"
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

#include <cstdio>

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

void ConfigureFileLog(bool enabled, const std::string& version) {
    MyLog& log = MyLog::Get();
    // Without the switch nothing is written, so no folder is made either.
    const QString folder =
        enabled ? LogFolder() : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!folder.isEmpty()) log.SetPath(QDir(folder).filePath(QStringLiteral("alarm.log")).toStdString());
    log.SetEnabled(enabled && !folder.isEmpty());
    // Every instance started with the switch logs to the same file: one that
    // starts while others run must not send their log to the trash.
    log.SetContinuePrevious(enabled && !OtherInstances().empty());
    log.SetRecycler([](const std::string& path) { return QFile::moveToTrash(QString::fromStdString(path)); });
    // The header begins a fresh file (the old one is recycled by then): made
    // private first, as it holds recipients, messages and command lines.
    log.SetHeaderLines([version, path = log.GetPath()] {
        std::string error;
        if (!path.empty() && !Platform::MakePrivateFile(path, &error))
            std::fprintf(stderr, "Belvane: the log %s cannot be made private: %s\n", path.c_str(), error.c_str());
        return LogHeaderLines(version);
    });
    log.WriteHeader();
}

} // namespace Brask

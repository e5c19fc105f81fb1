#include "ShellLog.h"

#include "MyLog.h"
#include "ProcessInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace Brask {

namespace {
std::string Stamp(const QDateTime& t) {
    return t.toString(QStringLiteral("ddd dd MMM yyyy HH:mm:ss")).toStdString();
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
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    log.SetPath(QDir(desktop).filePath(QStringLiteral("alarm.log")).toStdString());
    log.SetEnabled(enabled);
    log.SetRecycler([](const std::string& path) { return QFile::moveToTrash(QString::fromStdString(path)); });
    log.SetHeaderLines([version] { return LogHeaderLines(version); });
    log.WriteHeader();
}

} // namespace Brask

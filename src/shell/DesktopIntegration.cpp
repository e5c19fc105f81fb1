/*
 * Installs and removes the per-user desktop files by copying text from the program's Qt resources
 * to paths under the XDG data and config folders. Register writes the desktop entry, the MIME
 * package and two icons, and Unregister deletes them; both then run the cache tools. SyncAutostart
 * writes or removes the login entry on its own and leaves the caches alone. Every path is built
 * from the two folders held in XdgFolders.
 */
#include "DesktopIntegration.h"

#include "FileAccess.h"
#include "MyLog.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Brask {

namespace {

// Reads a file from the compiled-in resources under :/data; a missing resource yields an empty
// string, which would then be written as an empty file.
std::string Resource(const char* name) {
    QFile file(QStringLiteral(":/data/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
    std::error_code ec;
    // A failure to create the folders is not reported here; it surfaces as the write failing.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is checked after close, so an error while flushing the last bytes also counts as
    // a failure.
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool RemoveFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    // A path that is already gone is not an error: remove then returns false without setting ec.
    fs::remove(path, ec);
    if (ec) {
        if (error) *error = "cannot remove " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

fs::path FromEnv(const char* name, const char* fallbackUnderHome) {
    const QByteArray value = qgetenv(name);
    // An unset, empty or relative value is ignored, so XDG_DATA_HOME=share falls back to
    // $HOME/.local/share.
    if (!value.isEmpty() && fs::path(value.toStdString()).is_absolute()) return fs::path(value.toStdString());
    return fs::path(qgetenv("HOME").toStdString()) / fallbackUnderHome;
}

void RunTool(const char* tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (path.isEmpty()) {
        LogPrintf("\t%s is not installed; the desktop picks the change up later.", tool);
        return;
    }
    QProcess process;
    process.start(path, args);
    // The tool gets up to 30 seconds; a timeout or a non-zero exit is only logged, never returned,
    // so Register and Unregister do not fail because of it.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        LogPrintf("\t%s failed: %s", tool, process.readAllStandardError().toStdString().c_str());
}

} // namespace

XdgFolders XdgFolders::FromEnvironment() {
    return {FromEnv("XDG_DATA_HOME", ".local/share"), FromEnv("XDG_CONFIG_HOME", ".config")};
}

fs::path DesktopIntegration::DesktopEntryPath() const {
    return m_folders.dataHome / "applications" / (std::string(kAppId) + ".desktop");
}
fs::path DesktopIntegration::MimePackagePath() const {
    return m_folders.dataHome / "mime" / "packages" / (std::string(kAppId) + ".xml");
}
fs::path DesktopIntegration::AppIconPath() const {
    return m_folders.dataHome / "icons/hicolor/scalable/apps" / (std::string(kAppId) + ".svg");
}
fs::path DesktopIntegration::MimeIconPath() const {
    return m_folders.dataHome / "icons/hicolor/scalable/mimetypes/application-x-belvane-alarm.svg";
}
fs::path DesktopIntegration::AutostartPath() const {
    return m_folders.configHome / "autostart" / "belvane.desktop";
}

std::string DesktopIntegration::ExecQuoted(const std::string& path) {
    if (path.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) return path;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The desktop entry's own string escaping doubles every backslash again.
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string DesktopIntegration::DesktopEntryText(bool autostart, const std::string& exec) const {
    std::istringstream in(Resource("com.kestrune.Belvane.desktop"));
    std::string text, line;
    while (std::getline(in, line)) {
        // Every line starting with Exec= is replaced; the %f argument lets the desktop pass the
        // opened file, and the autostart entry has none.
        if (line.rfind("Exec=", 0) == 0)
            line = "Exec=" + ExecQuoted(exec.empty() ? m_executable : exec) + (autostart ? "" : " %f");
        text += line + "\n";
    }
    if (autostart) text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool DesktopIntegration::Register(std::string* error) {
    LogInOut scope("Brask::DesktopIntegration::Register");
    // The && chain stops at the first failed write, leaving the later files unwritten, yet the
    // caches are refreshed either way and error names the file that failed.
    const bool written = WriteFile(DesktopEntryPath(), DesktopEntryText(false), error) &&
                         WriteFile(MimePackagePath(), Resource("com.kestrune.Belvane.mime.xml"), error) &&
                         WriteFile(AppIconPath(), Resource("icons/com.kestrune.Belvane.svg"), error) &&
                         WriteFile(MimeIconPath(), Resource("icons/application-x-belvane-alarm.svg"), error);
    RefreshCaches();
    return written;
}

bool DesktopIntegration::Unregister(std::string* error) {
    LogInOut scope("Brask::DesktopIntegration::Unregister");
    bool removed = true;
    // RemoveFile is evaluated before the &&, so each file is tried even after an earlier failure,
    // and error ends up holding the last failure.
    for (const fs::path& path : {DesktopEntryPath(), MimePackagePath(), AppIconPath(), MimeIconPath()})
        removed = RemoveFile(path, error) && removed;
    RefreshCaches();
    return removed;
}

bool DesktopIntegration::SyncAutostart(bool enabled, std::string* error) {
    const fs::path path = AutostartPath();
    std::error_code ec;
    // Disabling only removes an entry that exists.
    if (!enabled) return !fs::exists(path, ec) || RemoveFile(path, error);
    if (Platform::OthersMayReplace(m_executable)) {
        LogPrintf("Brask::DesktopIntegration: %s is no installed program (other users may write to its "
                  "folder); the autostart entry %s is left as it is.",
                  m_executable.c_str(), path.string().c_str());
        return true;
    }
    // The same program found on PATH under its own name: the entry names it so.
    const std::string name = fs::path(m_executable).filename().string();
    const QString onPath = QStandardPaths::findExecutable(QString::fromStdString(name));
    // byName holds when the search of PATH finds a file of the same name that is the very file of
    // this executable; passing ec keeps an error from throwing and makes the result false.
    const bool byName = !onPath.isEmpty() && fs::equivalent(fs::path(onPath.toStdString()), m_executable, ec);
    const std::string text = DesktopEntryText(true, byName ? name : std::string());
    // An unchanged entry is not rewritten, so a start-up with the setting on costs only one read.
    if (fs::exists(path, ec) && ReadFile(path) == text) return true;
    LogPrintf("Brask::DesktopIntegration: writing the autostart entry %s", path.string().c_str());
    return WriteFile(path, text, error);
}

void DesktopIntegration::RefreshCaches() const {
    RunTool("update-mime-database", {QString::fromStdString((m_folders.dataHome / "mime").string())});
    RunTool("update-desktop-database",
            {QString::fromStdString((m_folders.dataHome / "applications").string())});
}

} // namespace Brask

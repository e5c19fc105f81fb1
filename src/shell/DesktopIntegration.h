#pragma once
// Belvane on the user's desktop: the application's desktop entry, the MIME
// type of ".alarm" files (so that a double click in the file manager opens
// Belvane) and the icons, installed for this user only (the Register and
// Unregister switches); and the login autostart entry kept in step with the
// "Start Belvane when I log in" setting. All under the XDG folders.

#include <filesystem>
#include <string>

namespace Brask {

struct XdgFolders {
    std::filesystem::path dataHome;   // $XDG_DATA_HOME or ~/.local/share
    std::filesystem::path configHome; // $XDG_CONFIG_HOME or ~/.config
    static XdgFolders FromEnvironment();
};

class DesktopIntegration {
public:
    static constexpr const char* kAppId = "com.kestrune.Belvane";
    static constexpr const char* kMimeType = "application/x-belvane-alarm";

    DesktopIntegration(XdgFolders folders, std::string executable)
        : m_folders(std::move(folders)), m_executable(std::move(executable)) {}

    // Writes the entry, the MIME package and the icons, then refreshes the
    // desktop's caches when their tools are installed.
    [[nodiscard]] bool Register(std::string* error = nullptr);
    [[nodiscard]] bool Unregister(std::string* error = nullptr);
    // Writes the autostart entry when enabled (only if it differs), removes it
    // otherwise. Only an installed program is started at login: a binary that
    // other users could replace (one run from a build in /tmp) leaves the
    // entry as it is, and the log says so. A program on PATH is named by its
    // name alone, so that the entry follows an upgrade.
    [[nodiscard]] bool SyncAutostart(bool enabled, std::string* error = nullptr);

    std::filesystem::path DesktopEntryPath() const;
    std::filesystem::path MimePackagePath() const;
    std::filesystem::path AppIconPath() const;
    std::filesystem::path MimeIconPath() const;
    std::filesystem::path AutostartPath() const;

    // The desktop entry with Exec naming this executable, or exec when given (and "%f" unless for autostart).
    std::string DesktopEntryText(bool autostart, const std::string& exec = {}) const;
    // A path as one argument of a desktop entry's Exec key.
    static std::string ExecQuoted(const std::string& path);

private:
    void RefreshCaches() const;

    XdgFolders m_folders;
    std::string m_executable;
};

} // namespace Brask

#pragma once
// The user's settings, kept with QSettings for "Kestrune"/"Belvane" (on
// Windows exactly the registry key of old; on Linux the user's configuration
// folder), the subkeys as groups. The options are read once into a plain
// struct that the rest of the program receives; only this class knows QSettings
// and the names of the values.

#include "ListLayoutStore.h"
#include "Options.h"
#include "SecretStore.h"

#include <QByteArray>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brask {

class SettingsStore final : public Orrin::IListLayoutStore {
public:
    using Group = OptionsGroup;

    SettingsStore(QSettings& settings, ISecretStore& secrets) : m_settings(settings), m_secrets(secrets) {}

    // The user's settings of this program: organisation "Kestrune", application "Belvane".
    static std::unique_ptr<QSettings> OpenUserSettings();
    // The private password file beside them, for when no secret service answers.
    static std::string PasswordFilePath();

    // Later: without the SMTP password, which may wait for the desktop's
    // secret service; LoadPasswords fills it in when the program is up.
    enum class Passwords { Now, Later };
    Options Load(Passwords passwords = Passwords::Now);
    void LoadPasswords(Options& options);
    // Writes one group's values (and, for Mail, the password to the secret
    // store). False when any of it did not reach the disk or the secret store;
    // the values stay changed in memory and the caller keeps the Options sheet open.
    [[nodiscard]] bool Save(const Options& options, Group group);

    // The start-up upgrades of values left by older versions. showOutlookWarning
    // shows message 20039.
    void RunUpgrades(const std::function<void()>& showOutlookWarning);

    bool GetRunBefore();
    void SetRunBefore(bool runBefore);
    std::string GetMruFile();
    void SetMruFile(const std::string& path);
    // The approvals of alarm actions (hashes, see ActionApprovals), kept here and never in a file.
    std::vector<std::string> GetApprovedActions();
    [[nodiscard]] bool SetApprovedActions(const std::vector<std::string>& keys);

    // Setup > Start at login, the same value as the General page's.
    bool GetStartAtLogin();
    [[nodiscard]] bool SetStartAtLogin(bool enabled);

    // The File menu's recent files, the newest first ("File1" ... in "Recent File List").
    static constexpr int kRecentFiles = 10;
    std::string GetRecentFile(int n); // 1-based; empty when missing
    void SetRecentFiles(const std::vector<std::string>& paths);

    // The main window: the widths of the template pane (0) and the alarm pane
    // (1), and the window's own geometry and bars (empty when none was kept).
    int GetPaneWidth(int pane);
    void SetPaneWidths(int left, int right);
    QByteArray GetFrameGeometry();
    QByteArray GetFrameBars();
    // The geometry is left as it was when empty.
    void SetFrameState(const QByteArray& geometry, const QByteArray& bars);
    // Writes what is pending to the disk.
    void Flush();

    // The column layout of a list, in the subgroup named by the list.
    Orrin::ListLayout ReadListLayout(const std::string& group) override;
    void WriteListLayout(const std::string& group, const Orrin::ListLayout& layout) override;

private:
    bool ReadBool(const QString& name, bool fallback);
    int ReadInt(const QString& name, int fallback);
    std::optional<int> ReadOptionalInt(const QString& name);
    std::string ReadText(const QString& name);
    std::string LoadPassword(const QString& oldName);
    bool Synced(const char* what);

    QSettings& m_settings;
    ISecretStore& m_secrets;
};

// The earlier protected form of the password: Base64 of a two-character
// marker, the password and two digits; shorter texts are taken as they are.
std::string DecodeOldPassword(const std::string& base64);

} // namespace Brask

#pragma once
// The user's settings, kept with QSettings for "Kestrune"/"Belvane" (on
// Windows exactly the registry key of old; on Linux the user's configuration
// folder), the subkeys as groups. The options are read once into a plain
// struct that the rest of the program receives; only this class knows QSettings.

#include "FontRecord.h"
#include "SecretStore.h"

#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brask {

// The options as one plain value. A default-constructed one holds the
// defaults of the key table in SettingsStore.cpp (where each key is spelled once).
struct Options {
    Options();

    // General
    bool openLastFile;
    bool confirmDeletes;
    bool confirmIfSnoozing;
    bool messageBoxBeep;
    // Main window
    bool displayMainWindowOnStartup;
    bool useShortDateFormat;
    std::optional<FontRecord> listFont; // none: the system's icon-title font
    // Events
    int closeAction; // 0 Prompt, 1 Snooze, 2 Off
    int eventWindowDelayMs;
    int delayAfterResumeMs;
    // Mail
    int useMail; // 0 none, 1 or 2 the system mail program, 3 SMTP
    std::string defaultProfile;
    std::string smtpServer;
    int smtpPort;
    std::string smtpAccount;
    std::string smtpPassword; // kept in the secret store, never in the settings
    std::string smtpName;
    std::string smtpAddress;
    // Mail may go to a server that is not on this computer over an
    // unencrypted connection, the account and password with it (off: only over TLS).
    bool smtpAllowUnencrypted;
};

class SettingsStore {
public:
    enum class Group { General, MainWindow, Events, Mail };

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

private:
    bool ReadBool(const QString& name, bool fallback);
    int ReadInt(const QString& name, int fallback);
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

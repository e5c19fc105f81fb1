#pragma once
// The program-wide options as one plain value: read once at start-up by the
// settings store, edited by the Options sheet as a copy, written back one
// page (group) at a time. The defaults below are the values a missing key
// takes; the store spells each key's name once, in its key table.

#include "FontRecord.h"

#include <optional>
#include <string>

namespace Brask {

// The pages of the Options sheet; each writes its own group of values.
enum class OptionsGroup { General, MainWindow, Events, Mail };

struct Options {
    // General
    bool openLastFile = true;
    bool confirmDeletes = true;
    bool confirmIfSnoozing = true;
    bool messageBoxBeep = true;
    bool startAtLogin = true; // an autostart entry for an installed program
    // Main window
    bool displayMainWindowOnStartup = false;
    bool useShortDateFormat = false;
    std::optional<FontRecord> listFont; // none: the system's icon-title font
    // Events
    int closeAction = 0; // 0 Prompt, 1 Snooze, 2 Off
    int eventWindowDelayMs = 1000;
    int delayAfterResumeMs = 5000;
    // Mail
    int useMail = 0; // 0 none, 1 or 2 the system mail program, 3 SMTP
    std::string defaultProfile;
    std::string smtpServer;
    int smtpPort = 25;
    std::string smtpAccount;
    std::string smtpPassword; // kept in the secret store, never in the settings
    std::string smtpName;
    std::string smtpAddress;
    // Mail may go to a server that is not on this computer over an
    // unencrypted connection, the account and password with it (off: only over TLS).
    bool smtpAllowUnencrypted = false;

    bool operator==(const Options&) const = default;
};

} // namespace Brask

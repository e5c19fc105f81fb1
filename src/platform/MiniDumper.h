#pragma once
// The crash report: a handler for the fatal signals that writes the signal
// and a backtrace to "<base>.dmp" in the user's own report folder, using only
// async-signal-safe calls, and then lets the process die as it would have.
// The folder is private (0700) and the file is made afresh with O_EXCL and
// O_NOFOLLOW, mode 0600: a link or file planted by someone else is never
// written through.

#include <string>

namespace Brask {

class MiniDumper {
public:
    // Installs the handler; the report goes to ReportFolder() as "<base>.dmp".
    // False, with no handler installed, when there is no private folder for
    // it; error receives the reason.
    [[nodiscard]] static bool Install(const std::string& baseName = "Alarm", std::string* error = nullptr);
    // $XDG_RUNTIME_DIR/belvane, else $XDG_CACHE_HOME/belvane (or ~/.cache/belvane),
    // made with mode 0700 if missing. Empty when it cannot be made, or is a
    // link, not a folder or not the user's own; error receives the reason.
    static std::string ReportFolder(std::string* error = nullptr);
};

} // namespace Brask

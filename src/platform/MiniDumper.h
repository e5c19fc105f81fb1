#pragma once
// The crash report: a handler for the fatal signals that writes the signal
// and a backtrace to "<base>.dmp" in the temporary folder, using only
// async-signal-safe calls, and then lets the process die as it would have.

#include <string>

namespace Brask {

class MiniDumper {
public:
    // Installs the handler; the report goes to the temporary folder as "<base>.dmp".
    static void Install(const std::string& baseName = "Alarm");
    // Where the report is written.
    static std::string DumpPath();
};

} // namespace Brask

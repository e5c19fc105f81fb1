#pragma once
// Where the program's file log goes on this desktop: "alarm.log" in the user's
// desktop folder, the previous file moved to the trash, and a header that
// names the executable, its version and the system.

#include <string>
#include <vector>

namespace Brask {

// Points the process-wide log at the desktop's "alarm.log" and switches it on
// when enabled (the command line's log switch); then starts the file.
void ConfigureFileLog(bool enabled, const std::string& version);
// The header's lines for this executable and system.
std::vector<std::string> LogHeaderLines(const std::string& version);

} // namespace Brask

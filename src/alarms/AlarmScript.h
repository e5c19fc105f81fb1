#pragma once
// The commands of belvane-cli that change an alarm file (add, remove, snooze,
// skip, cancel-snooze), read from their command line into an edit that runs
// on a document: belvane-cli's own, or the running program's when it has the
// file open. Also the option reading that every command shares. No Qt here.

#include "AlarmEdits.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace AlarmScript {

bool ParseInt(const std::string& text, long long& value);
// A count and a unit name ("5" "minutes"); false for a word that names no unit.
bool ParseInterval(const std::string& count, const std::string& unit, Interval& out);
// Splits "--name value..." options by their number of values; false with the problem on a usage error.
bool ParseOptions(const std::vector<std::string>& args, const std::map<std::string, int>& arity,
                  std::map<std::string, std::vector<std::string>>& options, std::vector<std::string>& positional,
                  std::string& problem);

bool IsEditCommand(const std::string& command);

// Not typed by users: belvane-cli's import sends the alarms it mapped as
// "insert-alarms TEXT FILE", TEXT a transfer text of alarms that carry a
// name, a message (empty: the template's) and a schedule.
constexpr const char* kInsertAlarms = "insert-alarms";
std::string InsertAlarmsText(const std::vector<AlarmEdits::ScheduledAlarm>& alarms);

using Run = std::function<AlarmEdits::Outcome(CAlarmDoc&)>;
struct Edit {
    std::string file;
    Run run;
};

// commandLine: the command and its arguments. False with the problem on a usage error, or
// with badValue set when the command is well formed but a value is wrong (a date that does not exist).
bool Parse(const std::vector<std::string>& commandLine, Edit& edit, std::string& problem,
           bool* badValue = nullptr);

} // namespace AlarmScript

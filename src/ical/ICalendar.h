#pragma once
// Alarms as iCalendar (RFC 5545) events and back, through libical. No Qt.
//
// Only schedules whose events iCalendar gives exactly are exported or
// imported: a mapping is made from the schedule's rules and then checked by
// expanding the written rule with libical and stepping the schedule side by
// side; any difference refuses the alarm (or the calendar entry) with a reason.
//
// Times are floating (local wall-clock, no TZID): the schedule computes in
// local wall-clock time without zones, and libical expands a floating rule in
// the same wall-clock arithmetic, so both give the same times also across
// daylight-saving changes. A TZID would make libical (and calendars) move
// the times that fall into a change's gap, where the schedule keeps them.

#include "AlarmEdits.h"
#include "CAlarm.h"
#include "Chronos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CAlarmDoc;

namespace ICalendar {

// An alarm or calendar entry left out, and why (one line).
struct Refusal {
    std::string name;
    std::string reason;
};

struct ExportResult {
    std::string text; // the VCALENDAR; empty when nothing could be written
    int exported = 0;
    std::vector<Refusal> refused;
};

// Every alarm (templates are skipped silently) whose events a VEVENT gives
// exactly. stampUtc: the moment of the export, in UTC (DTSTAMP).
ExportResult Export(const AlarmList& alarms, const COleDateTime& stampUtc);

// One calendar entry as a new alarm's name, message and schedule.
using ImportedAlarm = AlarmEdits::ScheduledAlarm;

struct ImportResult {
    bool parsed = false; // false: the text is no iCalendar; error says why and nothing is to be written
    std::string error;
    std::vector<ImportedAlarm> alarms;
    std::vector<Refusal> refused;
};

// Local wall-clock time of a moment given as seconds since 1970-01-01 UTC.
using UtcToLocal = std::function<COleDateTime(std::int64_t unixSeconds)>;

// The VEVENTs and VTODOs (at DUE, else DTSTART) whose rules map onto a
// schedule, as of the clock's "now" (events that have passed are left out,
// and counted off a COUNT). localZone: the name of the local time zone; a
// TZID of that name reads as local wall-clock time. Times in UTC or another
// zone are converted with toLocal for a single event and refused for a
// repeating one (its wall-clock times would not repeat the same way here).
ImportResult Import(std::string_view text, const std::string& localZone, const UtcToLocal& toLocal);

// Adds the imported alarms, each made from the default template as a script's
// add makes one (its sound, window and snooze settings), with the imported
// name, message and whole schedule. All or nothing.
AlarmEdits::Outcome AddImported(CAlarmDoc& doc, const std::vector<ImportedAlarm>& alarms);

// The event times (after the offset) of a rule as libical expands it from
// start, at most limit of them and none later than horizon; an empty rule is
// the single event at start. For checks and tests.
std::vector<COleDateTime> ExpandRule(const std::string& rrule, const COleDateTime& start,
                                     std::int64_t offsetSeconds, std::size_t limit,
                                     const COleDateTime& horizon);

// The event times of a schedule as it steps from its current event (as
// belvane-cli upcoming lists them), under the same bounds.
std::vector<COleDateTime> ScheduleEvents(Chronos schedule, std::size_t limit, const COleDateTime& horizon);

} // namespace ICalendar

#pragma once
// Changes to an open document that scripts ask for by an alarm's name: add,
// remove, snooze, skip, cancel a snooze. belvane-cli runs them on a document
// of its own; a running program runs the same ones on its document, so that
// its lists, its timer and its saving stay consistent. No Qt here.

#include "CAlarm.h"

#include <optional>
#include <string>
#include <vector>

class CAlarmDoc;

namespace AlarmEdits {

// What a failed edit says, on one line, and what kind of failure it is.
enum class Problem { None, NoSuchAlarm, Ambiguous, Refused };
struct Outcome {
    bool ok = true;
    std::string error;
    Problem problem = Problem::None;
    static Outcome Fail(std::string why, Problem kind = Problem::Refused) { return {false, std::move(why), kind}; }
};

// Which alarm a name means: the one of that name, or the index-th (from 1)
// when several share it. Templates are never meant. The caller's words for the
// index and for choosing one go into the messages, as the caller spells them.
struct AlarmRef {
    std::string name;
    std::optional<int> index;
    std::string indexWord = "--index";
    std::string advice = "say which with --index N";
};

// The alarm the reference means; nothing, with the reason (no such alarm, or
// the list of alarms that share the name and the reference's advice).
CAlarm* Find(const CAlarmDoc& doc, const AlarmRef& ref, std::string& error, Problem* problem = nullptr);

struct NewAlarm {
    std::string name;
    COleDateTime at;                    // date and time of the first event
    std::optional<Interval> every;      // the repetition; with it and no duration, forever
    enum class Duration { FromSource, Times, Until, Forever } duration = Duration::FromSource;
    std::int32_t times = 1;
    COleDateTime until;
    std::optional<std::string> message; // plain text
    enum class Sound { FromSource, Beep, File, Silent } sound = Sound::FromSource;
    std::optional<std::uint32_t> beepHz;
    std::optional<std::uint32_t> beepMs;
    std::string soundFile;
    std::optional<std::string> fromTemplate; // a template's name; otherwise the default template, if any
};

// Adds the alarm, made from the template (as New Alarm makes one), with the values given.
Outcome Add(CAlarmDoc& doc, const NewAlarm& alarm);
// An alarm given by its name, message and whole schedule (as a calendar import makes them).
struct ScheduledAlarm {
    std::string name;
    std::optional<std::string> message; // plain text; none keeps the template's
    Chronos schedule;
};
// Adds each, made from the default template (its sound, window and snooze
// settings), with the name, message and schedule given. All or nothing.
Outcome AddScheduled(CAlarmDoc& doc, const std::vector<ScheduledAlarm>& alarms);
// Removes the alarm, unless its event window is open.
Outcome Remove(CAlarmDoc& doc, const AlarmRef& ref);
// Snoozes the alarm's event for a fixed length (minutes, hours, days, weeks).
Outcome Snooze(CAlarmDoc& doc, const AlarmRef& ref, const Interval& length);
// Skips the alarm's next event; an alarm without events left is refused.
Outcome Skip(CAlarmDoc& doc, const AlarmRef& ref);
// Cancels the alarm's snooze; an alarm that is not snoozing is refused.
Outcome CancelSnooze(CAlarmDoc& doc, const AlarmRef& ref);

} // namespace AlarmEdits

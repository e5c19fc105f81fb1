/*
 * Turns the arguments of a file-changing command into an Edit, made of the one target file and a
 * deferred run that applies the change to a CAlarmDoc. Parse checks the command name, splits the
 * rest with ParseOptions against an arity table for that command, and checks the values with
 * ReadNewAlarm, ReadAlarmRef or ReadInsertAlarms. It then captures the checked result by value in
 * the run lambda. InsertAlarmsText and ReadInsertAlarms are the two ends of the transfer text that
 * carries whole schedules for the insert command.
 */
#include "AlarmScript.h"

#include "TransferText.h"
#include "UserMessages.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace AlarmScript {

bool ParseInt(const std::string& text, long long& value) {
    char* end = nullptr;
    // strtoll skips leading spaces and clamps text that is too large to LLONG_MAX or LLONG_MIN;
    // the callers' range checks then reject such a value.
    value = std::strtoll(text.c_str(), &end, 10);
    // True only when some text was given and all of it was used: "12" passes, while "" and "12x"
    // fail.
    return !text.empty() && end && *end == '\0';
}

bool ParseInterval(const std::string& count, const std::string& unit, Interval& out) {
    long long n = 0;
    // The ±100000 bound keeps the cast to int32_t below in range.
    if (!ParseInt(count, n) || n < -100000 || n > 100000) return false;
    const Interval::EInterval type = Interval::UnitFromName(unit);
    if (Interval::UnitName(type) != unit) return false; // an unknown word would read as minutes
    out = Interval(type, static_cast<std::int32_t>(n));
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, const std::map<std::string, int>& arity,
                  std::map<std::string, std::vector<std::string>>& options,
                  std::vector<std::string>& positional, std::string& problem) {
    // A word that does not start with -- is positional wherever it stands; Parse later takes these
    // words as the FILE.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i].rfind("--", 0) != 0) {
            positional.push_back(args[i++]);
            continue;
        }
        const auto it = arity.find(args[i]);
        if (it == arity.end()) {
            problem = "unknown option " + args[i];
            return false;
        }
        // n is how many following words the option takes; they are taken as they come, even when
        // one starts with --.
        const auto n = static_cast<std::size_t>(it->second);
        // For example, --every at index 3 of 5 arguments needs indexes 4 and 5, and 3 + 2 >= 5
        // refuses it. An option of arity 0 never fails here.
        if (i + n >= args.size() && n > 0) {
            problem = args[i] + " needs " + std::to_string(n) + " value(s)";
            return false;
        }
        // A repeated option overwrites the earlier one, so the last one given wins.
        options[args[i]] = std::vector<std::string>(args.begin() + static_cast<long>(i) + 1,
                                                    args.begin() + static_cast<long>(i + 1 + n));
        i += 1 + n;
    }
    return true;
}

bool IsEditCommand(const std::string& command) {
    return command == "add" || command == "remove" || command == "snooze" || command == "skip" ||
           command == "cancel-snooze";
}

std::string InsertAlarmsText(const std::vector<AlarmEdits::ScheduledAlarm>& alarms) {
    // list owns the alarms while BuildTransferText reads them through the raw pointers; they are
    // freed when the function returns.
    AlarmList list;
    std::vector<const CAlarm*> pointers;
    for (const AlarmEdits::ScheduledAlarm& given : alarms) {
        auto alarm = std::make_unique<CAlarm>();
        alarm->name = given.name;
        alarm->message = given.message.value_or("");
        alarm->chronos = given.schedule;
        pointers.push_back(alarm.get());
        list.push_back(std::move(alarm));
    }
    return Transfer::BuildTransferText(pointers);
}

namespace {

// The alarms of an insert-alarms text; false with the problem when any cannot be read.
bool ReadInsertAlarms(const std::string& text, std::vector<AlarmEdits::ScheduledAlarm>& alarms,
                      std::string& problem) {
    AlarmList list;
    RecordingMessageSink sink;
    // Any message in the sink counts as failure even when the read itself succeeded, and each
    // message is appended to the problem.
    if (!Transfer::ReadTransferText(text, list, sink) || !sink.messages.empty()) {
        problem = "the alarms sent to insert cannot be read";
        for (const UserMessage& message : sink.messages) problem += "; " + message.text;
        return false;
    }
    for (const auto& alarm : list) {
        std::optional<std::string> message;
        // An empty message becomes no message at all, the inverse of value_or("") in
        // InsertAlarmsText.
        if (!alarm->message.empty()) message = alarm->message;
        alarms.push_back({alarm->name, message, alarm->chronos});
    }
    return true;
}

// Reads --alarm NAME [--index N].
bool ReadAlarmRef(std::map<std::string, std::vector<std::string>>& options, AlarmEdits::AlarmRef& ref,
                  std::string& problem) {
    if (!options.count("--alarm")) {
        problem = "--alarm NAME is missing";
        return false;
    }
    ref.name = options["--alarm"][0];
    if (options.count("--index")) {
        long long index = 0;
        // Indexes count from 1; 0, negatives, text and anything over a million are refused.
        if (!ParseInt(options["--index"][0], index) || index < 1 || index > 1000000) {
            problem = "--index takes a whole number from 1";
            return false;
        }
        ref.index = static_cast<int>(index);
    }
    return true;
}

// --beep takes its frequency and length only when both follow it as numbers.
std::vector<std::string> ExpandBeep(const std::vector<std::string>& args, AlarmEdits::NewAlarm& wanted) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--beep") {
            rest.push_back(args[i]);
            continue;
        }
        wanted.sound = AlarmEdits::NewAlarm::Sound::Beep;
        long long hz = 0;
        long long ms = 0;
        // Both words must parse as numbers to be taken. With "--beep 800 x", 800 and x stay
        // ordinary arguments and beepHz and beepMs are left as they were. Negative numbers become
        // 0.
        if (i + 2 < args.size() && ParseInt(args[i + 1], hz) && ParseInt(args[i + 2], ms)) {
            wanted.beepHz = static_cast<std::uint32_t>(hz < 0 ? 0 : hz);
            wanted.beepMs = static_cast<std::uint32_t>(ms < 0 ? 0 : ms);
            i += 2;
        }
        // The bare flag stays, so ParseOptions sees --beep with arity 0 and ReadNewAlarm counts it
        // against --sound and --silent.
        rest.push_back("--beep");
    }
    return rest;
}

// What add was told, checked; false with the problem on a usage error.
bool ReadNewAlarm(std::map<std::string, std::vector<std::string>>& options, AlarmEdits::NewAlarm& wanted,
                  std::string& problem, bool& badValue) {
    using Wanted = AlarmEdits::NewAlarm;
    if (!options.count("--name") || !options.count("--at")) {
        problem = "add needs --name NAME and --at \"YYYY-MM-DD HH:MM\"";
        return false;
    }
    wanted.name = options["--name"][0];
    // badValue is set only for values that cannot be read at all, such as this date. A missing or
    // out-of-range option is a usage error and leaves badValue false.
    wanted.at = COleDateTime::ParseIso(options["--at"][0]);
    if (!wanted.at.IsValid()) {
        problem = "--at \"" + options["--at"][0] + "\" is no date and time (\"YYYY-MM-DD HH:MM\")";
        badValue = true;
        return false;
    }
    if (options.count("--every")) {
        Interval every(Interval::Days, 1);
        // Workdays and NonWorkdays are parsed as units but refused for --every.
        if (!ParseInterval(options["--every"][0], options["--every"][1], every) || every.magnitude < 1 ||
            every.magnitude > 10000 || every.type == Interval::Workdays || every.type == Interval::NonWorkdays) {
            problem = "--every takes 1 to 10000 and minutes, hours, days, weeks, months or years";
            return false;
        }
        wanted.every = every;
    }
    // Each option appears in the map at most once, so each count is 0 or 1, and ends counts how
    // many kinds were given.
    const int ends = static_cast<int>(options.count("--times") + options.count("--until") + options.count("--forever"));
    if (ends > 1) {
        problem = "give one of --times, --until and --forever";
        return false;
    }
    if (options.count("--times")) {
        long long n = 0;
        if (!ParseInt(options["--times"][0], n) || n < 1 || n > 32000) {
            problem = "--times takes 1 to 32000";
            return false;
        }
        wanted.duration = Wanted::Duration::Times;
        wanted.times = static_cast<std::int32_t>(n);
    } else if (options.count("--until")) {
        wanted.until = COleDateTime::ParseIso(options["--until"][0]);
        if (!wanted.until.IsValid()) {
            problem = "--until \"" + options["--until"][0] + "\" is no date (\"YYYY-MM-DD\")";
            badValue = true;
            return false;
        }
        wanted.duration = Wanted::Duration::Until;
    } else if (options.count("--forever")) {
        wanted.duration = Wanted::Duration::Forever;
    }
    if (options.count("--message")) wanted.message = options["--message"][0];
    const int sounds = static_cast<int>(options.count("--beep") + options.count("--sound") + options.count("--silent"));
    if (sounds > 1) {
        problem = "give one of --beep, --sound and --silent";
        return false;
    }
    if (options.count("--sound")) {
        wanted.sound = Wanted::Sound::File;
        wanted.soundFile = options["--sound"][0];
    } else if (options.count("--silent")) {
        wanted.sound = Wanted::Sound::Silent;
    }
    if (options.count("--from-template")) wanted.fromTemplate = options["--from-template"][0];
    return true;
}

} // namespace

bool Parse(const std::vector<std::string>& commandLine, Edit& edit, std::string& problem, bool* badValue) {
    bool wrongValue = false;
    if (badValue) *badValue = false;
    // The kInsertAlarms command is accepted alongside the commands IsEditCommand names.
    if (commandLine.empty() || (!IsEditCommand(commandLine[0]) && commandLine[0] != kInsertAlarms)) {
        problem = "not a command that changes a file";
        return false;
    }
    const std::string& command = commandLine[0];
    const std::vector<std::string> args(commandLine.begin() + 1, commandLine.end());
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    AlarmEdits::NewAlarm wanted;
    Run run;
    if (command == kInsertAlarms) {
        // Exactly two arguments, the transfer text and the file; no options are read.
        if (args.size() != 2) {
            problem = command + " takes the alarms and one FILE";
            return false;
        }
        std::vector<AlarmEdits::ScheduledAlarm> alarms;
        if (!ReadInsertAlarms(args[0], alarms, problem)) {
            if (badValue) *badValue = true;
            return false;
        }
        files.push_back(args[1]);
        // The lambda holds copies of the checked values, so the run stays valid after Parse
        // returns.
        run = [alarms](CAlarmDoc& doc) { return AlarmEdits::AddScheduled(doc, alarms); };
    } else if (command == "add") {
        const std::map<std::string, int> arity = {
            {"--name", 1}, {"--at", 1},      {"--every", 2}, {"--times", 1},  {"--until", 1},         {"--forever", 0},
            {"--message", 1}, {"--beep", 0}, {"--sound", 1}, {"--silent", 0}, {"--from-template", 1}};
        if (!ParseOptions(ExpandBeep(args, wanted), arity, options, files, problem)) return false;
        if (!ReadNewAlarm(options, wanted, problem, wrongValue)) {
            if (badValue) *badValue = wrongValue;
            return false;
        }
        run = [wanted](CAlarmDoc& doc) { return AlarmEdits::Add(doc, wanted); };
    } else {
        std::map<std::string, int> arity = {{"--alarm", 1}, {"--index", 1}};
        // Only snooze accepts --for; for remove, skip and cancel-snooze it is an unknown option.
        if (command == "snooze") arity["--for"] = 2;
        AlarmEdits::AlarmRef ref;
        if (!ParseOptions(args, arity, options, files, problem) || !ReadAlarmRef(options, ref, problem))
            return false;
        if (command == "snooze") {
            // The 10 minutes are only a starting value: --for is required and replaces it.
            Interval length(Interval::Minutes, 10);
            if (!options.count("--for") || !ParseInterval(options["--for"][0], options["--for"][1], length) ||
                length.magnitude < 1 || !length.IsFixedLength())
            {
                problem = "snooze needs --for N minutes, hours, days or weeks";
                return false;
            }
            run = [ref, length](CAlarmDoc& doc) { return AlarmEdits::Snooze(doc, ref, length); };
        } else if (command == "remove") {
            run = [ref](CAlarmDoc& doc) { return AlarmEdits::Remove(doc, ref); };
        } else if (command == "skip") {
            run = [ref](CAlarmDoc& doc) { return AlarmEdits::Skip(doc, ref); };
        } else {
            run = [ref](CAlarmDoc& doc) { return AlarmEdits::CancelSnooze(doc, ref); };
        }
    }
    // This check comes last, so option errors are reported first; add and the alarm commands may
    // have collected none or several positional words.
    if (files.size() != 1) {
        problem = command + " takes one FILE";
        return false;
    }
    // edit is written only on success; every false return leaves it as it was.
    edit = {files[0], std::move(run)};
    return true;
}

} // namespace AlarmScript

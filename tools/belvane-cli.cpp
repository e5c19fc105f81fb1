// belvane-cli: Belvane's schedule engine on the command line.
//
//   belvane-cli preview [--start "YYYY-MM-DD HH:MM"] [--every N UNIT] [--weekdays sun,mon,...]
//                       [--limit LIMIT] [--offset N UNIT] [--times N | --until DATE | --forever]
//                       [--count N] [--now "YYYY-MM-DD HH:MM:SS"]
//
// prints the upcoming events of one schedule, one "YYYY-MM-DD HH:MM" per line,
// as the editor's preview lists them. Exit code 0 on success, 2 for a usage error.

#include "COleDateTime.h"
#include "Chronos.h"
#include "Clock.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the message and the usage text to stderr, then returns 2 so each caller can pass it
// straight back as the exit code.
int Usage(const std::string& message) {
    std::cerr
        << "belvane-cli: " << message << "\n"
        << "usage: belvane-cli preview [--start DATETIME] [--every N UNIT] [--weekdays sun,mon,...]\n"
        << "                           [--limit any|workday|non-workday|workday-event|non-workday-event]\n"
        << "                           [--offset N UNIT] [--times N | --until DATE | --forever]\n"
        << "                           [--count N] [--now DATETIME]\n";
    return 2;
}

// Succeeds only when the text is non-empty and strtoll consumes every character in base 10, so
// "12x" and "" both fail while "-3" passes.
bool ParseInt(const std::string& text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// The count is held to ±100000 before it is narrowed to int32; the unit must round-trip exactly
// through UnitFromName and UnitName, so its spelling must match exactly.
bool ParseInterval(const std::string& count, const std::string& unit, Interval& out) {
    long long n = 0;
    if (!ParseInt(count, n) || n < -100000 || n > 100000) return false;
    const Interval::EInterval type = Interval::UnitFromName(unit);
    if (Interval::UnitName(type) != unit) return false; // an unknown word would read as minutes
    out = Interval(type, static_cast<std::int32_t>(n));
    return true;
}

int Preview(const std::vector<std::string>& args) {
    // The manual clock starts at the real current time and stays put for the whole run; --now
    // moves it with Set further down.
    ManualClock clock(COleDateTime::GetCurrentTime());
    ScopedClock scoped(clock);
    std::map<std::string, std::vector<std::string>> options;
    static const std::map<std::string, int> arity = {
        {"--start", 1}, {"--every", 2}, {"--weekdays", 1}, {"--limit", 1}, {"--offset", 2},
        {"--times", 1}, {"--until", 1}, {"--forever", 0},  {"--count", 1}, {"--now", 1}};
    // Each option consumes exactly its arity in following words; repeating an option overwrites
    // the earlier values in the map.
    for (std::size_t i = 0; i < args.size();) {
        const auto it = arity.find(args[i]);
        if (it == arity.end()) return Usage("unknown option " + args[i]);
        // Rejects an option whose values run past the end, e.g. args {"--every","2"}: i=0, arity
        // 2, 0+2 >= 2, so it is a usage error; zero-arity options never fail here.
        if (i + static_cast<std::size_t>(it->second) >= args.size() && it->second > 0)
            return Usage(args[i] + " needs " + std::to_string(it->second) + " value(s)");
        options[args[i]] = std::vector<std::string>(args.begin() + static_cast<long>(i) + 1,
                                                    args.begin() + static_cast<long>(i) + 1 + it->second);
        i += 1 + static_cast<std::size_t>(it->second);
    }

    if (options.count("--now")) {
        const COleDateTime now = COleDateTime::ParseIso(options["--now"][0]);
        if (!now.IsValid()) return Usage("--now takes \"YYYY-MM-DD HH:MM:SS\"");
        clock.Set(now);
    }
    long long count = 10;
    // The count defaults to 10, and 0 is accepted and prints nothing.
    if (options.count("--count") && (!ParseInt(options["--count"][0], count) || count < 0))
        return Usage("--count takes a whole number");

    Chronos schedule;
    // Every setter is called between BeginChange and EndChange; SetForever comes first, before any
    // --times or --until value is applied.
    schedule.BeginChange();
    schedule.SetForever();
    if (options.count("--start")) {
        const COleDateTime start = COleDateTime::ParseIso(options["--start"][0]);
        if (!start.IsValid()) return Usage("--start takes \"YYYY-MM-DD HH:MM\"");
        schedule.SetBase(start);
    } else {
        // Without --start only the time of day is set, to 09:00.
        schedule.SetTimeOfDay(9, 0);
    }
    if (options.count("--every")) {
        Interval repeat(Interval::Days, 1);
        // The repeat must be at least 1, whereas --offset below may be zero or negative.
        if (!ParseInterval(options["--every"][0], options["--every"][1], repeat) || repeat.magnitude < 1)
            return Usage("--every takes a count from 1 and minutes, hours, days, weeks, months or years");
        schedule.SetRepeat(repeat);
    }
    if (options.count("--weekdays")) {
        // A name's position gives the weekday index: 0 for Sunday through 6 for Saturday. An empty
        // entry, as in "mon,,tue", fails as an unknown weekday, and a repeated day just sets the
        // same flag again.
        static const char* names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
        std::stringstream list(options["--weekdays"][0]);
        for (std::string day; std::getline(list, day, ',');) {
            int index = -1;
            for (int d = 0; d < 7; ++d)
                if (day == names[d]) index = d;
            if (index < 0) return Usage("unknown weekday " + day);
            schedule.SetWeekday(index, true);
        }
    }
    if (options.count("--limit")) {
        static const std::map<std::string, DTOffset::EWorkdayLimit> limits = {
            {"any", DTOffset::AnyDay},
            {"workday", DTOffset::OnlyWorkdaysNextWorkday},
            {"non-workday", DTOffset::NeverWorkdaysNextNonWorkday},
            {"workday-event", DTOffset::OnlyWorkdaysNextEvent},
            {"non-workday-event", DTOffset::NeverWorkdaysNextEvent}};
        // Only the five exact names in the table are accepted; any other word is a usage error.
        const auto it = limits.find(options["--limit"][0]);
        if (it == limits.end()) return Usage("unknown workday limit " + options["--limit"][0]);
        schedule.SetWorkdayLimit(it->second);
    }
    if (options.count("--offset")) {
        Interval offset(Interval::Days, 0);
        if (!ParseInterval(options["--offset"][0], options["--offset"][1], offset))
            return Usage("--offset takes a signed count and a unit");
        schedule.SetOffset(offset);
    }
    if (options.count("--times")) {
        long long n = 0;
        // --times accepts 1 to 100000, which keeps the cast to int32 in range.
        if (!ParseInt(options["--times"][0], n) || n < 1 || n > 100000)
            return Usage("--times takes 1 to 100000");
        schedule.SetInstances(static_cast<std::int32_t>(n));
    }
    if (options.count("--until")) {
        const COleDateTime until = COleDateTime::ParseIso(options["--until"][0]);
        if (!until.IsValid()) return Usage("--until takes \"YYYY-MM-DD\"");
        schedule.SetUntil(until);
    }
    schedule.EndChange();

    // Printing stops after count events, or as soon as the schedule stops repeating or finds no
    // further event.
    for (long long printed = 0; printed < count && schedule.Repeats() && schedule.GetFoundEvent();
         ++printed) {
        // The post-offset time is cut to its first 16 characters, "YYYY-MM-DD HH:MM", dropping the
        // seconds; NextInstance then advances to the following event.
        std::cout << schedule.GetPostOffset().ToIsoString().substr(0, 16) << "\n";
        schedule.NextInstance();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // argv[0], the program name, is skipped.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("missing command");
    if (args[0] == "preview") return Preview({args.begin() + 1, args.end()});
    // Help reuses the usage text on stderr but exits with 0 instead of the 2 that Usage returns.
    if (args[0] == "--help" || args[0] == "help") {
        Usage("schedule preview");
        return 0;
    }
    return Usage("unknown command " + args[0]);
}

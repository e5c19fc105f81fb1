/*
 * Converts alarm schedules (Chronos) to and from iCalendar through libical. Export turns each
 * schedule into an RRULE and reads the rule back with libical. It expands both the rule and the
 * schedule and compares them event by event before it writes a VEVENT with a display VALARM.
 * Import parses the text and maps each VEVENT or VTODO's anchor time, VALARM trigger and RRULE to
 * a new schedule, then runs the same comparison. Occurrences wraps libical's iterator with an
 * UNTIL bound and its own COUNT. Every refusal comes with a reason.
 */
#include "ICalendar.h"

#include "CAlarmDoc.h"
#include "DateOps.h"
#include "MyLog.h"
#include "Rtf.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace ICalendar {

namespace {

// How far a rule is compared with the schedule's stepping: enough events to
// see every pattern of a month or a year repeat, without taking long.
constexpr std::size_t kCheckedEvents = 1000;
// Non-sub-daily rules are compared over events up to twelve years after the schedule's first
// event.
constexpr int kCheckedYears = 12;
// Most occurrences libical is asked for when counting past events or finding
// the last one of a rule.
constexpr std::size_t kMaxWalk = 200000;
// The engine gives up a search after this many years past the last event (a
// little less, to stay clear of the year boundary it counts from).
constexpr std::int64_t kSearchYearsSubDaily = 1;
// For example, a schedule whose events lie ten years apart exceeds 9 × 365 days and is refused at
// the end of CompareWithSchedule.
constexpr std::int64_t kSearchYears = 9;

// Index 0 is Sunday, matching the schedule's weekday indices.
constexpr std::array<const char*, 7> kDays = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
// Week-of-month indices 0 to 3 are the 1st to 4th weeks, and index 4 is the last week (ordinal
// -1). The table is used in both directions.
constexpr std::array<int, 5> kWeekOrdinals = {1, 2, 3, 4, -1};

// Frees the root component. Components added beneath it with icalcomponent_add_component are freed
// with it.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct IteratorDeleter {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

// The zone is left null, so the time is floating (wall-clock) and not UTC.
icaltimetype ToIcal(const COleDateTime& t) {
    icaltimetype r = icaltime_null_time();
    const CivilTime c = t.GetCivil();
    r.year = static_cast<int>(c.year);
    r.month = c.month;
    r.day = c.day;
    r.hour = c.hour;
    r.minute = c.minute;
    r.second = c.second;
    r.is_date = 0;
    return r;
}

// Any zone in t is ignored, and the fields are taken as wall-clock time.
COleDateTime FromIcal(const icaltimetype& t) {
    COleDateTime r;
    r.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return r;
}

// A floating date-time as RRULE's UNTIL writes it.
std::string IcalText(const COleDateTime& t) {
    // For example, 5 March 2024 14:30:00 gives 20240305T143000.
    const CivilTime c = t.GetCivil();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", static_cast<int>(c.year), c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::string IsoMinute(const COleDateTime& t) {
    // Cut to the first 16 characters for messages. A missing event reads "none".
    return t.IsValid() ? t.ToIsoString().substr(0, 16) : "none";
}

// A null rule, meaning a single event, counts as not sub-daily.
bool IsSubDaily(const icalrecurrencetype* rule) {
    return rule && (rule->freq == ICAL_SECONDLY_RECURRENCE || rule->freq == ICAL_MINUTELY_RECURRENCE ||
                    rule->freq == ICAL_HOURLY_RECURRENCE);
}

// The date-time a number of years after t (at the start of that year).
COleDateTime YearsAfter(const COleDateTime& t, std::int64_t years) {
    COleDateTime r;
    // The year is capped at 9999. For example, 2024 plus 12 years gives 1 January 2036 00:00.
    r.SetDateTime(static_cast<int>(std::min<std::int64_t>(t.GetYear() + years, 9999)), 1, 1, 0, 0, 0);
    return r;
}

// The occurrences of a rule from start, one by one (start alone without a
// rule), none later than bound. libical walks a rule step by step until it
// matches or reaches its own end centuries ahead, so every walk is given an
// UNTIL of its own: a rule that never matches then ends at the bound. A COUNT
// is counted here instead (libical takes either, not both).
class Occurrences {
public:
    // The caller's rule is copied and never changed. Its COUNT moves into m_count, and its UNTIL
    // is replaced by bound when it has none or a later one. A rule with UNTIL in 2030 and a bound
    // in 2026 walks to 2026 only.
    Occurrences(const icalrecurrencetype* rule, const COleDateTime& start, const COleDateTime& bound)
        : m_start(start) {
        // With no rule, the iterator stays null, and Next returns start once.
        if (!rule) return;
        icalrecurrencetype bounded = *rule;
        m_count = bounded.count;
        bounded.count = 0;
        if (icaltime_is_null_time(bounded.until) || bound < FromIcal(bounded.until))
            bounded.until = ToIcal(bound);
        m_iterator.reset(icalrecur_iterator_new(bounded, ToIcal(start)));
        // A null iterator from libical means the rule could not be expanded. Next then returns
        // nothing.
        m_failed = !m_iterator;
    }
    bool Failed() const { return m_failed; }
    // False when there are no more.
    bool Next(COleDateTime& t) {
        if (m_failed) return false;
        if (!m_iterator) {
            if (m_done) return false;
            m_done = true;
            t = m_start;
            return true;
        }
        // The COUNT stripped from the copy is enforced here, after m_given occurrences.
        if (m_count > 0 && m_given >= m_count) return false;
        const icaltimetype next = icalrecur_iterator_next(m_iterator.get());
        // libical signals the end of the rule with a null time.
        if (icaltime_is_null_time(next)) return false;
        t = FromIcal(next);
        ++m_given;
        // A time that does not convert to a valid date ends the walk.
        return t.IsValid();
    }

private:
    COleDateTime m_start;
    Iterator m_iterator;
    int m_count = 0;
    int m_given = 0;
    bool m_failed = false;
    bool m_done = false;
};

// Gives the rule's occurrences shifted by the reminder offset. Occurrences before notBefore are
// skipped, and the walk stops at limit events, kMaxWalk occurrences or the first event past
// horizon.
std::vector<COleDateTime> Expand(const icalrecurrencetype* rule, const COleDateTime& start,
                                 std::int64_t offsetSeconds, std::size_t limit, const COleDateTime& horizon,
                                 const COleDateTime& notBefore) {
    std::vector<COleDateTime> events;
    const COleDateTimeSpan offset = COleDateTimeSpan::FromSeconds(offsetSeconds);
    // The walk's bound is moved back by the offset so that shifted events can still reach horizon.
    // With a -15 minute offset, occurrences run to horizon + 15 minutes.
    Occurrences occurrences(rule, start, horizon - offset);
    std::size_t walked = 0;
    // walked counts skipped occurrences too, so a long stretch before notBefore still uses up
    // kMaxWalk.
    for (COleDateTime t; events.size() < limit && walked < kMaxWalk && occurrences.Next(t); ++walked) {
        // On import, notBefore is the schedule's base. Occurrences that have already passed are
        // dropped, so both lists start at the same event.
        if (t < notBefore) continue;
        const COleDateTime event = t + offset;
        if (event > horizon) break;
        events.push_back(event);
    }
    return events;
}

// The longest gap between consecutive events, in seconds.
std::int64_t LongestGap(const std::vector<COleDateTime>& events) {
    // Zero for fewer than two events.
    std::int64_t gap = 0;
    for (std::size_t i = 1; i < events.size(); ++i)
        gap = std::max(gap, (events[i] - events[i - 1]).GetTotalSeconds());
    return gap;
}

// Empty when the rule from start gives the schedule's events; otherwise the first difference.
std::string CompareWithSchedule(const Chronos& schedule, const icalrecurrencetype* rule,
                                const COleDateTime& start, std::int64_t offsetSeconds) {
    // Both sides run to the same horizon and the same event limit. An empty result means they
    // agree.
    const COleDateTime first = schedule.GetPostOffset();
    // The schedule searches two years for sub-daily steps; a rule is not walked minute by minute further.
    const COleDateTime horizon = YearsAfter(first, IsSubDaily(rule) ? 2 : kCheckedYears);
    // ScheduleEvents takes the schedule by value, so the caller's schedule is not stepped.
    const std::vector<COleDateTime> engine = ScheduleEvents(schedule, kCheckedEvents, horizon);
    const std::vector<COleDateTime> ical =
        Expand(rule, start, offsetSeconds, kCheckedEvents, horizon, schedule.GetBase());
    // The loop runs to the longer list, with a Null standing for the side that ran out. A message
    // might read "event 3 would be … here but none in iCalendar".
    for (std::size_t i = 0; i < std::max(engine.size(), ical.size()); ++i) {
        const COleDateTime a = i < engine.size() ? engine[i] : COleDateTime::Null();
        const COleDateTime b = i < ical.size() ? ical[i] : COleDateTime::Null();
        if (a.IsValid() != b.IsValid() || (a.IsValid() && a != b))
            return "event " + std::to_string(i + 1) + " would be " + IsoMinute(a) + " here but " +
                   IsoMinute(b) + " in iCalendar";
    }
    // The schedule ends its search this far past an event; a rule keeps going.
    const Interval::EInterval unit = schedule.GetRepeat().type;
    const std::int64_t years =
        (unit == Interval::Minutes || unit == Interval::Hours) ? kSearchYearsSubDaily : kSearchYears;
    // Even when every compared event agrees, a gap longer than the engine's search reach means the
    // schedule would stop finding events that the rule still gives.
    if (LongestGap(engine) > years * 365 * COleDateTime::kSecondsPerDay)
        return "its events lie more than " + std::to_string(years) + " year(s) apart, too far for its search";
    return {};
}

// Monday and Wednesday give "MO,WE".
std::string WeekdayList(const Chronos& c) {
    std::string list;
    for (int d = 0; d < 7; ++d)
        if (c.GetWeekday(d))
            list += (list.empty() ? "" : ",") + std::string(kDays[static_cast<std::size_t>(d)]);
    return list;
}

// The nth weekday of the month for every week and weekday selected.
std::string OrdinalWeekdayList(const Chronos& c) {
    // The first and last weeks with Monday give "1MO,-1MO".
    std::string list;
    for (int w = 0; w < 5; ++w) {
        if (!c.GetWeekOfMonth(w)) continue;
        for (int d = 0; d < 7; ++d)
            if (c.GetWeekday(d))
                list += (list.empty() ? "" : ",") +
                        std::to_string(kWeekOrdinals[static_cast<std::size_t>(w)]) +
                        kDays[static_cast<std::size_t>(d)];
    }
    return list;
}

// The days of the month of the selected weeks: 1-7, 8-14, 15-21, 22-28, the last seven.
std::string WeekMonthDayList(const Chronos& c) {
    // Week index 1 gives 8 to 14, and the last week gives -1 to -7, counted back from the month's
    // end.
    std::string list;
    for (int w = 0; w < 5; ++w) {
        if (!c.GetWeekOfMonth(w)) continue;
        for (int i = 1; i <= 7; ++i)
            list += (list.empty() ? "" : ",") + std::to_string(w < 4 ? 7 * w + i : -i);
    }
    return list;
}

// January and December give "1,12".
std::string MonthList(const Chronos& c) {
    std::string list;
    for (int m = 0; m < 12; ++m)
        if (c.GetMonth(m)) list += (list.empty() ? "" : ",") + std::to_string(m + 1);
    return list;
}

// offsetSeconds is the reminder's shift from a rule occurrence to the alarm; a negative value is
// earlier.
struct Mapped {
    std::string rrule; // empty: a single event
    std::int64_t offsetSeconds = 0;
};

// The RRULE that steps as the schedule does; nothing, with the reason, when none does.
std::optional<Mapped> MapSchedule(const Chronos& c, std::string& why) {
    // The checks run in order, and the first failure sets why. Anything that needs the workday
    // calendar is refused, since iCalendar has no such notion.
    if (!c.Repeats()) {
        why = "it has no events left";
        return std::nullopt;
    }
    if (!c.GetFoundEvent()) {
        why = "no event can be found (conflicting criteria)";
        return std::nullopt;
    }
    if (c.GetWorkdayLimit() != DTOffset::AnyDay) {
        why = "it is limited to workdays or non-workdays, which depend on the workday calendar";
        return std::nullopt;
    }
    const Interval& offset = c.GetOffset();
    // A zero offset is accepted in any unit, since it shifts nothing.
    if (offset.magnitude != 0 && !offset.IsFixedLength()) {
        why = "its offset counts workdays or non-workdays, which depend on the workday calendar";
        return std::nullopt;
    }
    const COleDateTime& base = c.GetBase();
    if (!base.IsInRange() || !c.IsAllowed()) {
        why = "its current event is not one its own rules allow";
        return std::nullopt;
    }
    Mapped mapped;
    // A zero magnitude is taken as no shift, whatever its unit.
    mapped.offsetSeconds = offset.magnitude == 0 ? 0 : offset.GetSpan().GetTotalSeconds();
    // When only one event is left, whether by a count of one or by an until date already reached,
    // the result is a single event with no RRULE. The time-window and repetition checks below are
    // then skipped.
    const bool lastEvent =
        (c.GetDurationType() == DTDuration::Instances && c.GetNumber() <= 1) ||
        (c.GetDurationType() == DTDuration::Until && DateOf(c.GetPostOffset()) >= c.GetUntil());
    if (lastEvent) return mapped;

    const Interval& repeat = c.GetRepeat();
    if (c.GetTimeRestriction()) {
        why = "its time-of-day window cannot be given exactly by an iCalendar rule";
        return std::nullopt;
    }
    if (!repeat.IsFixedLength() && repeat.type != Interval::Months && repeat.type != Interval::Years) {
        why = "it repeats in workdays or non-workdays";
        return std::nullopt;
    }
    const std::int64_t n = repeat.magnitude;
    // This range matches the INTERVAL range that MapRule accepts, so exported rules can be read
    // back in.
    if (n < 1 || n > 10000) {
        why = "its repetition of " + std::to_string(n) + " is out of range";
        return std::nullopt;
    }
    const bool weekdays = c.WeekdaysActive();
    const bool weeks = c.WeeksOfMonthActive();
    const bool months = c.MonthsActive();
    std::string rule;
    const auto add = [&rule](const std::string& part) { rule += ";" + part; };
    // Each case builds the FREQ and BYxxx parts so that libical picks the same days the schedule's
    // criteria allow.
    switch (repeat.type) {
    case Interval::Minutes:
    case Interval::Hours:
    case Interval::Days:
        // Fixed steps, each tested against the rules: iCalendar's BYxxx limit the same steps.
        rule = repeat.type == Interval::Minutes ? "FREQ=MINUTELY"
               : repeat.type == Interval::Hours ? "FREQ=HOURLY"
                                                : "FREQ=DAILY";
        add("INTERVAL=" + std::to_string(n));
        if (weekdays) add("BYDAY=" + WeekdayList(c));
        if (weeks) add("BYMONTHDAY=" + WeekMonthDayList(c));
        break;
    case Interval::Weeks:
        if (!weekdays) {
            // Steps of whole weeks: as days when the weeks of the month limit them (WEEKLY has no
            // BYMONTHDAY).
            rule = weeks ? "FREQ=DAILY;INTERVAL=" + std::to_string(7 * n)
                         : "FREQ=WEEKLY;INTERVAL=" + std::to_string(n);
            if (weeks) add("BYMONTHDAY=" + WeekMonthDayList(c));
        } else if (!weeks) {
            // Each allowed day of a week from Sunday, then n weeks on.
            rule = "FREQ=WEEKLY;INTERVAL=" + std::to_string(n) + ";WKST=SU;BYDAY=" + WeekdayList(c);
        } else if (n == 1) {
            rule = "FREQ=DAILY;INTERVAL=1;BYDAY=" + WeekdayList(c) + ";BYMONTHDAY=" + WeekMonthDayList(c);
        } else {
            why = "it repeats every " + std::to_string(n) +
                  " weeks on certain days of certain weeks of the month, which no iCalendar rule gives";
            return std::nullopt;
        }
        break;
    case Interval::Months:
    case Interval::Years: {
        const bool yearly = repeat.type == Interval::Years;
        rule = std::string(yearly ? "FREQ=YEARLY" : "FREQ=MONTHLY") + ";INTERVAL=" + std::to_string(n);
        // Without BYMONTH, a yearly BYDAY or BYMONTHDAY would spread over the whole year. Naming
        // the base's month keeps it to that month, and MapRule refuses yearly days without a
        // month.
        if (yearly && (weekdays || weeks)) add("BYMONTH=" + std::to_string(base.GetMonth()));
        if (weeks) {
            // Every day of the month is tried, so these are the allowed days of the selected weeks.
            add(weekdays ? "BYDAY=" + OrdinalWeekdayList(c) : "BYMONTHDAY=" + WeekMonthDayList(c));
        } else if (weekdays) {
            // The same day of the month, when it falls on an allowed weekday.
            add("BYMONTHDAY=" + std::to_string(base.GetDay()));
            // For a base on the 15th with Monday allowed, events fall on each 15th that is a
            // Monday.
            add("BYDAY=" + WeekdayList(c));
        }
        break;
    }
    default:
        break;
    }
    // A yearly repetition stays in its start's month, which its rules already allow.
    if (months && repeat.type != Interval::Years) add("BYMONTH=" + MonthList(c));
    // COUNT carries the events left, counted from the current one. An until date becomes UNTIL on
    // the rule's own times, before the offset is applied.
    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        add("COUNT=" + std::to_string(c.GetNumber()));
        break;
    case DTDuration::Until: {
        // The last event may fall on the until date; the rule counts the time before the offset.
        const COleDateTime last = c.GetUntil() + COleDateTimeSpan(1, 0, 0, 0) -
                                  COleDateTimeSpan::FromSeconds(mapped.offsetSeconds) -
                                  COleDateTimeSpan(0, 0, 0, 1);
        if (!last.IsInRange()) {
            why = "its until date is out of range";
            return std::nullopt;
        }
        add("UNTIL=" + IcalText(last));
        break;
    }
    default:
        break;
    }
    mapped.rrule = rule;
    return mapped;
}

// The rule libical reads from the text; nothing when it does not read one.
std::optional<icalrecurrencetype> ParseRule(const std::string& rrule) {
    // The error state is cleared so that a failure left by an earlier call is not carried into
    // this one.
    icalerror_clear_errno();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(rrule.c_str());
    // libical reports unreadable text as FREQ absent, that is, ICAL_NO_RECURRENCE.
    if (rule.freq == ICAL_NO_RECURRENCE) return std::nullopt;
    return rule;
}

// The label used in refusals: the SUMMARY, else the UID, else the entry's 1-based position counted
// by Import.
std::string Label(icalcomponent* component, std::size_t index) {
    if (const char* summary = icalcomponent_get_summary(component); summary && *summary) return summary;
    if (const char* uid = icalcomponent_get_uid(component); uid && *uid) return uid;
    return "entry " + std::to_string(index);
}

// The first parse error libical noted in the component or below it.
std::string ParseError(icalcomponent* component) {
    // libical records parse errors as X-LIC-ERROR properties. The first one on the component is
    // returned, then the first found depth-first in its children.
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        return text ? text : "an error";
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        std::string error = ParseError(child);
        if (!error.empty()) return error;
    }
    return {};
}

bool HasProperty(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_get_first_property(component, kind) != nullptr;
}

std::size_t CountProperties(icalcomponent* component, icalproperty_kind kind) {
    std::size_t n = 0;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        ++n;
    return n;
}

std::string TzidOf(icalproperty* property) {
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* text = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    return text ? text : "";
}

// A time value in local wall-clock time; refuses (why) a repeating one that is not in local time.
std::optional<COleDateTime> LocalTimeOf(icalcomponent* calendar, icalproperty* property, icaltimetype t,
                                        bool repeats, const std::string& localZone, const UtcToLocal& toLocal,
                                        std::string& why) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) {
        why = "its time is not valid";
        return std::nullopt;
    }
    if (t.is_date) {
        why = "it is an all-day entry; an alarm needs a time of day";
        return std::nullopt;
    }
    const std::string tzid = TzidOf(property);
    // A time marked UTC (trailing Z) is neither floating nor zoned by TZID, and is converted from
    // UTC below.
    const bool floating = !icaltime_is_utc(t) && tzid.empty();
    if (floating || (!tzid.empty() && tzid == localZone)) {
        COleDateTime local = FromIcal(t);
        if (!local.IsInRange()) {
            why = "its time is out of range";
            return std::nullopt;
        }
        return local;
    }
    if (repeats) {
        why = "it repeats in " + (tzid.empty() ? std::string("UTC") : "time zone " + tzid) +
              ", whose wall-clock times do not repeat the same way in the local zone" +
              (localZone.empty() ? "" : " (" + localZone + ")");
        return std::nullopt;
    }
    icaltimezone* zone = nullptr;
    if (!tzid.empty()) {
        // A VTIMEZONE in the calendar takes precedence over libical's built-in zone of the same
        // name.
        zone = icalcomponent_get_timezone(calendar, tzid.c_str());
        if (!zone) zone = icaltimezone_get_builtin_timezone(tzid.c_str());
        if (!zone) {
            why = "its time zone " + tzid + " is not known";
            return std::nullopt;
        }
    } else {
        zone = icaltimezone_get_utc_timezone();
    }
    // The zone is cleared so that the fields are read as wall-clock time in the zone chosen here.
    t.zone = nullptr;
    const auto instant = icaltime_as_timet_with_zone(t, zone);
    const COleDateTime local = toLocal(static_cast<std::int64_t>(instant));
    if (!local.IsInRange()) {
        why = "its time is out of range";
        return std::nullopt;
    }
    return local;
}

// How an iCalendar rule steps, in the schedule's terms.
struct Stepping {
    Interval repeat{Interval::Days, 1};
    std::bitset<7> weekdays;
    std::bitset<12> months;
    std::bitset<5> weeks;
};

std::vector<int> ListOf(const short* values, std::size_t size) {
    std::vector<int> list;
    // libical fills unused slots of a BY array with ICAL_RECURRENCE_ARRAY_MAX, so the list stops
    // there or at the array size.
    for (std::size_t i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list.push_back(values[i]);
    return list;
}

// The weeks of the month whose days are exactly these days of the month.
std::optional<std::bitset<5>> WeeksFromMonthDays(const std::vector<int>& days) {
    const std::set<int> wanted(days.begin(), days.end());
    std::set<int> covered;
    std::bitset<5> weeks;
    for (int w = 0; w < 5; ++w) {
        std::set<int> block;
        for (int i = 1; i <= 7; ++i)
            block.insert(w < 4 ? 7 * w + i : -i);
        if (std::includes(wanted.begin(), wanted.end(), block.begin(), block.end())) {
            weeks.set(static_cast<std::size_t>(w));
            covered.insert(block.begin(), block.end());
        }
    }
    if (covered != wanted) return std::nullopt;
    return weeks;
}

// Every BY part the schedule has no criterion for is refused first. BYDAY entries are then split
// into plain weekdays and numbered ones (such as 2TU), and each frequency accepts only the
// combinations that MapSchedule writes.
std::optional<Stepping> MapRule(const icalrecurrencetype& r, const COleDateTime& start, std::string& why) {
    const auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    if (!ListOf(r.by_second, ICAL_BY_SECOND_SIZE).empty() ||
        !ListOf(r.by_minute, ICAL_BY_MINUTE_SIZE).empty() || !ListOf(r.by_hour, ICAL_BY_HOUR_SIZE).empty())
        return refuse("its rule picks hours, minutes or seconds (BYHOUR, BYMINUTE, BYSECOND)");
    if (!ListOf(r.by_year_day, ICAL_BY_YEARDAY_SIZE).empty() ||
        !ListOf(r.by_week_no, ICAL_BY_WEEKNO_SIZE).empty())
        return refuse("its rule picks days of the year or weeks of the year (BYYEARDAY, BYWEEKNO)");
    if (!ListOf(r.by_set_pos, ICAL_BY_SETPOS_SIZE).empty())
        return refuse("its rule picks positions in a set (BYSETPOS)");
    if (r.rscale) return refuse("its rule uses another calendar (RSCALE)");
    if (r.interval < 1 || r.interval > 10000) return refuse("its INTERVAL is out of range (1 to 10000)");
    Stepping s;
    const std::int32_t n = r.interval;
    std::set<int> plain;              // weekdays 0-6 without an ordinal
    std::map<int, std::set<int>> nth; // ordinal -> weekdays
    for (const int day : ListOf(r.by_day, ICAL_BY_DAY_SIZE)) {
        // libical numbers weekdays from 1 = Sunday, so one less gives the schedule's index. 0 (no
        // weekday) becomes -1 and is refused.
        const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(day))) - 1;
        const int position = icalrecurrencetype_day_position(static_cast<short>(day));
        if (weekday < 0 || weekday > 6) return refuse("its rule names an unknown weekday");
        if (position == 0)
            plain.insert(weekday);
        else
            nth[position].insert(weekday);
    }
    for (const int wd : plain)
        s.weekdays.set(static_cast<std::size_t>(wd));
    const std::vector<int> monthDays = ListOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    for (const int m : ListOf(r.by_month, ICAL_BY_MONTH_SIZE)) {
        if (icalrecurrencetype_month_is_leap(static_cast<short>(m)) || m < 1 || m > 12)
            return refuse("its rule names a leap month");
        s.months.set(static_cast<std::size_t>(m - 1));
    }
    // Ordinal weekdays become weeks of the month only as a full product (1MO,1WE,-1MO,-1WE).
    const auto ordinalWeeks = [&]() -> bool {
        std::set<int> days;
        for (const auto& [position, set] : nth) {
            const auto* it = std::find(kWeekOrdinals.begin(), kWeekOrdinals.end(), position);
            if (it == kWeekOrdinals.end()) return false;
            s.weeks.set(static_cast<std::size_t>(it - kWeekOrdinals.begin()));
            if (days.empty()) days = set;
            if (set != days) return false;
        }
        for (const int wd : days)
            s.weekdays.set(static_cast<std::size_t>(wd));
        return true;
    };
    switch (r.freq) {
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
    case ICAL_DAILY_RECURRENCE: {
        s.repeat = Interval(r.freq == ICAL_MINUTELY_RECURRENCE ? Interval::Minutes
                            : r.freq == ICAL_HOURLY_RECURRENCE ? Interval::Hours
                                                               : Interval::Days,
                            n);
        // Numbered weekdays have no meaning in a minutely, hourly or daily rule.
        if (!nth.empty()) return refuse("its rule numbers weekdays in a rule that is not monthly or yearly");
        if (!monthDays.empty()) {
            const auto weeks = WeeksFromMonthDays(monthDays);
            if (!weeks) return refuse("its days of the month (BYMONTHDAY) are not whole weeks of the month");
            s.weeks = *weeks;
        }
        return s;
    }
    case ICAL_WEEKLY_RECURRENCE:
        s.repeat = Interval(Interval::Weeks, n);
        if (!nth.empty() || !monthDays.empty()) return refuse("its weekly rule picks days of the month");
        // MapSchedule writes WKST=SU for these rules. Other week starts group the days of an
        // n-week step differently once n is greater than 1.
        if (!plain.empty() && n > 1 && r.week_start != ICAL_SUNDAY_WEEKDAY)
            return refuse("its weeks begin on another day than Sunday (WKST)");
        return s;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        const bool yearly = r.freq == ICAL_YEARLY_RECURRENCE;
        s.repeat = Interval(yearly ? Interval::Years : Interval::Months, n);
        if (yearly) {
            // A yearly rule may name only its start's month, which is where the schedule's yearly
            // step stays.
            if (s.months.count() > 1 ||
                (s.months.any() && !s.months.test(static_cast<std::size_t>(start.GetMonth() - 1))))
                return refuse("its yearly rule picks other months than its start's");
            if (!s.months.any() && (!plain.empty() || !nth.empty() || !monthDays.empty()))
                return refuse("its yearly rule picks days without naming the month");
        }
        if (!nth.empty()) {
            if (!plain.empty() || !monthDays.empty() || !ordinalWeeks())
                return refuse(
                    "its numbered weekdays are not the same weekdays in each of the weeks 1-4 or last");
            return s;
        }
        // A single BYMONTHDAY equal to the start's day is the schedule's own day-of-month
        // stepping. Any plain BYDAY set above then limits it to those weekdays.
        if (monthDays.size() == 1 && monthDays[0] == start.GetDay()) return s;
        if (!monthDays.empty() && !yearly) {
            const auto weeks = WeeksFromMonthDays(monthDays);
            if (!weeks)
                return refuse("its days of the month (BYMONTHDAY) are not its start's day nor whole weeks");
            s.weeks = *weeks;
            return s;
        }
        if (!monthDays.empty()) return refuse("its yearly rule picks other days than its start's");
        // FREQ=MONTHLY;BYDAY=TU gives every Tuesday, which the schedule expresses as daily steps
        // allowed only on Tuesdays. Only INTERVAL=1 maps this way.
        if (!plain.empty()) {
            if (yearly || n != 1) return refuse("its rule picks every such weekday of a month");
            s.repeat = Interval(Interval::Days, 1); // every such weekday of every month
        }
        return s;
    }
    default:
        // SECONDLY, and any frequency not handled above, reaches here.
        return refuse("it repeats every few seconds (FREQ=SECONDLY)");
    }
}

// The VALARM's offset from the event (a fixed length); nothing with why when it has none the alarm can take.
std::optional<Interval> OffsetOf(icalcomponent* entry, bool dueAnchored, std::string& why) {
    icalcomponent* valarm = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT);
    if (!valarm) return Interval(Interval::Days, 0);
    if (icalcomponent_get_next_component(entry, ICAL_VALARM_COMPONENT)) {
        why = "it has several reminders (VALARM); an alarm has one";
        return std::nullopt;
    }
    if (HasProperty(valarm, ICAL_REPEAT_PROPERTY)) {
        why = "its reminder repeats (REPEAT)";
        return std::nullopt;
    }
    icalproperty* trigger = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger) return Interval(Interval::Days, 0);
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(value.time)) {
        why = "its reminder is at a fixed date and time";
        return std::nullopt;
    }
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool toEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    // A to-do anchored on DUE needs a trigger related to the end. An entry anchored on DTSTART
    // needs one related to the start.
    if (toEnd != dueAnchored) {
        why = toEnd ? "its reminder is relative to the end"
                    : "its reminder is relative to the start, not the due time";
        return std::nullopt;
    }
    const long long seconds = icaldurationtype_as_int(value.duration);
    if (seconds % 60 != 0) {
        why = "its reminder's offset has seconds";
        return std::nullopt;
    }
    const long long minutes = seconds / 60;
    // The limit is 10000 weeks expressed in minutes.
    if (std::llabs(minutes) > 10000LL * 7 * 24 * 60) {
        why = "its reminder's offset is out of range";
        return std::nullopt;
    }
    // Zero is excluded here so that it falls through to Days 0, the same zero offset used when
    // there is no trigger.
    if (minutes % (7 * 24 * 60) == 0 && minutes != 0)
        return Interval(Interval::Weeks, static_cast<std::int32_t>(minutes / (7 * 24 * 60)));
    if (minutes % (24 * 60) == 0)
        return Interval(Interval::Days, static_cast<std::int32_t>(minutes / (24 * 60)));
    if (minutes % 60 == 0) return Interval(Interval::Hours, static_cast<std::int32_t>(minutes / 60));
    return Interval(Interval::Minutes, static_cast<std::int32_t>(minutes));
}

// The reminder's DESCRIPTION takes precedence over the entry's. Empty text counts as none.
std::optional<std::string> MessageOf(icalcomponent* entry) {
    icalcomponent* valarm = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT);
    for (icalcomponent* c : {valarm, entry}) {
        if (!c) continue;
        icalproperty* p = icalcomponent_get_first_property(c, ICAL_DESCRIPTION_PROPERTY);
        const char* text = p ? icalproperty_get_description(p) : nullptr;
        if (text && *text) return std::string(text);
    }
    return std::nullopt;
}

// One VEVENT or VTODO as a new alarm; nothing with why when it does not map.
std::optional<ImportedAlarm> ImportEntry(icalcomponent* calendar, icalcomponent* entry,
                                         const std::string& localZone, const UtcToLocal& toLocal,
                                         std::string& why) {
    const auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    if (const std::string error = ParseError(entry); !error.empty())
        return refuse("it does not read: " + error);
    const char* summary = icalcomponent_get_summary(entry);
    if (!summary || !*summary) return refuse("it has no SUMMARY (an alarm needs a name)");
    if (icalproperty* status = icalcomponent_get_first_property(entry, ICAL_STATUS_PROPERTY);
        status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED)
        return refuse("it is cancelled");
    if (HasProperty(entry, ICAL_RECURRENCEID_PROPERTY))
        return refuse("it changes one occurrence of a series");
    if (HasProperty(entry, ICAL_RDATE_PROPERTY) || HasProperty(entry, ICAL_EXDATE_PROPERTY) ||
        HasProperty(entry, ICAL_EXRULE_PROPERTY))
        return refuse("it adds or excludes dates (RDATE, EXDATE, EXRULE)");
    const std::size_t rules = CountProperties(entry, ICAL_RRULE_PROPERTY);
    if (rules > 1) return refuse("it has several RRULEs");
    const bool todo = icalcomponent_isa(entry) == ICAL_VTODO_COMPONENT;
    icalproperty* dtstart = icalcomponent_get_first_property(entry, ICAL_DTSTART_PROPERTY);
    icalproperty* due = todo ? icalcomponent_get_first_property(entry, ICAL_DUE_PROPERTY) : nullptr;
    // A to-do with DUE is anchored on DUE; otherwise DTSTART is used.
    icalproperty* anchor = due ? due : dtstart;
    if (!anchor) return refuse(todo ? "it has neither DUE nor DTSTART" : "it has no DTSTART");
    // A repeating entry steps from DTSTART, so a DUE at another time could not be the anchor of
    // its events.
    if (rules == 1 && due &&
        (!dtstart || icaltime_compare(icalproperty_get_due(due), icalproperty_get_dtstart(dtstart)) != 0))
        return refuse("it repeats from DTSTART but is due at another time");
    const icaltimetype anchorTime = due ? icalproperty_get_due(due) : icalproperty_get_dtstart(dtstart);
    const auto start = LocalTimeOf(calendar, anchor, anchorTime, rules == 1, localZone, toLocal, why);
    if (!start) return std::nullopt;
    const auto offset = OffsetOf(entry, due != nullptr, why);
    if (!offset) return std::nullopt;
    // A zero magnitude means no shift, whatever its unit.
    const std::int64_t offsetSeconds = offset->magnitude == 0 ? 0 : offset->GetSpan().GetTotalSeconds();

    std::optional<icalrecurrencetype> rule;
    Stepping stepping;
    if (rules == 1) {
        rule = icalproperty_get_rrule(icalcomponent_get_first_property(entry, ICAL_RRULE_PROPERTY));
        if (rule->freq == ICAL_NO_RECURRENCE) return refuse("its RRULE does not read");
        const auto mapped = MapRule(*rule, *start, why);
        if (!mapped) return std::nullopt;
        stepping = *mapped;
        if (!icaltime_is_null_time(rule->until)) {
            // UNTIL in UTC goes with a zoned start; a floating start takes it as local time.
            icaltimetype until = rule->until;
            // A UTC UNTIL is converted to local wall-clock time and made floating, to match the
            // floating start.
            if (icaltime_is_utc(until)) {
                until.zone = nullptr;
                const COleDateTime local = toLocal(static_cast<std::int64_t>(
                    icaltime_as_timet_with_zone(until, icaltimezone_get_utc_timezone())));
                if (!local.IsInRange()) return refuse("its UNTIL is out of range");
                until = ToIcal(local);
            }
            // A date-only UNTIL becomes 23:59:59 that day, so that events on the day itself are
            // kept.
            if (until.is_date) {
                until.is_date = 0;
                until.hour = 23;
                until.minute = 59;
                until.second = 59;
            }
            until.zone = nullptr;
            rule->until = until;
        }
    }

    // The events from now on; a COUNT loses those that have passed. Steps of
    // minutes or hours are walked over two years at most, others over a century.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const bool subDaily = IsSubDaily(rule ? &*rule : nullptr);
    const COleDateTimeSpan reach(subDaily ? 730 : 36500, 0, 0, 0);
    // A sub-daily rule that began more than two years ago would take too many steps to reach now.
    if (subDaily && *start + reach < now)
        return refuse("it repeats in minutes or hours from more than two years ago");
    // The walk reaches from the later of the start and now. A daily rule from 2020 read in 2025 is
    // walked to 2125.
    const COleDateTime bound = (*start < now ? now : *start) + reach;
    // An UNTIL beyond the bound could not be reached by the walk, so its last event would be
    // unknown.
    if (rule && !icaltime_is_null_time(rule->until) && bound < FromIcal(rule->until))
        return refuse(subDaily ? "it repeats in minutes or hours until more than two years ahead"
                               : "its UNTIL lies more than a century ahead");
    Occurrences occurrences(rule ? &*rule : nullptr, *start, bound);
    if (occurrences.Failed()) return refuse("libical cannot expand its rule");
    const COleDateTimeSpan offsetSpan = COleDateTimeSpan::FromSeconds(offsetSeconds);
    COleDateTime first = COleDateTime::Null();
    std::size_t passed = 0;
    // Walks the occurrences that have passed. passed ends as the number before first, the first
    // one whose alarm time (occurrence plus offset) is not past.
    for (COleDateTime t; occurrences.Next(t); ++passed) {
        // Calendars count DTSTART as the first event even when the rule does not give it.
        if (passed == 0 && t != *start) return refuse("its start is not one of its rule's events");
        if (passed >= kMaxWalk) return refuse("it began too long ago to count its past events");
        if (!IsPast(t + offsetSpan)) {
            first = t;
            break;
        }
    }
    if (!first.IsValid()) return refuse(rule ? "all its events have passed" : "its time has passed");

    ImportedAlarm alarm;
    alarm.name = summary;
    alarm.message = MessageOf(entry);
    Chronos& c = alarm.schedule;
    // Builds the schedule afresh from the first future event with the given end, then compares it
    // with the rule from DTSTART. Occurrences before first are skipped there through notBefore.
    const auto build = [&](DTDuration::EDurationType type, std::int32_t number, const COleDateTime& until) {
        c = Chronos();
        c.BeginChange();
        c.SetBase(first);
        c.SetRepeat(stepping.repeat);
        for (int i = 0; i < 7; ++i)
            c.SetWeekday(i, stepping.weekdays.test(static_cast<std::size_t>(i)));
        for (int i = 0; i < 12; ++i)
            c.SetMonth(i, stepping.months.test(static_cast<std::size_t>(i)));
        for (int i = 0; i < 5; ++i)
            c.SetWeekOfMonth(i, stepping.weeks.test(static_cast<std::size_t>(i)));
        c.SetTimeRestriction(false);
        c.SetWorkdayLimit(DTOffset::AnyDay);
        c.SetOffset(*offset);
        c.SetDuration(type, number, until);
        c.EndChange();
        return CompareWithSchedule(c, rule ? &*rule : nullptr, *start, offsetSeconds);
    };
    std::string difference;
    if (!rule) {
        difference = build(DTDuration::Instances, 1, COleDateTime());
    } else if (rule->count > 0) {
        // COUNT counts from DTSTART, so the events already passed are subtracted: COUNT=10 with 3
        // passed leaves 7.
        if (static_cast<std::size_t>(rule->count) <= passed) return refuse("all its events have passed");
        difference = build(DTDuration::Instances,
                           static_cast<std::int32_t>(rule->count - static_cast<int>(passed)), COleDateTime());
    } else if (!icaltime_is_null_time(rule->until)) {
        // The schedule ends on a date: the date of the rule's last event, when that gives the same events;
        // otherwise the number of events left.
        std::size_t left = 1;
        COleDateTime last = first;
        for (COleDateTime t; occurrences.Next(t); ++left) {
            if (left >= kMaxWalk) return refuse("its UNTIL lies too many events ahead");
            last = t;
        }
        // Ending on the date of the last alarm is tried first. If that gives different events, the
        // exact number of events left is used instead.
        difference = build(DTDuration::Until, 1, DateOf(last + offsetSpan));
        if (!difference.empty())
            difference = build(DTDuration::Instances, static_cast<std::int32_t>(left), COleDateTime());
    } else {
        difference = build(DTDuration::Forever, 1, COleDateTime());
    }
    // A schedule that finds no event, or has none left, is refused even if the comparison agreed.
    if (!c.GetFoundEvent() || !c.Repeats()) return refuse("no event of its rule can be found here");
    if (!difference.empty()) return refuse("its events would differ: " + difference);
    return alarm;
}

// The component takes the property. It is freed with the component.
void AddText(icalcomponent* component, icalproperty* property) {
    icalcomponent_add_property(component, property);
}

} // namespace

// An empty rrule gives the start alone, shifted by the offset and kept only within horizon. Text
// libical cannot read gives an empty list.
std::vector<COleDateTime> ExpandRule(const std::string& rrule, const COleDateTime& start,
                                     std::int64_t offsetSeconds, std::size_t limit,
                                     const COleDateTime& horizon) {
    if (rrule.empty()) return Expand(nullptr, start, offsetSeconds, limit, horizon, start);
    const auto rule = ParseRule(rrule);
    if (!rule) return {};
    return Expand(&*rule, start, offsetSeconds, limit, horizon, start);
}

// Stops at limit events, at the schedule's end, or at the first event after horizon. An event
// exactly at horizon is kept.
std::vector<COleDateTime> ScheduleEvents(Chronos schedule, std::size_t limit, const COleDateTime& horizon) {
    std::vector<COleDateTime> events;
    while (events.size() < limit && schedule.HasScheduledEvent() && !(schedule.GetPostOffset() > horizon)) {
        events.push_back(schedule.GetPostOffset());
        schedule.NextInstance();
    }
    return events;
}

// Templates are skipped and not counted, so index numbers only the exported alarms. Each one is
// mapped, read back by libical and compared before a VEVENT is written. Otherwise it is listed as
// refused with its reason.
ExportResult Export(const AlarmList& alarms, const COleDateTime& stampUtc) {
    ExportResult result;
    Component calendar(icalcomponent_new_vcalendar());
    AddText(calendar.get(), icalproperty_new_prodid("-//Kestrune//Belvane//EN"));
    AddText(calendar.get(), icalproperty_new_version("2.0"));
    icaltimetype stamp = ToIcal(stampUtc);
    // DTSTAMP is written in UTC, while DTSTART stays floating wall-clock time.
    stamp.zone = icaltimezone_get_utc_timezone();
    int index = 0;
    for (const auto& alarm : alarms) {
        if (alarm->is_template) continue;
        ++index;
        std::string why;
        const Chronos& c = alarm->chronos;
        const auto mapped = MapSchedule(c, why);
        std::optional<icalrecurrencetype> rule;
        // An empty rrule means a single event, written without RRULE. Otherwise the rule is
        // re-read so that libical's own reading is what gets compared and written.
        if (mapped && !mapped->rrule.empty()) {
            rule = ParseRule(mapped->rrule);
            if (!rule) why = "libical does not read its rule " + mapped->rrule;
        }
        if (mapped && why.empty()) {
            why = CompareWithSchedule(c, rule ? &*rule : nullptr, c.GetBase(), mapped->offsetSeconds);
            if (!why.empty()) why = "its events would differ: " + why;
        }
        if (!why.empty()) {
            result.refused.push_back({alarm->name, why});
            continue;
        }
        icalcomponent* event = icalcomponent_new_vevent();
        // The stamp and the 1-based index keep each UID distinct within one export.
        const std::string uid =
            "belvane-" + IcalText(stampUtc) + "Z-" + std::to_string(index) + "@belvane.invalid";
        AddText(event, icalproperty_new_uid(uid.c_str()));
        AddText(event, icalproperty_new_dtstamp(stamp));
        AddText(event, icalproperty_new_dtstart(ToIcal(c.GetBase())));
        if (rule) AddText(event, icalproperty_new_rrule(*rule));
        AddText(event, icalproperty_new_summary(alarm->name.c_str()));
        icalcomponent* valarm = icalcomponent_new_valarm();
        AddText(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        // The trigger is relative to the start. A negative offset puts the reminder before the
        // event.
        trigger.duration = icaldurationtype_from_int(static_cast<int>(mapped->offsetSeconds));
        AddText(valarm, icalproperty_new_trigger(trigger));
        AddText(valarm, icalproperty_new_description(alarm->message.c_str()));
        icalcomponent_add_component(event, valarm);
        icalcomponent_add_component(calendar.get(), event);
        ++result.exported;
    }
    // libical gives a buffer the caller owns, released with icalmemory_free_buffer. With no
    // buffer, the text stays empty.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (text) {
        result.text = text;
        icalmemory_free_buffer(text);
    }
    return result;
}

ImportResult Import(std::string_view text, const std::string& localZone, const UtcToLocal& toLocal) {
    ImportResult result;
    const std::string copy(text);
    // The parser reads a C string, which stops at the first NUL. Text after a NUL would be lost
    // without notice, so such input is refused.
    if (copy.find('\0') != std::string::npos) {
        result.error = "is not an iCalendar file (it holds NUL bytes)";
        return result;
    }
    icalerror_clear_errno();
    // The root is either one VCALENDAR or an XROOT holding several top-level components. Only the
    // VCALENDARs among them are used.
    Component root(icalparser_parse_string(copy.c_str()));
    if (!root) {
        result.error = "is not an iCalendar file";
        return result;
    }
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) {
        result.error = "is not an iCalendar file (no VCALENDAR)";
        return result;
    }
    for (icalcomponent* calendar : calendars) {
        // A parse error recorded on a calendar itself fails the whole import. Errors inside
        // entries refuse only those entries, through ImportEntry.
        for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_XLICERROR_PROPERTY)) {
            const char* error = icalproperty_get_xlicerror(p);
            result.error = std::string("does not read as iCalendar: ") + (error ? error : "an error");
            return result;
        }
    }
    std::size_t index = 0;
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* entry = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); entry;
             entry = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(entry);
            // Time zones serve LocalTimeOf and are not counted in the entry labels.
            if (kind == ICAL_VTIMEZONE_COMPONENT) continue;
            ++index;
            if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) {
                // libical has no name for a component it does not know.
                const char* name = icalcomponent_kind_to_string(kind);
                result.refused.push_back(
                    {Label(entry, index), std::string(name ? name : "component of unknown kind") +
                                              " is neither an event nor a to-do"});
                continue;
            }
            std::string why;
            auto alarm = ImportEntry(calendar, entry, localZone, toLocal, why);
            if (alarm)
                result.alarms.push_back(std::move(*alarm));
            else
                result.refused.push_back({Label(entry, index), why});
        }
    }
    // Set only on reaching the end. The early returns set error instead.
    result.parsed = true;
    return result;
}

// The imported schedules are passed on as they are to the document's edit operations.
AlarmEdits::Outcome AddImported(CAlarmDoc& doc, const std::vector<ImportedAlarm>& alarms) {
    return AlarmEdits::AddScheduled(doc, alarms);
}

} // namespace ICalendar

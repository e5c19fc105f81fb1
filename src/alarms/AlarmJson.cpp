/*
 * Turns alarms into the JSON values that scripts read. List filters the document's alarms by their
 * template flag and builds each entry with Alarm, which reads the schedule's state from Chronos
 * and writes every time through JsonTime and IsoLocal. IsoLocal finds the zone suffix by comparing
 * the wall-clock reading with the instant UnixTime gives for it.
 */
#include "AlarmJson.h"

#include "LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace AlarmJson {

std::string Text(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool FindsNoEvent(const CAlarm& a) {
    return !a.is_template && a.chronos.Repeats() && !a.chronos.GetFoundEvent();
}

std::int64_t UnixTime(const COleDateTime& t) {
    const CivilTime c = t.GetCivil();
    const Platform::LocalFields fields{static_cast<int>(c.year), c.month, c.day, c.hour, c.minute, c.second};
    return Platform::FromLocal(fields, std::numeric_limits<std::int32_t>::min());
}

std::string IsoLocal(const COleDateTime& t) {
    // The offset is the wall-clock reading taken as UTC minus the instant it names.
    const std::int64_t asUtc = t.GetSerialSeconds() - 25569 * COleDateTime::kSecondsPerDay; // 1970-01-01
    // For example, 15:40 local at UTC+1: asUtc reads 15:40 UTC and UnixTime gives 14:40 UTC, so
    // offset is 3600 / 60 = 60 minutes, written "+01:00"; an offset of -330 gives "-05:30".
    const std::int64_t offset = (asUtc - UnixTime(t)) / 60;
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(std::abs(offset) / 60),
                  static_cast<int>(std::abs(offset) % 60));
    std::string iso = t.ToIsoString(); // "YYYY-MM-DD HH:MM:SS"
    // Index 10 is the space between date and time, which ISO 8601 wants as a T.
    iso[10] = 'T';
    return iso + zone;
}

Json JsonTime(const COleDateTime& t) { return t.IsValid() ? Json(IsoLocal(t)) : Json(nullptr); }

Json Alarm(const CAlarm& a) {
    const Chronos& c = a.chronos;
    const bool noEvent = FindsNoEvent(a);
    Json events = Json::object();
    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        events = {{"kind", "times"}, {"left", c.GetNumber()}};
        break;
    case DTDuration::Until:
        // Only the first ten characters, the YYYY-MM-DD date, are written; the time of the until
        // value is dropped.
        events = {{"kind", "until"}, {"until", c.GetUntil().ToIsoString().substr(0, 10)}};
        break;
    case DTDuration::Forever:
        events = {{"kind", "forever"}};
        break;
    default:
        events = {{"kind", "none"}};
        break;
    }
    // next is null for templates, for alarms that found no event and for schedules that no longer
    // repeat, so a script can tell "nothing due" apart from a time.
    return {{"name", a.name},
            {"template", a.is_template},
            {"next", a.is_template || noEvent || !c.Repeats() ? Json(nullptr) : JsonTime(c.GetPostOffset())},
            {"base", a.is_template ? Json(nullptr) : JsonTime(c.GetBase())},
            {"snoozedUntil", c.IsSnoozing() ? JsonTime(c.GetSnoozeExpiration()) : Json(nullptr)},
            {"repeat", {{"every", c.GetRepeat().magnitude}, {"unit", Interval::UnitName(c.GetRepeat().type)}}},
            {"events", events},
            {"message", a.message},
            {"noEventFound", noEvent}};
}

Json List(const AlarmList& alarms, const std::string& file, bool templates) {
    Json list = Json::array();
    for (const auto& a : alarms)
        if (a->is_template == templates) list.push_back(Alarm(*a));
    return {{"file", file}, {"alarms", list}};
}

} // namespace AlarmJson

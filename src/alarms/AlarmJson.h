#pragma once
// Alarms as JSON for scripts: one stable shape (the README lists its fields),
// written by belvane-cli's --json and the program's D-Bus interface alike.
// Times are ISO 8601 with the local offset at that moment.

#include "CAlarm.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace AlarmJson {

// Keys in the order written, so the output reads the same every time.
using Json = nlohmann::ordered_json;

// "2024-03-05T15:40:00+01:00".
std::string IsoLocal(const COleDateTime& t);
// The instant a local date-time names, in seconds since 1970 (UTC); the
// first of the two in the hour repeated in autumn.
std::int64_t UnixTime(const COleDateTime& t);
Json JsonTime(const COleDateTime& t); // null when t is not valid

// The text of a value, indented by two. A byte that is no UTF-8 (a name or a
// path may hold one) is written as U+FFFD rather than refused.
std::string Text(const Json& value);

// An alarm whose schedule has events left but whose last search found none
// its criteria allow: it fires nothing until it is edited.
bool FindsNoEvent(const CAlarm& alarm);

Json Alarm(const CAlarm& alarm);
// {"file", "alarms": [...]}: the alarms, or the templates.
Json List(const AlarmList& alarms, const std::string& file, bool templates);

} // namespace AlarmJson

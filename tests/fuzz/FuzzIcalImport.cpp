#include "FuzzSupport.h"
#include "ICalendar.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whatever a calendar holds, an import either refuses the text or gives
// alarms that each have an event to fire; their export must not fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzInput();
    const ICalendar::ImportResult result = ICalendar::Import(
        std::string_view(reinterpret_cast<const char*>(data), size), "Europe/Berlin",
        [](std::int64_t seconds) {
            // The local zone is UTC here, so that a finding replays anywhere.
            return COleDateTime::FromSerialSeconds(seconds + 25569 * COleDateTime::kSecondsPerDay);
        });
    if (!result.parsed) {
        if (result.error.empty() || !result.alarms.empty()) __builtin_trap();
        return 0;
    }
    AlarmList alarms;
    for (const ICalendar::ImportedAlarm& imported : result.alarms) {
        if (imported.name.empty() || !imported.schedule.HasScheduledEvent()) __builtin_trap();
        auto alarm = std::make_unique<CAlarm>();
        alarm->name = imported.name;
        alarm->chronos = imported.schedule;
        alarms.push_back(std::move(alarm));
    }
    const ICalendar::ExportResult exported = ICalendar::Export(alarms, COleDateTime(2024, 5, 6, 10, 0, 0));
    if (exported.exported + static_cast<int>(exported.refused.size()) != static_cast<int>(alarms.size()))
        __builtin_trap();
    return 0;
}

#include "LocalTime.h"

#include <ctime>

namespace Platform {

LocalFields ToLocal(std::int64_t epochSeconds) {
    const auto instant = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&instant, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec,
            local.tm_wday};
}

std::int64_t FromLocal(const LocalFields& wanted) {
    std::tm fields{};
    fields.tm_year = wanted.year - 1900;
    fields.tm_mon = wanted.month - 1;
    fields.tm_mday = wanted.day;
    fields.tm_hour = wanted.hour;
    fields.tm_min = wanted.minute;
    fields.tm_sec = wanted.second;
    fields.tm_isdst = -1;
    const std::int64_t guess = std::mktime(&fields);
    // The first instant whose wall-clock reading is not earlier than the target.
    // Readings only go back in the repeated autumn hour, which this window of a
    // few hours around the guess cannot straddle twice.
    std::int64_t low = guess - 4 * 3600;
    std::int64_t high = guess + 4 * 3600;
    if (ToLocal(low) >= wanted || ToLocal(high) < wanted) return guess;
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (ToLocal(mid) >= wanted ? high : low) = mid;
    }
    return high;
}

void ReloadTimeZone() {
    ::tzset();
}

RealTime NowReal() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int32_t>(now.tv_nsec)};
}

} // namespace Platform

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

namespace {

// A reading as seconds on a uniform scale (as if it were UTC), so that
// readings and instants plus their offsets compare. Days from 1970-01-01 by
// the proleptic Gregorian calendar, for any year the fields hold.
std::int64_t ReadingSeconds(const LocalFields& f) {
    const std::int64_t y = f.year - (f.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400; // 0-399
    const std::int64_t dayOfYear =
        (153 * (f.month + (f.month > 2 ? -3 : 9)) + 2) / 5 + f.day - 1; // from March
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

// Seconds the wall clock is ahead of UTC at an instant.
std::int64_t OffsetAt(std::int64_t epochSeconds) {
    const auto instant = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_gmtoff;
}

} // namespace

// How it works: the reading at an instant is the instant plus the zone's
// offset, which changes only at a zone's transitions, a few times a year.
// From the start, the reading reaches the target where the current offset says
// unless the offset changes first; then the search goes on from the first
// instant of the new offset (after a gap the reading may already be past the
// target: that instant is the answer). It ends at the target or after
// kMaxTransitions transitions, which the window of about two days never holds.
std::int64_t FromLocal(const LocalFields& wanted, std::int64_t notBefore) {
    constexpr int kMaxTransitions = 16;
    // Offsets stay within a day, so no instant earlier than two days before the
    // reading (taken as UTC) can show it: start there at the earliest.
    const std::int64_t target = ReadingSeconds(wanted);
    std::int64_t from = notBefore > target - 2 * 86400 ? notBefore : target - 2 * 86400;
    for (int step = 0; step <= kMaxTransitions; ++step) {
        const std::int64_t offset = OffsetAt(from);
        if (from + offset >= target) return from;
        const std::int64_t reach = target - offset; // later than from
        if (OffsetAt(reach) == offset) return reach;
        // The offset changes on the way: find its first instant.
        std::int64_t low = from;
        std::int64_t high = reach;
        while (high - low > 1) {
            const std::int64_t mid = low + (high - low) / 2;
            (OffsetAt(mid) == offset ? low : high) = mid;
        }
        from = high;
    }
    return from;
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

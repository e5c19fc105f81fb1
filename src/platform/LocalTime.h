#pragma once
// The one conversion between instants (seconds since 1970, UTC) and the
// user's local wall-clock time, through the system's time zone.

#include <compare>
#include <cstdint>
#include <utility>

namespace Platform {

struct LocalFields {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;  // 0-59: a leap second reads as :59
    int weekday = 0; // 0 Sunday - 6 Saturday; filled by ToLocal, ignored by FromLocal

    // Order of the readings; the weekday follows from the date.
    friend std::strong_ordering operator<=>(const LocalFields& a, const LocalFields& b) {
        for (const auto& [x, y] :
             {std::pair{a.year, b.year}, std::pair{a.month, b.month}, std::pair{a.day, b.day},
              std::pair{a.hour, b.hour}, std::pair{a.minute, b.minute}, std::pair{a.second, b.second}})
            if (x != y) return x <=> y;
        return std::strong_ordering::equal;
    }
    friend bool operator==(const LocalFields& a, const LocalFields& b) { return (a <=> b) == 0; }
};

// The wall-clock reading of an instant.
LocalFields ToLocal(std::int64_t epochSeconds);

// The earliest instant, not before notBefore, at which the wall clock reads
// the given reading or later. In the hour skipped in spring that is the first
// moment after the gap. In the hour repeated in autumn it is the first
// occurrence, unless notBefore lies in the second pass, when the first one has
// gone by: then the second. A reading the clock shows or has passed at
// notBefore gives notBefore. A timer armed for "now" until local then ends
// when the wall clock gets there, never before.
std::int64_t FromLocal(const LocalFields& local, std::int64_t notBefore);

// Reads the system's time zone again, after it was changed.
void ReloadTimeZone();

// The current instant from the clock the wall-clock timer fires on, so that a
// wait that ends at T reads T and not T - 1.
struct RealTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
};
RealTime NowReal();

} // namespace Platform

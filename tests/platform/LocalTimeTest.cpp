/*
 * Checks that Platform::FromLocal turns a wall-clock reading into an instant under a POSIX TZ rule
 * set by ScopedTimeZone, with a "not before" instant deciding which occurrence of a reading
 * counts. It also checks that ToLocal and FromLocal round-trip through both passes of the repeated
 * autumn hour. Each test sets the zone first because FromLocal uses the zone in force when it is
 * called, as the last test shows by switching zones between two calls.
 */
#include "LocalTime.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

// Central European rules: summer time from the last Sunday of March 02:00 to
// the last Sunday of October 03:00. In 2024: 31 March and 27 October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Earlier than every reading in the table, so ambiguous readings resolve to their first
// occurrence.
constexpr std::int64_t kLongBefore = 1704067200; // 2024-01-01 00:00 UTC

TEST(LocalTime, ReadingsBecomeInstants) {
    ScopedTimeZone zone(kBerlin);
    struct Case {
        const char* name;
        Platform::LocalFields local;
        // Where the search for the reading starts: per the table, a reading whose instant lies
        // before it yields notBefore itself, even when a later occurrence of that reading remains
        // the same night.
        std::int64_t notBefore;
        std::int64_t expected;
    } cases[] = {
        {"summer noon", {2024, 6, 1, 12, 0, 0}, kLongBefore, 1717236000},  // 10:00 UTC
        {"winter noon", {2024, 12, 1, 12, 0, 0}, kLongBefore, 1733050800}, // 11:00 UTC
        {"skipped hour: the end of the gap", {2024, 3, 31, 2, 30, 0}, kLongBefore, 1711846800},
        {"just before the gap", {2024, 3, 31, 1, 59, 0}, kLongBefore, 1711846740},
        {"repeated hour, seen from before it: its first occurrence",
         {2024, 10, 27, 2, 30, 0},
         kLongBefore,
         1729989000}, // 00:30 UTC, 02:30 CEST
        {"repeated hour, seen from its first pass: its first occurrence",
         {2024, 10, 27, 2, 30, 0},
         1729987800, // 02:10 CEST
         1729989000},
        {"repeated hour, seen from its second pass: its second occurrence",
         {2024, 10, 27, 2, 30, 0},
         1729991400,  // 02:10 CET
         1729992600}, // 01:30 UTC, 02:30 CET
        {"after the repeated hour", {2024, 10, 27, 3, 0, 0}, kLongBefore, 1729994400},
        {"a reading already passed: at once",
         {2024, 10, 27, 2, 30, 0},
         1729990200, // 02:50 CEST
         1729990200},
        {"a reading long passed: at once", {2024, 6, 1, 12, 0, 0}, 1733050800, 1733050800},
    };
    // Each case names itself in the failure message, so one table run shows every failing row.
    for (const auto& c : cases)
        EXPECT_EQ(Platform::FromLocal(c.local, c.notBefore), c.expected) << c.name;
}

TEST(LocalTime, EachPassOfARepeatedHourMapsItsReadingsToItsOwnInstants) {
    ScopedTimeZone zone(kBerlin);
    // 00:00-01:00 UTC reads 02:00-02:59 CEST, 01:00-02:00 UTC reads 02:00-02:59 CET.
    for (const std::int64_t passStart : {std::int64_t{1729987200}, std::int64_t{1729990800}}) {
        // Sixty readings per pass, one per minute; passing passStart as notBefore means 02:00 CET,
        // read from the second pass, must come back as the second pass's instant and not the
        // earlier 02:00 CEST.
        for (std::int64_t instant = passStart; instant < passStart + 3600; instant += 60) {
            const Platform::LocalFields reading = Platform::ToLocal(instant);
            EXPECT_EQ(Platform::FromLocal(reading, passStart), instant) << instant;
        }
    }
}

TEST(LocalTime, AZoneChangeMovesTheInstantOfAReading) {
    ScopedTimeZone zone(kBerlin);
    const Platform::LocalFields nine{2024, 6, 1, 9, 0, 0};
    EXPECT_EQ(Platform::FromLocal(nine, kLongBefore), 1717225200); // 07:00 UTC
    // Set rereads TZ, so the same nine o'clock reading must now give a different instant: the
    // result depends on the zone at each call, not on the zone at first use.
    ScopedTimeZone::Set("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(Platform::FromLocal(nine, kLongBefore), 1717246800); // 13:00 UTC
}

} // namespace

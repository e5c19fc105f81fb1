/*
 * Checks the spans and the unit names of Interval. Minutes, hours, days and weeks give a fixed
 * span in seconds, and negative counts stay negative. Months, years, workdays and non-workdays are
 * not of fixed length and report a zero span that is still valid. The name test round-trips all
 * eight units and expects an empty name past the last one. Parsing ignores case and falls back to
 * Minutes for unknown or empty text.
 */
#include "Interval.h"

#include <gtest/gtest.h>

namespace {

TEST(Interval, SpansOfFixedAndCalendarUnits) {
    struct Case {
        Interval interval;
        std::int64_t seconds;
        bool fixed;
    } cases[] = {
        {{Interval::Minutes, 15}, 15 * 60, true}, {{Interval::Hours, -2}, -2 * 3600, true},
        {{Interval::Days, 3}, 3 * 86400, true},   {{Interval::Weeks, 2}, 14 * 86400, true},
        {{Interval::Months, 3}, 0, false},        {{Interval::Years, 1}, 0, false},
        {{Interval::Workdays, 2}, 0, false},      {{Interval::NonWorkdays, 1}, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.interval.GetSpan().GetTotalSeconds(), c.seconds) << Interval::UnitName(c.interval.type);
        EXPECT_EQ(c.interval.GetSpan().GetStatus(), COleDateTimeSpan::valid);
        EXPECT_EQ(c.interval.IsFixedLength(), c.fixed) << Interval::UnitName(c.interval.type);
    }
}

TEST(Interval, UnitNames) {
    // Unit values 0 to 7 are the eight units of the span test; 8 lies past the last.
    for (int unit = 0; unit <= 7; ++unit) {
        const auto type = static_cast<Interval::EInterval>(unit);
        EXPECT_EQ(Interval::UnitFromName(Interval::UnitName(type)), type);
    }
    EXPECT_EQ(Interval::UnitName(Interval::NonWorkdays), "non-workdays");
    EXPECT_EQ(Interval::UnitName(static_cast<Interval::EInterval>(8)), "");
    EXPECT_EQ(Interval::UnitFromName("Hours"), Interval::Hours);
    EXPECT_EQ(Interval::UnitFromName("WEEKS"), Interval::Weeks);
    EXPECT_EQ(Interval::UnitFromName("fortnights"), Interval::Minutes);
    EXPECT_EQ(Interval::UnitFromName(""), Interval::Minutes);
}

} // namespace

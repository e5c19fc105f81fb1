/*
 * Checks DTStepper::IsAllowed against a table of setups (time-of-day windows, weekdays, weeks of
 * the month and months), and checks that a set with all or none of its members chosen counts as
 * inactive. Each case builds a fresh stepper, applies its setup lambda and tests one moment.
 */
#include "EngineTestSupport.h"

#include <functional>

namespace {

class Constraints : public EngineTest {};

TEST_F(Constraints, IsAllowedTable) {
    struct Case {
        const char* name;
        std::function<void(DTStepper&)> setup;
        const char* at;
        bool allowed;
    };
    // Builds a setup with a time window; begin and end sit on the zero date 1899-12-30, so only
    // their time of day matters.
    const auto window = [](int bh, int bm, int eh, int em) {
        return [=](DTStepper& s) {
            s.SetTimeRestriction(true);
            s.SetBegin(COleDateTime(1899, 12, 30, bh, bm, 0));
            s.SetEnd(COleDateTime(1899, 12, 30, eh, em, 0));
        };
    };
    const auto allWeekdays = [](DTStepper& s) {
        for (int d = 0; d < 7; ++d)
            s.SetWeekday(d, true);
    };
    const auto onlyWeek = [](int w) { return [=](DTStepper& s) { s.SetWeekOfMonth(w, true); }; };
    const auto janAndMarch = [](DTStepper& s) {
        s.SetMonth(0, true);
        s.SetMonth(2, true);
    };
    // A 22:00 to 06:00 window wraps past midnight, so 23:30 and 05:00 pass and noon fails. Week
    // index 4 means the last seven days of the month: 25 February 2023 is in it, 21 February is
    // not. Index 3 is days 22 to 28, so 29 and 30 January fail.
    const Case cases[] = {
        {"no constraints", [](DTStepper&) {}, "2024-02-15 03:00", true},
        {"all weekdays = none", allWeekdays, "2024-02-17 03:00", true},
        {"window start inclusive", window(8, 0, 17, 0), "2024-02-15 08:00", true},
        {"window end inclusive", window(8, 0, 17, 0), "2024-02-15 17:00", true},
        {"window end seconds ignored", window(8, 0, 17, 0), "2024-02-15 17:00:59", true},
        {"after the window", window(8, 0, 17, 0), "2024-02-15 17:01", false},
        {"before the window", window(8, 0, 17, 0), "2024-02-15 07:59", false},
        {"overnight late", window(22, 0, 6, 0), "2024-02-15 23:30", true},
        {"overnight early", window(22, 0, 6, 0), "2024-02-15 05:00", true},
        {"overnight start", window(22, 0, 6, 0), "2024-02-15 22:00", true},
        {"overnight end", window(22, 0, 6, 0), "2024-02-15 06:00", true},
        {"overnight midday", window(22, 0, 6, 0), "2024-02-15 12:00", false},
        {"last week: 25 Feb 2023", onlyWeek(4), "2023-02-25", true},
        {"last week: 21 Feb 2023", onlyWeek(4), "2023-02-21", false},
        {"last week: 29 March", onlyWeek(4), "2023-03-29", true},
        {"fourth week: 22 Feb", onlyWeek(3), "2023-02-22", true},
        {"fourth week: 29 Jan", onlyWeek(3), "2023-01-29", false},
        {"no fifth week: the 30th", onlyWeek(3), "2023-01-30", false},
        {"first week", onlyWeek(0), "2023-01-07", true},
        {"months: 15 February", janAndMarch, "2023-02-15", false},
        {"months: 15 March", janAndMarch, "2023-03-15", true},
        {"weekday: Saturday only on a Saturday", [](DTStepper& s) { s.SetWeekday(6, true); }, "2024-02-17",
         true},
        {"weekday: Saturday only on a Sunday", [](DTStepper& s) { s.SetWeekday(6, true); }, "2024-02-18",
         false},
    };
    for (const Case& c : cases) {
        DTStepper s;
        // A fresh stepper per case keeps setups from adding up.
        c.setup(s);
        EXPECT_EQ(s.IsAllowed(DT(c.at)), c.allowed) << c.name;
    }
}

TEST_F(Constraints, FullAndEmptySetsAreInactive) {
    DTStepper s;
    EXPECT_FALSE(s.WeekdaysActive());
    s.SetWeekday(1, true);
    EXPECT_TRUE(s.WeekdaysActive());
    for (int d = 0; d < 7; ++d)
        s.SetWeekday(d, true);
    // Choosing all seven weekdays makes the set inactive again, the same as choosing none.
    EXPECT_FALSE(s.WeekdaysActive());
    for (int m = 0; m < 12; ++m)
        s.SetMonth(m, true);
    EXPECT_FALSE(s.MonthsActive());
    s.SetWeekOfMonth(4, true);
    // Index 4 (the last week) on its own makes weeks of the month active.
    EXPECT_TRUE(s.WeeksOfMonthActive());
}

} // namespace

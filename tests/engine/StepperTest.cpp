/*
 * Tests DTStepper, which moves a base date forward by a repeat interval, subject to weekday,
 * week-of-month, month and time-of-day constraints. The golden table walks each case from its
 * start and again from each listed event, and both walks must give the same events. Other tests
 * drive the search budget through the test clock's tick reads. They also cover the last
 * representable day, the default base taken from now, EnsureAllowed and the wait cursor hook.
 * Every failed search leaves the base unchanged.
 */
#include "DateOps.h"
#include "EngineTestSupport.h"

#include "WaitCursor.h"

#include <functional>

namespace {

struct StepCase {
    const char* name;
    const char* start;
    Interval repeat;
    std::function<void(DTStepper&)> constraints;
    // Each entry is trimmed to minutes, as Walk produces them.
    std::vector<const char*> expected; // the next events after start; empty: no event
};

// Leaves the stepper with no constraints, so each step is only the repeat interval.
void NoConstraints(DTStepper&) {}

class Stepper : public EngineTest {
protected:
    // Sets the repeat and constraints before the base, then collects up to count events. It stops
    // at the first failed search, and checks there that the base went back to where the walk
    // began.
    std::vector<std::string> Walk(const StepCase& c, const char* from, std::size_t count) {
        DTStepper s;
        s.SetRepeat(c.repeat);
        c.constraints(s);
        s.SetBase(DT(from));
        std::vector<std::string> events;
        while (events.size() < count) {
            s.NextEvent();
            if (!s.GetFoundEvent()) {
                EXPECT_EQ(s.GetBase(), DT(from)) << c.name << ": a failed search restores the base";
                break;
            }
            // The first 16 characters keep "YYYY-MM-DD HH:MM" and drop the seconds.
            events.push_back(s.GetBase().ToIsoString().substr(0, 16));
        }
        return events;
    }
};

TEST_F(Stepper, GoldenTables) {
    SetNow("2023-01-01 00:00");
    // The returned setter holds its own copy of the day list, so it outlives the temporary vector.
    const auto weekdays = [](std::vector<int> days) {
        return [days](DTStepper& s) {
            for (int d : days)
                s.SetWeekday(d, true);
        };
    };
    // A monthly walk from 31 January lands only in months that have a 31st, so it goes to March,
    // May, July, August and October. An hourly walk limited to the first week, started in the
    // second week, next lands on 1 February at 00:00. Every 5 hours from Monday 19:30 reaches the
    // next Monday at 01:30, 150 hours or 30 steps later, so the steps keep their phase across the
    // days that are not allowed.
    const StepCase cases[] = {
        {"monthly from 31 January",
         "2024-01-31 09:00",
         {Interval::Months, 1},
         NoConstraints,
         {"2024-03-31 09:00", "2024-05-31 09:00", "2024-07-31 09:00", "2024-08-31 09:00",
          "2024-10-31 09:00"}},
        {"monthly from 30 January skips February",
         "2023-01-30 09:00",
         {Interval::Months, 1},
         NoConstraints,
         {"2023-03-30 09:00", "2023-04-30 09:00", "2023-05-30 09:00"}},
        {"every 2 months from 31 August",
         "2023-08-31 07:15",
         {Interval::Months, 2},
         NoConstraints,
         {"2023-10-31 07:15", "2023-12-31 07:15", "2024-08-31 07:15", "2024-10-31 07:15"}},
        {"yearly from 29 February",
         "2024-02-29 12:00",
         {Interval::Years, 1},
         NoConstraints,
         {"2028-02-29 12:00", "2032-02-29 12:00"}},
        {"every 2 weeks on Monday and Wednesday",
         "2024-01-01 08:00",
         {Interval::Weeks, 2},
         weekdays({1, 3}),
         {"2024-01-03 08:00", "2024-01-15 08:00", "2024-01-17 08:00", "2024-01-29 08:00"}},
        {"weekly without weekdays",
         "2024-01-01 08:00",
         {Interval::Weeks, 1},
         NoConstraints,
         {"2024-01-08 08:00", "2024-01-15 08:00"}},
        {"every 15 minutes only on Saturdays",
         "2024-01-05 10:00",
         {Interval::Minutes, 15},
         weekdays({6}),
         {"2024-01-06 00:00", "2024-01-06 00:15", "2024-01-06 00:30"}},
        {"Saturday's last quarter hour then the next Saturday",
         "2024-01-06 23:30",
         {Interval::Minutes, 15},
         weekdays({6}),
         {"2024-01-06 23:45", "2024-01-13 00:00"}},
        {"hourly only in the first week",
         "2024-01-08 09:00",
         {Interval::Hours, 1},
         [](DTStepper& s) { s.SetWeekOfMonth(0, true); },
         {"2024-02-01 00:00", "2024-02-01 01:00"}},
        {"every 5 hours only on Mondays keeps its phase",
         "2024-01-01 19:30",
         {Interval::Hours, 5},
         weekdays({1}),
         {"2024-01-08 01:30", "2024-01-08 06:30"}},
        {"monthly walking the last week",
         "2024-01-30 06:00",
         {Interval::Months, 1},
         [](DTStepper& s) { s.SetWeekOfMonth(4, true); },
         {"2024-01-31 06:00", "2024-02-23 06:00", "2024-02-24 06:00"}},
        {"daily in January and March",
         "2023-01-30 10:00",
         {Interval::Days, 1},
         [](DTStepper& s) {
             s.SetMonth(0, true);
             s.SetMonth(2, true);
         },
         {"2023-01-31 10:00", "2023-03-01 10:00"}},
        {"every 30 minutes in an overnight window",
         "2024-01-01 05:30",
         {Interval::Minutes, 30},
         [](DTStepper& s) {
             s.SetTimeRestriction(true);
             s.SetBegin(COleDateTime(1899, 12, 30, 22, 0, 0));
             s.SetEnd(COleDateTime(1899, 12, 30, 6, 0, 0));
         },
         {"2024-01-01 06:00", "2024-01-01 22:00", "2024-01-01 22:30"}},
        {"every 7 days from a Tuesday, Mondays only",
         "2024-01-02 09:00",
         {Interval::Days, 7},
         weekdays({1}),
         {}},
        {"every 60 minutes from 09:30 in 10:00-10:10",
         "2024-01-01 09:30",
         {Interval::Minutes, 60},
         [](DTStepper& s) {
             s.SetTimeRestriction(true);
             s.SetBegin(COleDateTime(1899, 12, 30, 10, 0, 0));
             s.SetEnd(COleDateTime(1899, 12, 30, 10, 10, 0));
         },
         {}},
        {"yearly in March, January only",
         "2024-03-01 09:00",
         {Interval::Years, 1},
         [](DTStepper& s) { s.SetMonth(0, true); },
         {}},
        {"a magnitude of 0 steps as 1",
         "2024-01-01 09:00",
         {Interval::Days, 0},
         NoConstraints,
         {"2024-01-02 09:00", "2024-01-03 09:00"}},
        {"a negative magnitude steps as 1",
         "2024-01-01 09:00",
         {Interval::Minutes, -5},
         weekdays({2}),
         {"2024-01-02 00:00", "2024-01-02 00:01"}},
        {"weeks with weekdays and magnitude 0",
         "2024-01-06 09:00",
         {Interval::Weeks, 0},
         weekdays({0}),
         {"2024-01-07 09:00", "2024-01-14 09:00"}},
    };
    for (const StepCase& c : cases) {
        // An empty expectation still asks for one event, so the failure path and its base check
        // run.
        const auto straight = Walk(c, c.start, c.expected.size() + (c.expected.empty() ? 1 : 0));
        EXPECT_EQ(straight, std::vector<std::string>(c.expected.begin(), c.expected.end())) << c.name;
        // Restarted from a later event, the walk goes on the same way.
        for (std::size_t i = 0; i + 1 < c.expected.size(); ++i) {
            const auto restarted = Walk(c, c.expected[i], c.expected.size() - i - 1);
            EXPECT_EQ(restarted, std::vector<std::string>(c.expected.begin() + static_cast<long>(i) + 1,
                                                          c.expected.end()))
                << c.name << " restarted from " << c.expected[i];
        }
    }
}

TEST_F(Stepper, BudgetEndsASearchWithoutWaiting) {
    // Every read of the tick count moves it on by a second: the fourth read is past 3000 ms.
    clock.SetMsPerTickRead(1000);
    DTStepper s;
    s.SetBase(DT("2024-01-01 09:00"));
    s.SetWeekday(5, true); // Friday, five daily steps away
    s.NextEvent();
    EXPECT_FALSE(s.GetFoundEvent());
    // The failed search left the base where it was.
    EXPECT_EQ(s.GetBase(), DT("2024-01-01 09:00"));

    // With the tick count standing still, the budget never runs out and the same search succeeds.
    clock.SetMsPerTickRead(0);
    // The failed search left the flag false, and it is set back before the next search.
    s.SetFoundEvent(true);
    s.NextEvent();
    EXPECT_TRUE(s.GetFoundEvent());
    EXPECT_EQ(s.GetBase(), DT("2024-01-05 09:00"));
}

TEST_F(Stepper, NoEventAfterTheLastRepresentableDay) {
    DTStepper s;
    s.SetBase(DT("9999-12-30 09:00"));
    s.NextEvent();
    EXPECT_TRUE(s.GetFoundEvent());
    EXPECT_EQ(s.GetBase(), DT("9999-12-31 09:00"));
    // The next daily step would fall in year 10000.
    s.NextEvent(); // 10000-01-01 could not be written to a file
    EXPECT_FALSE(s.GetFoundEvent());
    EXPECT_EQ(s.GetBase(), DT("9999-12-31 09:00"));
}

TEST_F(Stepper, ADisallowedDayCostsOneStepAlsoWithATimeWindow) {
    // Every minute from 08:00 to 09:00 on Mondays, searched from Tuesday: six
    // days that cannot match pass at one step each, well within a budget that
    // a tick read per step would use up after 3000 steps.
    clock.SetMsPerTickRead(1);
    DTStepper s;
    s.SetRepeat({Interval::Minutes, 1});
    s.SetWeekday(1, true);
    s.SetTimeRestriction(true);
    s.SetBegin(DT("1899-12-30 08:00"));
    s.SetEnd(DT("1899-12-30 09:00"));
    s.SetBase(DT("2024-01-02 09:00"));
    s.NextEvent();
    EXPECT_TRUE(s.GetFoundEvent());
    EXPECT_EQ(s.GetBase(), DT("2024-01-08 08:00"));
}

TEST_F(Stepper, ATimeWindowNoStepReachesEndsBeforeTheBudget) {
    // Every 4 minutes from 09:00, inside 08:01 to 08:03: no step ever matches.
    // Two years of days at a few steps each end the search by its calendar
    // bound long before the tick reads (one per step) use up the budget.
    clock.SetMsPerTickRead(1);
    DTStepper s;
    s.SetRepeat({Interval::Minutes, 4});
    s.SetTimeRestriction(true);
    s.SetBegin(DT("1899-12-30 08:01"));
    s.SetEnd(DT("1899-12-30 08:03"));
    s.SetBase(DT("2024-01-02 09:00"));
    const std::int64_t ticksBefore = clock.TickMs();
    s.NextEvent();
    EXPECT_FALSE(s.GetFoundEvent());
    EXPECT_EQ(s.GetBase(), DT("2024-01-02 09:00"));
    // The calendar bound ended the search, not the budget.
    EXPECT_LT(clock.TickMs() - ticksBefore, DTStepper::kSearchBudgetMs);

    // Every 7 minutes the window comes round again: found within the week.
    s.SetFoundEvent(true);
    s.SetRepeat({Interval::Minutes, 7});
    s.NextEvent();
    EXPECT_TRUE(s.GetFoundEvent());
    EXPECT_GE(TimeOf(s.GetBase()), DT("1899-12-30 08:01"));
    EXPECT_LE(TimeOf(s.GetBase()), DT("1899-12-30 08:03"));
    EXPECT_LT(s.GetBase(), DT("2024-01-09 09:00"));
}

TEST_F(Stepper, WorkdayRepetitionEndsInsteadOfStandingStill) {
    // Workday units step to "now"; from a future base that is no step forward.
    SetNow("2024-01-01 08:00");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-01-03 09:00"));
    c.SetRepeat({Interval::Workdays, 1});
    c.SetForever();
    c.EndChange();
    // Only the base event is listed, and after it the schedule stops repeating.
    EXPECT_EQ(Upcoming(c, 5), std::vector<std::string>{"2024-01-03 09:00"});
    EXPECT_FALSE(c.Repeats());
}

TEST_F(Stepper, EnsureAllowedMovesOnlyADisallowedBase) {
    DTStepper s;
    s.SetBase(DT("2024-01-01 09:00")); // a Monday
    s.SetWeekday(1, true);
    s.SetWeekday(3, true);
    // Monday is allowed, so the base stays. Tuesday is not allowed, so the base moves to Wednesday
    // at the same time.
    s.EnsureAllowed();
    EXPECT_EQ(s.GetBase(), DT("2024-01-01 09:00"));
    s.SetBase(DT("2024-01-02 09:00"));
    s.EnsureAllowed();
    EXPECT_EQ(s.GetBase(), DT("2024-01-03 09:00"));
}

TEST_F(Stepper, DefaultBaseIsTheNextHalfHour) {
    struct Case {
        const char* now;
        const char* base;
    } cases[] = {
        {"2024-01-01 10:26:40", "2024-01-01 11:00:00"}, {"2024-01-01 10:20:00", "2024-01-01 10:30:00"},
        {"2024-01-01 10:25:59", "2024-01-01 10:30:00"}, {"2024-01-01 10:56:00", "2024-01-01 11:30:00"},
        {"2024-01-01 23:55:10", "2024-01-02 00:00:00"},
    };
    for (const auto& c : cases) {
        SetNow(c.now);
        EXPECT_EQ(DTStepper().GetBase().ToIsoString(), c.base) << c.now;
    }
    DTStepper s;
    s.SetBase(DT("2024-03-05 10:26:40"));
    // SetTimeOfDay keeps the date, even when the new time is earlier, and clears the seconds.
    s.SetTimeOfDay(7, 45);
    EXPECT_EQ(s.GetBase().ToIsoString(), "2024-03-05 07:45:00");
}

TEST_F(Stepper, SearchesShowTheWaitCursorOnce) {
    // The vector is static so the lambda, which captures nothing, can reach it.
    static std::vector<bool> calls;
    calls.clear();
    SetWaitCursorHook([](bool busy) { calls.push_back(busy); });
    DTStepper s;
    s.NextEvent();
    SetWaitCursorHook(nullptr);
    // One search shows the cursor once and hides it once.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

} // namespace

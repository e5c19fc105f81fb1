// Schedule engine benchmarks, with libical's recurrence iterator beside the
// engine on the same rules so that each figure is also a ratio from one run.

#include "Chronos.h"
#include "Clock.h"
#include "WorkdayCalendar.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

// The fixed now for any code that reads the clock. The comma expression below installs it during
// static initialization, before the benchmarks run.
FixedNowClock g_clock(COleDateTime(2024, 1, 1, 8, 0, 0));
const bool g_clockSet = (SetClock(&g_clock), true);

// Both preview benchmarks list this many events and report an error if fewer come.
constexpr int kPreviewEvents = 200;

// One schedule written twice: as setters for the engine and as an iCalendar RRULE with its start.
// The benchmark argument 0 to 5 selects a rule.
struct Rule {
    const char* name;
    std::function<void(Chronos&)> setup; // inside the edit bracket
    const char* rrule;                   // the nearest rule libical knows
    const char* dtstart;
};

// Seconds are always zero.
COleDateTime At(int y, int mo, int d, int h, int mi) {
    return COleDateTime(y, mo, d, h, mi, 0);
}

const Rule kRules[] = {
    {"daily", [](Chronos& c) { c.SetBase(At(2024, 1, 1, 9, 0)); }, "FREQ=DAILY", "20240101T090000"},
    {"biweekly_mon_wed",
     [](Chronos& c) {
         c.SetBase(At(2024, 1, 1, 9, 0));
         c.SetRepeat({Interval::Weeks, 2});
         c.SetWeekday(1, true);
         c.SetWeekday(3, true);
     },
     "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE", "20240101T090000"},
    {"monthly_31st",
     [](Chronos& c) {
         // Starting on the 31st makes every shorter month a case the schedule must handle.
         c.SetBase(At(2024, 1, 31, 9, 0));
         c.SetRepeat({Interval::Months, 1});
     },
     "FREQ=MONTHLY;BYMONTHDAY=31", "20240131T090000"},
    {"15min_saturdays",
     [](Chronos& c) {
         // 2024-01-06 is a Saturday, matching BYDAY=SA in the rule.
         c.SetBase(At(2024, 1, 6, 0, 0));
         c.SetRepeat({Interval::Minutes, 15});
         c.SetWeekday(6, true);
     },
     "FREQ=MINUTELY;INTERVAL=15;BYDAY=SA", "20240106T000000"},
    {"hourly_first_week",
     [](Chronos& c) {
         c.SetBase(At(2024, 1, 1, 9, 0));
         c.SetRepeat({Interval::Hours, 1});
         c.SetWeekOfMonth(0, true);
     },
     "FREQ=HOURLY;BYMONTHDAY=1,2,3,4,5,6,7", "20240101T090000"},
    {"daily_workday_offset",
     [](Chronos& c) {
         c.SetBase(At(2024, 1, 1, 9, 0));
         c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
         c.SetOffset({Interval::Workdays, 2});
     },
     "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "20240101T090000"},
};

void BM_Preview_Engine(benchmark::State& state) {
    const Rule& rule = kRules[state.range(0)];
    state.SetLabel(rule.name);
    int listed = 0;
    for (auto _ : state) {
        // A new Chronos on each pass, so building the schedule is timed along with the listing.
        // SetForever comes first and the rule's setters follow, all in one change bracket.
        Chronos c;
        c.BeginChange();
        c.SetForever();
        rule.setup(c);
        c.EndChange();
        listed = 0;
        // Stops after kPreviewEvents events, or when the schedule stops repeating or finds no
        // event. listed keeps the last pass's count for the check after the loop.
        while (c.Repeats() && c.GetFoundEvent() && listed < kPreviewEvents) {
            benchmark::DoNotOptimize(c.GetPostOffset());
            ++listed;
            c.NextInstance();
        }
    }
    // A shorter preview would compare unequal work with the other implementation, so the run is
    // marked as failed.
    if (listed != kPreviewEvents) state.SkipWithError("the preview ended early");
}

void BM_Preview_Libical(benchmark::State& state) {
    const Rule& rule = kRules[state.range(0)];
    state.SetLabel(rule.name);
    // The rule and start are parsed once, outside the loop. Only the iterator's creation, stepping
    // and freeing are timed, while the engine side also times its whole setup.
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.rrule);
    const icaltimetype start = icaltime_from_string(rule.dtstart);
    int listed = 0;
    for (auto _ : state) {
        icalrecur_iterator* it = icalrecur_iterator_new(recurrence, start);
        listed = 0;
        // A null time means the recurrence has no more instances.
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && listed < kPreviewEvents; t = icalrecur_iterator_next(it)) {
            benchmark::DoNotOptimize(t);
            ++listed;
        }
        icalrecur_iterator_free(it);
    }
    if (listed != kPreviewEvents) state.SkipWithError("the preview ended early");
}

// One repetition search; reports an error when its outcome is not the expected one,
// which would mean the wall-clock budget decided instead of the calendar.
void Search(benchmark::State& state, const std::function<void(DTStepper&)>& setup, bool expectFound) {
    // Each pass builds a fresh stepper and runs exactly one NextEvent search from its base.
    for (auto _ : state) {
        DTStepper s;
        setup(s);
        s.NextEvent();
        if (s.GetFoundEvent() != expectFound) state.SkipWithError("unexpected search outcome");
        benchmark::DoNotOptimize(s.GetBase());
    }
}

// Sets a time-of-day window with hours and minutes on COleDateTime's zero date.
void Window(DTStepper& s, int bh, int bm, int eh, int em) {
    s.SetTimeRestriction(true);
    s.SetBegin(COleDateTime(1899, 12, 30, bh, bm, 0));
    s.SetEnd(COleDateTime(1899, 12, 30, eh, em, 0));
}

void BM_Search_MinutesToDecember(benchmark::State& state) {
    Search(
        state,
        [](DTStepper& s) {
            // One-minute steps from 2 January, allowed only from 8:00 to 9:00 and only in month
            // index 11. The search has to walk through the earlier months before it finds an
            // event.
            s.SetBase(At(2024, 1, 2, 0, 0));
            s.SetRepeat({Interval::Minutes, 1});
            Window(s, 8, 0, 9, 0);
            s.SetMonth(11, true);
        },
        true);
}

void BM_Search_ImpossibleWindow(benchmark::State& state) {
    Search(
        state,
        [](DTStepper& s) {
            // Hourly steps from 9:30 land on 10:30, 11:30 and so on, and never inside 10:00 to
            // 10:10. No event exists, so the search must end without one.
            s.SetBase(At(2024, 1, 1, 9, 30));
            s.SetRepeat({Interval::Minutes, 60});
            Window(s, 10, 0, 10, 10);
        },
        false);
}

void BM_Search_ImpossibleWeekday(benchmark::State& state) {
    Search(
        state,
        [](DTStepper& s) {
            // Seven-day steps from a Tuesday always land on Tuesdays, so the allowed weekday 1
            // never comes up and the search must end empty.
            s.SetBase(At(2024, 1, 2, 9, 0)); // a Tuesday
            s.SetRepeat({Interval::Days, 7});
            s.SetWeekday(1, true);
        },
        false);
}

} // namespace

// Arguments 0 to 5 select the six rules in kRules.
BENCHMARK(BM_Preview_Engine)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Preview_Libical)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_MinutesToDecember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_ImpossibleWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_ImpossibleWeekday)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

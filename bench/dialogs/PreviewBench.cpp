// One refresh of the Repeat page's list of upcoming events, as the page runs
// it: the schedule built from the sheet's values, the first events listed,
// then the list extended to the last day the calendar shows.

#include "AlarmProperties.h"
#include "Clock.h"
#include "DateOps.h"
#include "SchedulePreview.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

FixedNowClock g_clock(COleDateTime(2024, 1, 1, 8, 0, 0));
const bool g_clockSet = (SetClock(&g_clock), true);

struct Case {
    const char* name;
    std::function<void(ScheduleFields&)> setup;
};

const Case kCases[] = {
    {"daily_forever",
     [](ScheduleFields& s) {
         s.base = COleDateTime(2024, 1, 1, 9, 0, 0);
         s.repeat = {Interval::Days, 1};
         s.durationType = DTDuration::Forever;
     }},
    {"every_5_minutes_9_to_17",
     [](ScheduleFields& s) {
         s.base = COleDateTime(2024, 1, 1, 9, 0, 0);
         s.repeat = {Interval::Minutes, 5};
         s.durationType = DTDuration::Forever;
         s.timeRestriction = true;
         s.begin = COleDateTime(1899, 12, 30, 9, 0, 0);
         s.end = COleDateTime(1899, 12, 30, 17, 0, 0);
     }},
};

// The last day of the calendar's six weeks for the base's month (weeks starting on Sunday).
COleDateTime LastShownDay(const COleDateTime& base) {
    const COleDateTime first(base.GetYear(), base.GetMonth(), 1, 0, 0, 0);
    int before = first.GetDayOfWeek() - 1;
    if (before == 0) before = 7;
    return first + COleDateTimeSpan(41 - before, 0, 0, 0);
}

void BM_PreviewRefresh(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    AlarmProperties props;
    c.setup(props.schedule);
    const COleDateTime lastShown = LastShownDay(props.schedule.base);
    SchedulePreview preview;
    for (auto _ : state) {
        preview.Compute(props.BuildSchedule());
        preview.ExtendTo(lastShown);
        benchmark::DoNotOptimize(preview.Events().data());
    }
    state.counters["rows"] = static_cast<double>(preview.Rows());
}
BENCHMARK(BM_PreviewRefresh)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

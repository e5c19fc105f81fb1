// StartDelayer over an unmodified document of 10,000 alarms: the check of every
// alarm, the search for the next one and arming the wait. It runs after every change.

#include "AlarmGenerator.h"
#include "CAlarmDoc.h"
#include "Clock.h"

#include <benchmark/benchmark.h>

namespace {

class NoWindows final : public IEventWindowFactory {
public:
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest&) override { return nullptr; }
};

void BM_StartDelayer(benchmark::State& state) {
    ManualClock clock(COleDateTime(2024, 5, 6, 8, 0, 0));
    ScopedClock scoped(clock);
    HeadlessDocumentUi ui;
    Orrin::HeadlessPrompter prompter;
    RecordingEventTimer timer;
    NoWindows windows;
    CAlarmDoc doc(ui, prompter, timer, windows);
    AlarmList alarms = GenerateAlarms(static_cast<std::size_t>(state.range(0)));
    // Only future events, so that the check fires nothing and the document stays unmodified.
    clock.Set(COleDateTime(2024, 4, 1, 0, 0, 0));
    doc.AppendLoaded(std::move(alarms));
    doc.StartDelayer();
    for (auto _ : state) {
        doc.StartDelayer();
        benchmark::DoNotOptimize(timer.target);
    }
    if (doc.IsModified()) state.SkipWithError("the document changed: the benchmark would measure saving");
}

} // namespace

BENCHMARK(BM_StartDelayer)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Loading and saving a document of 10,000 alarms, beside the floor: TinyXML-2
// alone loading the same file, and saving it with fsync and rename.

#include "AlarmFile.h"
#include "AlarmGenerator.h"
#include "Clock.h"
#include "SafeFile.h"
#include "TestSupport.h"
#include "UserMessages.h"
#include "WorkdayCalendar.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <filesystem>
#include <stdexcept>

namespace {

// The document size that all four benchmarks share.
constexpr std::size_t kAlarms = 10000;

struct Fixture {
    // The fixed clock is installed before the alarms are generated, so their base times come from
    // 2024-05-06 08:00 and not from the real time. A failed write throws, because every benchmark
    // reads this file.
    Fixture() : dir(tempDir.path()) {
        SetClock(&clock);
        path = (dir / "alarms.alarm").string();
        alarms = GenerateAlarms(kAlarms);
        if (!AlarmFile::StoreAsXML(alarms, path)) throw std::runtime_error("cannot write " + path);
        bytes = std::filesystem::file_size(path);
    }
    // Declared first, so it is constructed before the constructor body installs it with SetClock.
    FixedNowClock clock{COleDateTime(2024, 5, 6, 8, 0, 0)};
    TestSupport::TempDir tempDir{"belvane-bench"};
    std::filesystem::path dir;
    std::string path;
    AlarmList alarms;
    std::uintmax_t bytes = 0;
};

// One fixture for the whole process, built on first use, so the file is generated and written once
// and not once per benchmark.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_Load(benchmark::State& state) {
    Fixture& f = Shared();
    NullMessageSink messages;
    for (auto _ : state) {
        // Resets the global workday calendar on each pass, so every load starts from the same
        // calendar state.
        WorkdayCalendar::Instance().ResetToDefault();
        AlarmList alarms;
        if (!AlarmFile::ReadFromXML(alarms, f.path, messages)) state.SkipWithError("load failed");
        // Searches for the earliest next event, so the timed load includes the schedule
        // computation it feeds. The Null start value is replaced by the first alarm's time.
        COleDateTime earliest = COleDateTime::Null();
        for (const auto& a : alarms) {
            const COleDateTime next = a->GetNextEventTime();
            if (!earliest.IsValid() || next < earliest) earliest = next;
        }
        benchmark::DoNotOptimize(earliest);
        // The loaded alarms live on in the program: closing the document is not part of loading it.
        state.PauseTiming();
        alarms.clear();
        state.ResumeTiming();
    }
    // Throughput counts the file's size once per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

void BM_Save(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string target = (f.dir / "saved.alarm").string();
    // Every pass overwrites the same target file.
    for (auto _ : state)
        if (!AlarmFile::StoreAsXML(f.alarms, target)) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

void BM_Floor_Load(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // Keeps whitespace, as the application's load of the same file has to.
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.LoadFile(f.path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

void BM_Floor_Save(benchmark::State& state) {
    Fixture& f = Shared();
    // Parsed once, outside the loop, so only printing and the atomic write are timed.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    doc.LoadFile(f.path.c_str());
    const std::string target = (f.dir / "floor.alarm").string();
    for (auto _ : state) {
        tinyxml2::XMLPrinter printer(nullptr, false);
        doc.Print(&printer);
        // CStrSize counts the terminating null, hence the minus one.
        const std::string_view text(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
        if (SafeFile::WriteAtomically(target, text) != SafeFile::Result::Ok)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

} // namespace

// Each benchmark runs for at least two seconds.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();

/*
 * Holds the process-wide clock pointer, falling back to a static SystemClock while none is
 * installed. ScopedClock saves and restores the pointer so installations nest.
 */
#include "Clock.h"

#include "LocalTime.h"

#include <chrono>

namespace {
SystemClock g_systemClock;
IClock* g_clock = nullptr;
} // namespace

IClock& GetClock() {
    return g_clock ? *g_clock : g_systemClock;
}

void SetClock(IClock* clock) {
    g_clock = clock;
}

// Saving the raw pointer rather than GetClock() lets a nested scope restore nullptr, and so the
// system clock.
ScopedClock::ScopedClock(IClock& clock) : m_previous(g_clock) {
    g_clock = &clock;
}

ScopedClock::~ScopedClock() {
    g_clock = m_previous;
}

COleDateTime SystemClock::Now() const {
    // The only place a time zone enters: the instant becomes local calendar time.
    const Platform::LocalFields t = Platform::ToLocal(Platform::NowReal().seconds);
    return COleDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::int64_t SystemClock::TickMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

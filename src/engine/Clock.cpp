#include "Clock.h"

#include <chrono>
#include <ctime>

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

ScopedClock::ScopedClock(IClock& clock) : m_previous(g_clock) {
    g_clock = &clock;
}

ScopedClock::~ScopedClock() {
    g_clock = m_previous;
}

COleDateTime SystemClock::Now() const {
    // The only place a time zone enters: seconds since the epoch become local calendar time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::int64_t SystemClock::TickMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

#include "WallClockTimer.h"

#include "MyLog.h"

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Brask {

namespace {

// The local wall-clock reading of an instant, as seconds on the engine's scale.
std::int64_t WallSeconds(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec)
        .GetSerialSeconds();
}

} // namespace

std::time_t WallClockTimer::LocalToInstant(const COleDateTime& t) {
    std::tm fields{};
    const CivilTime c = t.GetCivil();
    fields.tm_year = static_cast<int>(c.year) - 1900;
    fields.tm_mon = c.month - 1;
    fields.tm_mday = c.day;
    fields.tm_hour = c.hour;
    fields.tm_min = c.minute;
    fields.tm_sec = c.second;
    fields.tm_isdst = -1;
    const std::time_t guess = std::mktime(&fields);
    const std::int64_t wanted = t.GetSerialSeconds();
    // The first instant whose wall-clock reading is not earlier than the target.
    // Readings only go back in the repeated autumn hour, which this window of a
    // few hours around the guess cannot straddle twice.
    std::time_t low = guess - 4 * 3600;
    std::time_t high = guess + 4 * 3600;
    if (WallSeconds(low) >= wanted || WallSeconds(high) < wanted) return guess;
    while (high - low > 1) {
        const std::time_t mid = low + (high - low) / 2;
        (WallSeconds(mid) >= wanted ? high : low) = mid;
    }
    return high;
}

WallClockTimer::WallClockTimer() : m_fd(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK)) {
    if (m_fd < 0) LogPrintf("timerfd_create() failed: %d", errno);
}

WallClockTimer::~WallClockTimer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool WallClockTimer::StartAt(const COleDateTime& target) {
    if (m_fd < 0) return false;
    itimerspec expiry{};
    expiry.it_value.tv_sec = LocalToInstant(target);
    if (expiry.it_value.tv_sec <= 0) expiry.it_value.tv_sec = 1; // zero would disarm
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}

void WallClockTimer::Stop() {
    if (m_fd < 0) return;
    itimerspec none{};
    ::timerfd_settime(m_fd, 0, &none, nullptr);
}

WallClockTimer::Event WallClockTimer::Read() {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n == static_cast<ssize_t>(sizeof expirations)) return Event::Expired;
    if (n < 0 && errno == ECANCELED) return Event::ClockChanged;
    return Event::None;
}

} // namespace Brask

/*
 * Wraps a non-blocking timerfd on the real-time clock. ArmAt sets an absolute expiry in epoch
 * seconds that is cancelled if the clock is set. Read tells an expiry apart from a clock change,
 * so a caller polling the descriptor knows when to re-arm.
 */
#include "WallTimer.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Platform {

WallTimer::WallTimer() : m_fd(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK)) {}

WallTimer::~WallTimer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool WallTimer::ArmAt(std::int64_t epochSeconds) {
    if (m_fd < 0) return false;
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(epochSeconds > 0 ? epochSeconds : 1); // zero would disarm
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}

bool WallTimer::Disarm() {
    if (m_fd < 0) return true; // nothing was ever armed
    itimerspec none{};
    return ::timerfd_settime(m_fd, 0, &none, nullptr) == 0;
}

WallTimer::Event WallTimer::Read() {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n == static_cast<ssize_t>(sizeof expirations)) return Event::Expired;
    // Because of TFD_TIMER_CANCEL_ON_SET, a jump of the wall clock makes read fail with ECANCELED.
    // Nothing pending (EAGAIN) gives None.
    if (n < 0 && errno == ECANCELED) return Event::ClockChanged;
    return Event::None;
}

} // namespace Platform

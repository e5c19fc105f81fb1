#pragma once
// A wait that ends when the wall clock reaches an instant, whatever happens
// to the clock in between (daylight saving, a clock change, sleep), and that
// also reports a change of the clock. On Linux a timerfd on CLOCK_REALTIME
// with TFD_TIMER_CANCEL_ON_SET; the program watches fd() in its event loop.

#include <cstdint>

namespace Platform {

class WallTimer {
public:
    enum class Event { None, Expired, ClockChanged };

    WallTimer();
    ~WallTimer();
    WallTimer(const WallTimer&) = delete;
    WallTimer& operator=(const WallTimer&) = delete;

    // The descriptor to watch for reading; negative when the timer could not be made.
    int fd() const { return m_fd; }
    // Replaces any armed wait.
    [[nodiscard]] bool ArmAt(std::int64_t epochSeconds);
    // False when the wait could not be ended (errno tells why); it may then still expire.
    [[nodiscard]] bool Disarm();
    // What made fd() readable; after ClockChanged the wait is no longer armed.
    Event Read();

private:
    int m_fd = -1;
};

} // namespace Platform

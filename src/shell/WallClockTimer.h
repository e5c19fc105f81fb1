#pragma once
// The event timer of Linux: a timerfd on CLOCK_REALTIME armed for an absolute
// instant, so the wait ends at the target's wall-clock moment across daylight
// saving changes, clock changes and sleep. TFD_TIMER_CANCEL_ON_SET reports a
// change of the clock as well, which restarts the timer as a time change does.
// The program watches fd() in its event loop; a Windows build has its own class.

#include "EventTimer.h"

#include <ctime>

namespace Brask {

class WallClockTimer final : public IEventTimer {
public:
    enum class Event { None, Expired, ClockChanged };

    WallClockTimer();
    ~WallClockTimer() override;
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    bool StartAt(const COleDateTime& target) override;
    void Stop() override;

    // The descriptor to watch for reading.
    int fd() const { return m_fd; }
    // What made fd() readable; after ClockChanged the wait is no longer armed.
    Event Read();

    // The instant at which the local wall clock reaches t: in the hour skipped
    // in spring, the first moment after the gap; in the hour repeated in autumn,
    // its first occurrence.
    static std::time_t LocalToInstant(const COleDateTime& t);

private:
    int m_fd = -1;
};

} // namespace Brask

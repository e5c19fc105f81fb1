#pragma once
// The document's event timer on the platform's wall-clock wait: the wait ends
// at the target's wall-clock moment across daylight saving changes, clock
// changes and sleep, and a change of the clock is reported as well, which
// restarts the timer as a time change does. The program watches fd() in its
// event loop.

#include "EventTimer.h"
#include "WallTimer.h"

#include <cstdint>

namespace Brask {

class WallClockTimer final : public IEventTimer {
public:
    using Event = Platform::WallTimer::Event;

    WallClockTimer();

    // Arms the wait for the earliest instant from now on at which the wall
    // clock reads target: in the second pass of a repeated autumn hour a later
    // time of that hour is its second occurrence, the first having gone by.
    bool StartAt(const COleDateTime& target) override;
    void Stop() override;
    bool HasEnded() const override { return m_ended; }

    // The descriptor to watch for reading.
    int fd() const { return m_timer.fd(); }
    // What made fd() readable; after ClockChanged the wait is no longer armed.
    Event Read();
    // The instant the last StartAt armed, seconds since 1970 (for logs and tests).
    std::int64_t ArmedInstant() const { return m_armedInstant; }

    // The earliest instant, not before notBefore, at which the local wall
    // clock reads t or later (Platform::FromLocal).
    static std::int64_t LocalToInstant(const COleDateTime& t, std::int64_t notBefore);

private:
    Platform::WallTimer m_timer;
    std::int64_t m_armedInstant = 0;
    bool m_ended = false;
};

} // namespace Brask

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

    bool StartAt(const COleDateTime& target) override;
    void Stop() override;

    // The descriptor to watch for reading.
    int fd() const { return m_timer.fd(); }
    // What made fd() readable; after ClockChanged the wait is no longer armed.
    Event Read() { return m_timer.Read(); }

    // The instant at which the local wall clock reaches t: in the hour skipped
    // in spring, the first moment after the gap; in the hour repeated in autumn,
    // its first occurrence.
    static std::int64_t LocalToInstant(const COleDateTime& t);

private:
    Platform::WallTimer m_timer;
};

} // namespace Brask

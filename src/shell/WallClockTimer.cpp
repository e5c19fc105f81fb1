/*
 * Arms the platform wall timer at the instant a local target time maps to. StartAt clears the
 * ended flag, and only Read of an expiry sets it again.
 */
#include "WallClockTimer.h"

#include "LocalTime.h"
#include "MyLog.h"

#include <cerrno>

namespace Brask {

std::int64_t WallClockTimer::LocalToInstant(const COleDateTime& t, std::int64_t notBefore) {
    const CivilTime c = t.GetCivil();
    return Platform::FromLocal({static_cast<int>(c.year), c.month, c.day, c.hour, c.minute, c.second},
                               notBefore);
}

WallClockTimer::WallClockTimer() {
    if (m_timer.fd() < 0) LogPrintf("timerfd_create() failed: %d", errno);
}

bool WallClockTimer::StartAt(const COleDateTime& target) {
    m_ended = false;
    // Using the current real time as the lower bound skips an occurrence of a repeated hour that
    // has already gone by.
    m_armedInstant = LocalToInstant(target, Platform::NowReal().seconds);
    return m_timer.ArmAt(m_armedInstant);
}

void WallClockTimer::Stop() {
    // An expiry that still comes only makes the document look again and re-arm.
    if (!m_timer.Disarm()) LogPrintf("timerfd_settime() failed to disarm the timer: %d", errno);
}

WallClockTimer::Event WallClockTimer::Read() {
    const Event event = m_timer.Read();
    if (event == Event::Expired) m_ended = true;
    return event;
}

} // namespace Brask

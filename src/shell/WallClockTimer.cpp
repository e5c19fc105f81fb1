#include "WallClockTimer.h"

#include "LocalTime.h"
#include "MyLog.h"

#include <cerrno>

namespace Brask {

std::int64_t WallClockTimer::LocalToInstant(const COleDateTime& t) {
    const CivilTime c = t.GetCivil();
    return Platform::FromLocal({static_cast<int>(c.year), c.month, c.day, c.hour, c.minute, c.second});
}

WallClockTimer::WallClockTimer() {
    if (m_timer.fd() < 0) LogPrintf("timerfd_create() failed: %d", errno);
}

bool WallClockTimer::StartAt(const COleDateTime& target) {
    return m_timer.ArmAt(LocalToInstant(target));
}

void WallClockTimer::Stop() {
    m_timer.Disarm();
}

} // namespace Brask

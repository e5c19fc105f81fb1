/*
 * Checks the wall-clock timer in four ways: turning a local date and time into an instant under a
 * zone with summer time, firing through its descriptor within the target second, staying silent
 * once stopped, and reporting a set clock. The tests wait on the timer's descriptor with poll and
 * then call Read, which yields Expired, ClockChanged or None. After a ClockChanged the same target
 * is armed again with StartAt. HasEnded tells whether the latest armed wait expired, and that
 * answer outlives a Stop.
 */
#include "WallClockTimer.h"
#include "../platform/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>

namespace {

constexpr std::int64_t kLongBefore = 1704067200; // 2024-01-01 00:00 UTC

TEST(WallClockTimer, LocalTimesBecomeInstantsAcrossDaylightSaving) {
    // A POSIX zone rule one hour east of UTC, with summer time from the last Sunday of March to
    // the last Sunday of October, so the 2024 dates below hit both the skipped and the repeated
    // hour.
    ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char* name;
        COleDateTime local;
        // notBefore chooses among instants that show the same local time: with kLongBefore the
        // first occurrence wins, while a bound inside the repeated hour's second pass picks the
        // CET one.
        std::int64_t notBefore;
        std::int64_t utc;
    } cases[] = {
        {"summer noon", COleDateTime(2024, 6, 1, 12, 0, 0), kLongBefore, 1717236000},  // 10:00 UTC
        {"winter noon", COleDateTime(2024, 12, 1, 12, 0, 0), kLongBefore, 1733050800}, // 11:00 UTC
        {"skipped hour: the end of the gap", COleDateTime(2024, 3, 31, 2, 30, 0), kLongBefore,
         1711846800}, // 03:00 CEST
        {"just before the gap", COleDateTime(2024, 3, 31, 1, 59, 0), kLongBefore, 1711846740},
        {"repeated hour from before it: its first occurrence", COleDateTime(2024, 10, 27, 2, 30, 0),
         kLongBefore, 1729989000}, // 02:30 CEST
        {"repeated hour from its second pass: its second occurrence", COleDateTime(2024, 10, 27, 2, 30, 0),
         1729991400,  // 02:10 CET
         1729992600}, // 02:30 CET
        {"after the repeated hour", COleDateTime(2024, 10, 27, 3, 0, 0), kLongBefore, 1729994400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Brask::WallClockTimer::LocalToInstant(c.local, c.notBefore), c.utc) << c.name;
}

// Reads the same realtime clock the target is measured against, so a wake time can be compared
// with target * 1000.
std::int64_t RealtimeMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Converts an instant to local fields under the current TZ; a leap-second reading of 60 is clamped
// to 59 so it stays a valid second.
COleDateTime LocalAt(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec);
}

TEST(WallClockTimer, EndsAtTheTargetMoment) {
    Brask::WallClockTimer timer;
    ASSERT_GE(timer.fd(), 0);
    // The next whole second at least 1.5 s ahead.
    const std::int64_t startMs = RealtimeMs();
    // Ceiling of start plus 1.5 s: startMs 10200 gives (10200 + 2499) / 1000 = 12, a whole second
    // 1.8 s away, which leaves time to arm before it passes.
    const std::time_t target = static_cast<std::time_t>((startMs + 1500 + 999) / 1000);
    ASSERT_TRUE(timer.StartAt(LocalAt(target)));
    EXPECT_EQ(timer.ArmedInstant(), static_cast<std::int64_t>(target));
    EXPECT_FALSE(timer.HasEnded());
    pollfd p{timer.fd(), POLLIN, 0};
    std::int64_t firedMs = 0;
    // Up to five wakeups, each ClockChanged re-arming the same target; a poll that times out after
    // 5 s fails the test instead of hanging.
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
        firedMs = RealtimeMs();
        const auto event = timer.Read();
        if (event == Brask::WallClockTimer::Event::Expired) break;
        // Another test set the clock meanwhile: re-arm, as the program does.
        ASSERT_EQ(event, Brask::WallClockTimer::Event::ClockChanged);
        ASSERT_TRUE(timer.StartAt(LocalAt(target)));
    }
    // The wake must land inside the target's own second, neither early nor a full second late.
    EXPECT_GE(firedMs, static_cast<std::int64_t>(target) * 1000);
    EXPECT_LT(firedMs, static_cast<std::int64_t>(target) * 1000 + 1000);
    // The document asks, after its own Stop, whether the wait ended.
    EXPECT_TRUE(timer.HasEnded());
    timer.Stop();
    EXPECT_TRUE(timer.HasEnded());
    // Arming again clears the ended state, so HasEnded speaks only of the latest wait.
    ASSERT_TRUE(timer.StartAt(LocalAt(target + 3600)));
    EXPECT_FALSE(timer.HasEnded());
}

TEST(WallClockTimer, AStoppedTimerStaysQuiet) {
    Brask::WallClockTimer timer;
    ASSERT_TRUE(timer.StartAt(LocalAt(std::time(nullptr) + 1)));
    timer.Stop();
    pollfd p{timer.fd(), POLLIN, 0};
    // A zero timeout makes poll a snapshot: no readiness means Stop disarmed the timer before its
    // second came.
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    EXPECT_EQ(timer.Read(), Brask::WallClockTimer::Event::None);
    // Unlike the expired case, a wait stopped early never counts as ended.
    EXPECT_FALSE(timer.HasEnded());
}

// Setting the clock cancels every such timer of the machine, so this runs
// only when asked for (BELVANE_TEST_SET_CLOCK=1), as root.
TEST(WallClockTimer, ReportsAChangeOfTheClock) {
    const char* allowed = std::getenv("BELVANE_TEST_SET_CLOCK");
    if (!allowed || std::string(allowed) != "1")
        GTEST_SKIP() << "sets the system clock; run with BELVANE_TEST_SET_CLOCK=1 (as root) to test it";
    Brask::WallClockTimer timer;
    // An hour ahead, so expiry cannot be what wakes the poll within its 2 s.
    ASSERT_TRUE(timer.StartAt(LocalAt(std::time(nullptr) + 3600)));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Setting the clock to the time it shows changes nothing but is reported all the same.
    if (::clock_settime(CLOCK_REALTIME, &now) != 0)
        GTEST_SKIP() << "cannot set the clock here (" << std::strerror(errno)
                     << "); the clock-change report is not tested";
    pollfd p{timer.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_EQ(timer.Read(), Brask::WallClockTimer::Event::ClockChanged);
}

} // namespace

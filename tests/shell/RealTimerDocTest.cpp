// The document on the real wall-clock timer and the real clock, driven the way
// the program drives it: poll the timer's descriptor, and on each expiry call
// RestartDelayer. An event must fire after exactly one restart pass: a pass
// that finds nothing due and arms the same target again is the fault these
// tests catch. Each waits for a real timer, about two seconds.

#include "../platform/ScopedTimeZone.h"
#include "CAlarmDoc.h"
#include "Clock.h"
#include "LocalTime.h"
#include "WallClockTimer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <poll.h>

namespace {

std::int64_t RealtimeMs() {
    const Platform::RealTime now = Platform::NowReal();
    return now.seconds * 1000 + now.nanoseconds / 1000000;
}

COleDateTime LocalReading(std::int64_t instant) {
    const Platform::LocalFields t = Platform::ToLocal(instant);
    return COleDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Counts the event windows the document opens; each closes at once, unseen.
class CountingWindows final : public IEventWindowFactory {
public:
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest&) override {
        class Closed final : public IEventWindow {
        public:
            bool IsAlive() const override { return false; }
            bool WasSnoozed() const override { return false; }
            Interval GetSnoozeInterval() const override { return {Interval::Minutes, 10}; }
            void DestroyWindow() override {}
            void CloseAsOff() override {}
            void SnoozeOrDismiss() override {}
        };
        ++opened;
        return std::make_unique<Closed>();
    }
    int opened = 0;
};

struct Passes {
    int restarts = 0;        // restart passes after an expiry
    int restartsToFire = -1; // of those, up to and including the one that fired the event
    int fired = 0;
};

class RealTimerDocument : public ::testing::Test {
protected:
    RealTimerDocument() {
        SetClock(nullptr);                                                        // the system clock
        doc.SetWriter([](const AlarmList&, const std::string&) { return true; }); // no file is written
    }

    // An alarm due daily at the local reading of instant (whole seconds: the
    // schedule keeps them).
    void AddAlarmAt(std::int64_t instant) {
        auto a = std::make_unique<CAlarm>();
        a->name = "tick";
        a->chronos.BeginChange();
        a->chronos.SetBase(LocalReading(instant));
        a->chronos.SetRepeat({Interval::Days, 1});
        a->chronos.SetForever();
        a->chronos.EndChange();
        ASSERT_EQ(a->GetNextEventTime(), LocalReading(instant));
        AlarmList alarms;
        alarms.push_back(std::move(a));
        doc.AppendLoaded(std::move(alarms));
        doc.StartDelayer(); // the view's first update starts the timer
    }

    // The program's loop until untilMs on the real-time clock.
    Passes Drive(std::int64_t untilMs) {
        Passes p;
        for (std::int64_t left = untilMs - RealtimeMs(); left > 0; left = untilMs - RealtimeMs()) {
            pollfd fd{timer.fd(), POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left)) != 1) continue;
            const auto event = timer.Read();
            if (event == Brask::WallClockTimer::Event::None) continue;
            if (event == Brask::WallClockTimer::Event::Expired) ++p.restarts;
            // A clock change (another program set the clock) restarts the timer as well.
            doc.RestartDelayer();
            if (windows.opened > p.fired && p.restartsToFire < 0) p.restartsToFire = p.restarts;
            p.fired = windows.opened;
        }
        return p;
    }

    // The next whole second at least 1.2 s ahead, so the test waits under 2.5 s.
    static std::int64_t SoonWholeSecond() { return (RealtimeMs() + 1200 + 999) / 1000; }

    HeadlessDocumentUi ui;
    Orrin::HeadlessPrompter prompter;
    Brask::WallClockTimer timer;
    CountingWindows windows;
    CAlarmDoc doc{ui, prompter, timer, windows};
};

TEST_F(RealTimerDocument, AnEventFiresAfterExactlyOneRestartPass) {
    ASSERT_GE(timer.fd(), 0);
    const std::int64_t due = SoonWholeSecond();
    AddAlarmAt(due);
    const Passes p = Drive(due * 1000 + 300);
    EXPECT_EQ(p.fired, 1);
    EXPECT_EQ(p.restartsToFire, 1) << p.restarts << " restart passes in all";
    EXPECT_EQ(p.restarts, 1);
}

// A zone whose summer time ended half an hour ago: now is in the second pass
// of the repeated hour, and the alarm's reading came by once already, an hour ago.
TEST_F(RealTimerDocument, AnEventInTheSecondPassOfARepeatedHourFiresAfterOneRestartPass) {
    ASSERT_GE(timer.fd(), 0);
    const std::int64_t end = RealtimeMs() / 1000 - 1800;
    // The rule names the end in summer time (UTC+1), by zero-based day of the year.
    const auto endSummer = static_cast<std::time_t>(end + 3600);
    std::tm at{};
    gmtime_r(&endSummer, &at);
    if (at.tm_yday == 0 && at.tm_hour < 2) GTEST_SKIP() << "too close to New Year for this rule";
    char rule[64];
    std::snprintf(rule, sizeof rule, "XST0XDT-1,0/0,%d/%02d:%02d:%02d", at.tm_yday, at.tm_hour, at.tm_min,
                  at.tm_sec);
    ScopedTimeZone zone(rule);
    const std::int64_t now = RealtimeMs() / 1000;
    ASSERT_EQ(Platform::ToLocal(now), Platform::ToLocal(now - 3600)) << rule << ": not in the second pass";

    const std::int64_t due = SoonWholeSecond();
    AddAlarmAt(due);
    EXPECT_EQ(timer.ArmedInstant(), due);
    const Passes p = Drive(due * 1000 + 300);
    EXPECT_EQ(p.fired, 1);
    EXPECT_EQ(p.restartsToFire, 1) << p.restarts << " restart passes in all";
    EXPECT_EQ(p.restarts, 1);
}

} // namespace

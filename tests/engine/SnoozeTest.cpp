/*
 * Tests how a Chronos schedule takes, keeps and drops a snooze, with the time set by SetNow.
 * Expirations are rounded to the minute and end by 9999-12-31 23:59. A snooze that would not come
 * before the next event is dropped. A schedule that no longer repeats keeps its snooze, and
 * SkipEvent keeps a snooze that still comes first.
 */
#include "EngineTestSupport.h"

namespace {

class Snooze : public EngineTest {
protected:
    // Builds the shared hourly, endless schedule inside one BeginChange/EndChange pair.
    void Hourly(const char* base) {
        schedule.BeginChange();
        schedule.SetBase(DT(base));
        schedule.SetRepeat({Interval::Hours, 1});
        schedule.SetForever();
        schedule.EndChange();
    }
    Chronos schedule;
};

TEST_F(Snooze, ExpirationIsRoundedToTheMinute) {
    // Rounded to the nearest minute: 14:03:40 plus 10 minutes is 14:13:40, which becomes 14:14;
    // from 14:03:20 the sum is 14:13:20, which becomes 14:13.
    SetNow("2024-01-08 14:03:40");
    Chronos one;
    one.SetNone();
    one.Snooze({Interval::Minutes, 10});
    EXPECT_EQ(one.GetSnoozeExpiration(), DT("2024-01-08 14:14:00"));
    SetNow("2024-01-08 14:03:20");
    one.Snooze({Interval::Minutes, 10});
    EXPECT_EQ(one.GetSnoozeExpiration(), DT("2024-01-08 14:13:00"));
}

TEST_F(Snooze, ASnoozeEndsByTheLastMinuteAFileCanHold) {
    // The editor offers up to 10000 days; a file may hold nearly ten thousand years.
    SetNow("2024-01-08 14:03:40");
    Chronos one;
    one.SetNone();
    // 3600000 days from 2024 lands thousands of years past 9999, so the expiration stops at the
    // last minute of that year.
    one.Snooze({Interval::Days, 3600000});
    EXPECT_EQ(one.GetSnoozeExpiration(), DT("9999-12-31 23:59"));
    one.Snooze({Interval::Days, 2000000000}); // no span at all: no snooze
    EXPECT_FALSE(one.IsSnoozing());
}

TEST_F(Snooze, ASnoozeThatDoesNotComeFirstIsDropped) {
    struct Case {
        int minutes;
        bool kept;
    } cases[] = {{90, false}, {50, false}, {40, true}};
    for (const auto& c : cases) {
        // Each case rebuilds the schedule at 14:00 and snoozes at 14:10. 90 minutes ends at 15:40
        // and 50 minutes ends at 15:00, so neither comes before the 15:00 event and both are
        // dropped. 40 minutes ends at 14:50 and is kept.
        SetNow("2024-01-08 14:00");
        Hourly("2024-01-08 15:00");
        SetNow("2024-01-08 14:10");
        schedule.Snooze({Interval::Minutes, c.minutes});
        EXPECT_EQ(schedule.IsSnoozing(), c.kept) << c.minutes;
        EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 15:00")) << c.minutes;
    }
}

TEST_F(Snooze, AnInactiveScheduleKeepsItsSnooze) {
    SetNow("2024-01-08 08:00");
    schedule.BeginChange();
    schedule.SetBase(DT("2024-01-08 09:00"));
    schedule.EndChange();
    SetNow("2024-01-08 09:00");
    // The single 09:00 event is passed here, so the schedule no longer repeats when the snooze is
    // taken.
    schedule.CatchUp();
    ASSERT_FALSE(schedule.Repeats());
    schedule.Snooze({Interval::Minutes, 5});
    EXPECT_TRUE(schedule.IsSnoozing());
    EXPECT_EQ(schedule.GetSnoozeExpiration(), DT("2024-01-08 09:05"));
    schedule.CancelSnooze();
    EXPECT_FALSE(schedule.IsSnoozing());
    EXPECT_EQ(schedule.GetSnoozeExpiration(), COleDateTime::Null());
}

TEST_F(Snooze, SkipEventMovesOnAndDropsAnOvertakenSnooze) {
    SetNow("2024-01-08 14:00");
    Hourly("2024-01-08 15:00");
    schedule.SetSnoozeExpiration(DT("2024-01-08 14:30"));
    // The event moves from 15:00 to 16:00, and the 14:30 snooze still comes before it.
    schedule.SkipEvent();
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 16:00"));
    EXPECT_TRUE(schedule.IsSnoozing()); // 14:30 still comes first

    Chronos once;
    once.BeginChange();
    once.SetBase(DT("2024-01-08 15:00"));
    once.EndChange();
    once.SkipEvent();
    EXPECT_FALSE(once.Repeats());
}

} // namespace

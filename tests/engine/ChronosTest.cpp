/*
 * Checks how a Chronos schedule fixes its next event (GetPostOffset) when an edit is closed with
 * EndChange, when it catches up after missed events, and when it is copied. Setters are called
 * between BeginChange and EndChange, and the next event is worked out only at EndChange. Each test
 * sets the fake clock first, because the next event is measured against now.
 */
#include "EngineTestSupport.h"

namespace {

class ChronosEdit : public EngineTest {};

// An empty edit yields a single instance; at 10:26 its first event is 11:00, with a 10-minute
// snooze and Until on today's date.
TEST_F(ChronosEdit, ANewScheduleIsOneEventAtTheNextHalfHour) {
    SetNow("2024-01-08 10:26:00");
    Chronos c;
    EXPECT_EQ(c.GetPostOffset(), COleDateTime()); // not computed before the first edit
    c.BeginChange();
    c.EndChange();
    EXPECT_EQ(c.GetPostOffset(), DT("2024-01-08 11:00"));
    EXPECT_TRUE(c.Repeats());
    EXPECT_EQ(c.GetDurationType(), DTDuration::Instances);
    EXPECT_EQ(c.GetNumber(), 1);
    EXPECT_EQ(c.GetUntil(), DT("2024-01-08"));
    EXPECT_EQ(c.GetSnoozeInterval(), (Interval{Interval::Minutes, 10}));
    EXPECT_FALSE(c.IsSnoozing());
    EXPECT_EQ(Upcoming(c, 5), std::vector<std::string>{"2024-01-08 11:00"});
}

// The base of 9 January 09:00 is past in both cases: at 08:00 on the 10th the next event is that
// morning, at 09:30 it is the morning after.
TEST_F(ChronosEdit, AnEditIntoThePastMovesToTheFirstFutureEvent) {
    struct Case {
        const char* now;
        const char* next;
    } cases[] = {{"2024-01-10 08:00", "2024-01-10 09:00"}, {"2024-01-10 09:30", "2024-01-11 09:00"}};
    for (const auto& k : cases) {
        SetNow(k.now);
        Chronos c;
        c.BeginChange();
        c.SetInstances(3);
        c.SetRepeat({Interval::Days, 1});
        c.SetBase(DT("2024-01-09 09:00"));
        c.EndChange();
        EXPECT_EQ(c.GetPostOffset(), DT(k.next)) << k.now;
        EXPECT_EQ(c.GetNumber(), 3) << k.now; // skipping past events counts no instance
    }
}

TEST_F(ChronosEdit, EndChangeMovesADisallowedBaseAndForgetsAFailedSearch) {
    SetNow("2024-01-01");
    Chronos c;
    c.SetFoundEvent(false);
    c.BeginChange();
    // BeginChange sets the found flag back to true.
    EXPECT_TRUE(c.GetFoundEvent());
    c.SetBase(DT("2024-01-09 09:00")); // a Tuesday
    c.SetWeekday(1, true);
    c.SetRepeat({Interval::Weeks, 1});
    c.SetForever();
    c.EndChange();
    // A Tuesday base with only Mondays allowed and a weekly repeat moves to Monday 15 January.
    EXPECT_EQ(c.GetPostOffset(), DT("2024-01-15 09:00"));

    c.BeginChange();
    // Seven-day steps from a Tuesday never reach a Monday, so the search fails, and NextInstance
    // then ends the repeats.
    c.SetRepeat({Interval::Days, 7}); // every 7 days from a Tuesday, Mondays only
    c.SetBase(DT("2024-01-09 09:00"));
    c.EndChange();
    EXPECT_FALSE(c.GetFoundEvent());
    c.NextInstance();
    EXPECT_FALSE(c.Repeats());
}

TEST_F(ChronosEdit, SleepingThroughEventsShowsOneAndMovesOn) {
    SetNow("2024-01-08 08:00");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-01-08 09:00"));
    c.SetForever();
    c.EndChange();
    SetNow("2024-01-10 12:00");
    // Daily events on the 8th, 9th and 10th were slept through; CatchUp moves to the first one
    // after now, 11 January 09:00.
    c.CatchUp();
    EXPECT_EQ(c.GetPostOffset(), DT("2024-01-11 09:00"));
    EXPECT_TRUE(c.Repeats());
}

TEST_F(ChronosEdit, EndChangeDropsAnOvertakenSnooze) {
    SetNow("2024-01-08 08:00");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-01-08 12:00"));
    c.SetForever();
    c.EndChange();
    c.SetSnoozeExpiration(DT("2024-01-08 11:00"));
    c.BeginChange();
    c.SetBase(DT("2024-01-08 10:00"));
    // Moving the event to 10:00 puts it before the 11:00 snooze end, so EndChange drops the
    // snooze.
    c.EndChange();
    EXPECT_FALSE(c.IsSnoozing());
}

TEST_F(ChronosEdit, CopiesKeepEveryFieldWithoutRecomputing) {
    SetNow("2024-01-08 08:00");
    Chronos a;
    a.BeginChange();
    a.SetBase(DT("2024-01-13 09:00"));
    a.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    a.SetOffset({Interval::Minutes, -15});
    a.SetMonth(0, true);
    a.SetInstances(4);
    a.EndChange();
    a.SetSnoozeExpiration(DT("2024-01-09 10:00"));
    const Chronos b = a;
    // Saturday 13 January moves to the next workday, Monday 15, and the -15 minute offset gives
    // 08:45; the copy holds this without any new edit.
    EXPECT_EQ(b.GetPostOffset(), DT("2024-01-15 08:45"));
    EXPECT_EQ(b.GetBase(), a.GetBase());
    EXPECT_EQ(b.GetOffset(), a.GetOffset());
    EXPECT_EQ(b.GetWorkdayLimit(), a.GetWorkdayLimit());
    EXPECT_TRUE(b.GetMonth(0));
    EXPECT_EQ(b.GetNumber(), 4);
    EXPECT_EQ(b.GetSnoozeExpiration(), a.GetSnoozeExpiration());
}

} // namespace

/*
 * Tests how a Chronos schedule ends and how it catches up on events that are already past. The
 * Duration fixture builds a daily schedule inside a BeginChange/EndChange pair and drives it
 * through the fixture's manual clock. Occur moves the clock onto the current post-offset moment
 * and calls CatchUp. Several tests compare one fast CatchUp with a copy stepped by NextInstance
 * until its event is no longer past, and expect every observable value to agree. Others set the
 * clock's cost per tick read to check that a catch-up or a search stops at its budget and that the
 * next call carries on.
 */
#include "DateOps.h"
#include "EngineTestSupport.h"

#include <functional>

namespace {

// 2024-01-08 is a Monday.
class Duration : public EngineTest {
protected:
    // Returns the fixture's schedule, so a test can chain one more setting after EndChange, such
    // as a count or an end date. With base 2024-01-08 09:00, the events fall at 09:00 on each
    // following day.
    Chronos& Daily(const char* base) {
        schedule.BeginChange();
        schedule.SetBase(DT(base));
        schedule.SetRepeat({Interval::Days, 1});
        schedule.EndChange();
        return schedule;
    }
    // The event at the current post-offset date-time occurs.
    void Occur() {
        // An event at exactly the current moment counts as occurred: one Occur on a count of three
        // leaves two.
        clock.Set(schedule.GetPostOffset());
        schedule.CatchUp();
    }

    // Shared by Daily, Occur and the tests. It is built after the EngineTest base, so it already
    // sees the manual clock and the default calendar.
    Chronos schedule;
};

// Three instances at 09:00 from Monday. After the third, the schedule stops repeating and rests on
// Wednesday's event, with base and post-offset equal because there is no offset.
TEST_F(Duration, InstancesCountDownToTheLastEvent) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetInstances(3);
    Occur();
    EXPECT_EQ(schedule.GetNumber(), 2);
    Occur();
    Occur();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-10 09:00"));
    EXPECT_EQ(schedule.GetBase(), DT("2024-01-10 09:00"));
    EXPECT_EQ(schedule.GetNumber(), 1); // SetNone leaves one event to offer
}

// An end date of 2024-01-09 with no time of day still lets Tuesday 09:00 occur. The schedule
// repeats after Monday's event, stops after Tuesday's, and keeps Tuesday as its post-offset.
TEST_F(Duration, UntilTheDateOfTheCurrentEvent) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetUntil(DT("2024-01-09"));
    Occur();
    EXPECT_TRUE(schedule.Repeats());
    Occur();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-09 09:00"));
}

// Weekly from Monday with the end on Thursday: the next step, 2024-01-15, would pass the end.
// After Monday's event the schedule stops and stays on that event.
TEST_F(Duration, UntilADateTheNextStepPasses) {
    SetNow("2024-01-08 08:00");
    // EndChange has already run in Daily, so this weekly repeat replaces the daily one on a
    // schedule that is already built.
    Daily("2024-01-08 09:00").SetRepeat({Interval::Weeks, 1});
    schedule.SetUntil(DT("2024-01-11"));
    Occur();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
    EXPECT_EQ(schedule.GetBase(), DT("2024-01-08 09:00"));
}

// CatchUp alone, without any Occur, has to count every event between construction and the wake
// time.
TEST_F(Duration, CatchUpCountsEveryMissedEvent) {
    struct Case {
        const char* wake;
        bool repeats;
        std::int32_t number;
        const char* next;
    } cases[] = {
        {"2024-01-09 10:00", true, 1, "2024-01-10 09:00"},  // slept through two of three
        {"2024-01-10 10:00", false, 1, "2024-01-10 09:00"}, // slept through all three
    };
    // Each case starts afresh, with the clock before the first event, so that all three events lie
    // ahead when the schedule is built.
    for (const auto& c : cases) {
        SetNow("2024-01-08 08:00");
        Daily("2024-01-08 09:00").SetInstances(3);
        // Moving the clock without Occur acts as a sleep. At Tuesday 10:00 two events are past and
        // Wednesday's remains as the last instance. At Wednesday 10:00 all three are past and the
        // schedule rests on the last.
        SetNow(c.wake);
        schedule.CatchUp();
        EXPECT_EQ(schedule.Repeats(), c.repeats) << c.wake;
        EXPECT_EQ(schedule.GetNumber(), c.number) << c.wake;
        EXPECT_EQ(schedule.GetPostOffset(), DT(c.next)) << c.wake;
    }
}

// Checks CatchUp over more than four years against stepping one event at a time. It covers each
// kind of duration, with offsets of zero, 30 minutes before and 2 hours after.
TEST_F(Duration, LongCatchUpsMatchCountingEachEvent) {
    struct Case {
        const char* name;
        Interval repeat;
        DTDuration::EDurationType type;
        std::int32_t number;
        // Empty unless the case ends by date; DT reads it only in the Until case.
        const char* until;
        Interval offset;
    } cases[] = {
        {"forever every 7 minutes", {Interval::Minutes, 7}, DTDuration::Forever, 0, "", {Interval::Days, 0}},
        {"instances running out",
         {Interval::Hours, 1},
         DTDuration::Instances,
         5000,
         "",
         {Interval::Minutes, -30}},
        {"instances left over", {Interval::Hours, 3}, DTDuration::Instances, 900000, "", {Interval::Days, 0}},
        {"until a date passed", {Interval::Days, 1}, DTDuration::Until, 0, "2023-06-01", {Interval::Days, 0}},
        {"until a date ahead",
         {Interval::Minutes, 30},
         DTDuration::Until,
         0,
         "2030-01-01",
         {Interval::Hours, 2}},
    };
    for (const auto& c : cases) {
        SetNow("2020-01-01 00:00");
        Chronos fast;
        fast.BeginChange();
        fast.SetBase(DT("2020-01-01 09:00"));
        fast.SetRepeat(c.repeat);
        fast.SetOffset(c.offset);
        if (c.type == DTDuration::Forever) fast.SetForever();
        if (c.type == DTDuration::Instances) fast.SetInstances(c.number);
        if (c.type == DTDuration::Until) fast.SetUntil(DT(c.until));
        fast.EndChange();
        // The copy is taken before the clock moves, so both objects start from the same state.
        Chronos slow = fast;
        SetNow("2024-05-06 13:37:10");
        fast.CatchUp();
        // The reference advances one event at a time until the post-offset is no longer past or
        // the repetition has ended.
        while (slow.Repeats() && IsPast(slow.GetPostOffset()))
            slow.NextInstance();
        // The remaining count is compared too, which shows the fast path consumed exactly as many
        // counted events as the slow one.
        EXPECT_EQ(fast.GetPostOffset(), slow.GetPostOffset()) << c.name;
        EXPECT_EQ(fast.GetBase(), slow.GetBase()) << c.name;
        EXPECT_EQ(fast.Repeats(), slow.Repeats()) << c.name;
        EXPECT_EQ(fast.GetNumber(), slow.GetNumber()) << c.name;
    }
}

TEST_F(Duration, ConstrainedCatchUpsMatchCountingEachEvent) {
    // Without a count to keep, constrained repetitions skip years of past events at once.
    struct Case {
        const char* name;
        Interval repeat;
        const char* until; // forever when empty
        // Adds each case's constraints while the schedule is open between BeginChange and
        // EndChange.
        std::function<void(Chronos&)> rules;
    } cases[] = {
        {"every 3 hours on Tuesdays and Thursdays, 08:00 to 17:00",
         {Interval::Hours, 3},
         "",
         [](Chronos& c) {
             // Weekdays are numbered from Sunday as 0, so 2 and 4 are Tuesday and Thursday.
             c.SetWeekday(2, true);
             c.SetWeekday(4, true);
             c.SetTimeRestriction(true);
             // 1899-12-30 is day zero of an OLE date, so these two values carry only the times
             // 08:00 and 17:00.
             c.SetBegin(DT("1899-12-30 08:00"));
             c.SetEnd(DT("1899-12-30 17:00"));
         }},
        {"daily, next workday, 2 workdays after",
         {Interval::Days, 1},
         "",
         [](Chronos& c) {
             c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
             c.SetOffset({Interval::Workdays, 2});
         }},
        {"every 5 hours, next non-workday event, 90 minutes before",
         {Interval::Hours, 5},
         "",
         [](Chronos& c) {
             c.SetWorkdayLimit(DTOffset::NeverWorkdaysNextEvent);
             c.SetOffset({Interval::Minutes, -90});
         }},
        {"weekly on Mondays and Fridays until a date passed, next non-workday",
         {Interval::Weeks, 1},
         "2023-06-01",
         [](Chronos& c) {
             c.SetWeekday(1, true);
             c.SetWeekday(5, true);
             c.SetWorkdayLimit(DTOffset::NeverWorkdaysNextNonWorkday);
         }},
        {"every 7 hours in spring until a date ahead, 1 non-workday after",
         {Interval::Hours, 7},
         "2030-01-01",
         [](Chronos& c) {
             // Months are numbered from January as 0, so 2 to 4 are March to May.
             c.SetMonth(2, true);
             c.SetMonth(3, true);
             c.SetMonth(4, true);
             c.SetOffset({Interval::NonWorkdays, 1});
         }},
        {"fortnightly at weekends, 3 workdays before",
         {Interval::Weeks, 2},
         "",
         [](Chronos& c) {
             c.SetWeekday(0, true);
             c.SetWeekday(6, true);
             c.SetOffset({Interval::Workdays, -3});
         }},
        {"every 193 hours in December until a date passed, 256 hours after",
         {Interval::Hours, 193},
         "2023-06-01",
         [](Chronos& c) {
             // Month 11 is December, and Mondays and Tuesdays narrow it further. A 193-hour step
             // shifts the time of day on each step, so matching events are sparse over the years.
             c.SetMonth(11, true);
             c.SetWeekday(1, true);
             c.SetWeekday(2, true);
             c.SetOffset({Interval::Hours, 256});
         }},
        {"daily in the last week of the month, 4 days after",
         {Interval::Days, 1},
         "",
         [](Chronos& c) {
             // Week index 4 is the last week of the month; with the 4-day offset, the post-offset
             // can fall in the next month.
             c.SetWeekOfMonth(4, true);
             c.SetOffset({Interval::Days, 4});
         }},
    };
    for (const auto& c : cases) {
        // Three wake times: a Monday afternoon, the listed 2023-12-25 just before 09:00, and the
        // last second of the listed 2024-05-09. The catch-ups therefore end beside and on listed
        // days.
        for (const char* now : {"2024-05-06 13:37:10", "2023-12-25 08:59:00", "2024-05-09 23:59:59"}) {
            WorkdayCalendar& calendar = WorkdayCalendar::Instance();
            // The calendar is one shared instance, so it is reset and refilled for every case
            // before either schedule is built.
            calendar.ResetToDefault();
            for (const char* d : {"2021-12-24", "2022-04-15", "2023-05-01", "2023-12-25", "2023-12-26",
                                  "2024-04-01", "2024-05-01", "2024-05-09"})
                calendar.AddNonWorkday(DT(d));
            SetNow("2020-01-01 00:00");
            Chronos fast;
            fast.BeginChange();
            fast.SetBase(DT("2020-01-01 09:00"));
            fast.SetRepeat(c.repeat);
            c.rules(fast);
            // Checking the first character tells an empty until text (forever) from a real date.
            if (*c.until)
                fast.SetUntil(DT(c.until));
            else
                fast.SetForever();
            fast.EndChange();
            // The first event has to exist; otherwise both sides would agree on a schedule that
            // never fires.
            ASSERT_TRUE(fast.GetFoundEvent()) << c.name;
            Chronos slow = fast;
            SetNow(now);
            fast.CatchUp();
            while (slow.Repeats() && IsPast(slow.GetPostOffset()))
                slow.NextInstance();
            EXPECT_EQ(fast.GetPostOffset(), slow.GetPostOffset()) << c.name << " at " << now;
            EXPECT_EQ(fast.GetBase(), slow.GetBase()) << c.name << " at " << now;
            EXPECT_EQ(fast.Repeats(), slow.Repeats()) << c.name << " at " << now;
            EXPECT_EQ(fast.GetFoundEvent(), slow.GetFoundEvent()) << c.name << " at " << now;
        }
    }
}

TEST_F(Duration, CatchUpFromTheFirstRepresentableYearEndsAtOnce) {
    // Every 5 minutes on Mondays since the year 100: hundreds of millions of
    // past events, caught up without visiting each one.
    SetNow("0100-01-01 00:00");
    schedule.BeginChange();
    schedule.SetBase(DT("0100-01-04 00:00"));
    schedule.SetRepeat({Interval::Minutes, 5});
    schedule.SetWeekday(1, true);
    schedule.SetForever();
    schedule.EndChange();
    SetNow("2024-05-06 13:37:10"); // a Monday
    clock.SetMsPerTickRead(1);     // a search budget would stop a count of one event at a time
    schedule.CatchUp();
    // 13:37:10 lies between 13:35 and 13:40 on the five-minute grid counted from midnight, so the
    // next event is at 13:40.
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-05-06 13:40"));
}

TEST_F(Duration, CatchUpCountsABoundedNumberOfEventsACall) {
    // Counted events cannot be skipped in bulk; a clock that never moves must not make that endless.
    SetNow("1900-01-01 00:00");
    Daily("1900-01-01 09:00").SetInstances(2000000);
    // The change to hourly and the Monday-to-Saturday weekdays make the schedule constrained,
    // which is the case counted event by event.
    schedule.SetRepeat({Interval::Hours, 1});
    for (int d = 1; d <= 6; ++d) // Monday to Saturday: hourly, almost a million events since 1900
        schedule.SetWeekday(d, true);
    SetNow("2024-05-06 12:00");
    schedule.CatchUp();
    // Each call consumes exactly kCatchUpMaxEvents and leaves the post-offset still past. The
    // second call consumes the same again, so repeated calls keep moving forward.
    EXPECT_EQ(schedule.GetNumber(), 2000000 - DTDuration::kCatchUpMaxEvents);
    EXPECT_TRUE(IsPast(schedule.GetPostOffset()));
    schedule.CatchUp(); // the next call goes on from there
    EXPECT_EQ(schedule.GetNumber(), 2000000 - 2 * DTDuration::kCatchUpMaxEvents);
}

// At 100 ms per tick read, a catch-up over Mondays from January to March gives up part of the way.
// The event it keeps is past, and the repetition stays alive.
TEST_F(Duration, CatchUpStopsAtItsBudget) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetInstances(1000);
    schedule.SetWeekday(1, true); // constrained: counted one event at a time
    SetNow("2024-03-01 12:00");
    clock.SetMsPerTickRead(100); // every search reads the ticks a few times: a few events use it up
    schedule.CatchUp();
    EXPECT_GT(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
    EXPECT_TRUE(IsPast(schedule.GetPostOffset()));
    EXPECT_TRUE(schedule.Repeats());
    // With free tick reads the second call finishes at 2024-03-04 09:00, the first Monday after
    // 2024-03-01 12:00.
    clock.SetMsPerTickRead(0);
    schedule.CatchUp(); // the next call goes on from there
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-03-04 09:00"));
}

// A single tick read that costs the whole search budget makes the next search fail. The schedule
// then stops repeating, reports no found event, and keeps its last post-offset.
TEST_F(Duration, AFailedSearchEndsTheRepetition) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetForever();
    clock.SetMsPerTickRead(DTStepper::kSearchBudgetMs);
    schedule.NextInstance();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_FALSE(schedule.GetFoundEvent());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
}

// A count of zero ends the repetition at the first NextInstance, and the number reported stays 1.
// A number forced to 0 and then SetNone also gives 1.
TEST_F(Duration, CountsAtOrBelowZeroEndAtOnce) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetInstances(0); // only a hand-edited file holds this
    schedule.NextInstance();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetNumber(), 1);
    schedule.SetNumber(0);
    schedule.SetNone();
    EXPECT_EQ(schedule.GetNumber(), 1);
}

} // namespace

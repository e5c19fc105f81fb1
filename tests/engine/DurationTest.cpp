#include "DateOps.h"
#include "EngineTestSupport.h"

namespace {

// 2024-01-08 is a Monday.
class Duration : public EngineTest {
protected:
    Chronos& Daily(const char* base) {
        schedule.BeginChange();
        schedule.SetBase(DT(base));
        schedule.SetRepeat({Interval::Days, 1});
        schedule.EndChange();
        return schedule;
    }
    // The event at the current post-offset date-time occurs.
    void Occur() {
        clock.Set(schedule.GetPostOffset());
        schedule.CatchUp();
    }

    Chronos schedule;
};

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

TEST_F(Duration, UntilTheDateOfTheCurrentEvent) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetUntil(DT("2024-01-09"));
    Occur();
    EXPECT_TRUE(schedule.Repeats());
    Occur();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-09 09:00"));
}

TEST_F(Duration, UntilADateTheNextStepPasses) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetRepeat({Interval::Weeks, 1});
    schedule.SetUntil(DT("2024-01-11"));
    Occur();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
    EXPECT_EQ(schedule.GetBase(), DT("2024-01-08 09:00"));
}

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
    for (const auto& c : cases) {
        SetNow("2024-01-08 08:00");
        Daily("2024-01-08 09:00").SetInstances(3);
        SetNow(c.wake);
        schedule.CatchUp();
        EXPECT_EQ(schedule.Repeats(), c.repeats) << c.wake;
        EXPECT_EQ(schedule.GetNumber(), c.number) << c.wake;
        EXPECT_EQ(schedule.GetPostOffset(), DT(c.next)) << c.wake;
    }
}

TEST_F(Duration, LongCatchUpsMatchCountingEachEvent) {
    struct Case {
        const char* name;
        Interval repeat;
        DTDuration::EDurationType type;
        std::int32_t number;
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
        Chronos slow = fast;
        SetNow("2024-05-06 13:37:10");
        fast.CatchUp();
        while (slow.Repeats() && IsPast(slow.GetPostOffset()))
            slow.NextInstance();
        EXPECT_EQ(fast.GetPostOffset(), slow.GetPostOffset()) << c.name;
        EXPECT_EQ(fast.GetBase(), slow.GetBase()) << c.name;
        EXPECT_EQ(fast.Repeats(), slow.Repeats()) << c.name;
        EXPECT_EQ(fast.GetNumber(), slow.GetNumber()) << c.name;
    }
}

TEST_F(Duration, CatchUpStopsAtItsBudget) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetForever();
    schedule.SetWeekday(1, true); // constrained: counted one event at a time
    SetNow("2024-03-01 12:00");
    clock.SetMsPerTickRead(100); // every search reads the ticks a few times: a few events use it up
    schedule.CatchUp();
    EXPECT_GT(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
    EXPECT_TRUE(IsPast(schedule.GetPostOffset()));
    EXPECT_TRUE(schedule.Repeats());
    clock.SetMsPerTickRead(0);
    schedule.CatchUp(); // the next call goes on from there
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-03-04 09:00"));
}

TEST_F(Duration, AFailedSearchEndsTheRepetition) {
    SetNow("2024-01-08 08:00");
    Daily("2024-01-08 09:00").SetForever();
    clock.SetMsPerTickRead(DTStepper::kSearchBudgetMs);
    schedule.NextInstance();
    EXPECT_FALSE(schedule.Repeats());
    EXPECT_FALSE(schedule.GetFoundEvent());
    EXPECT_EQ(schedule.GetPostOffset(), DT("2024-01-08 09:00"));
}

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

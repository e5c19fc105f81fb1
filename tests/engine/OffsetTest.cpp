/*
 * Tests how DTOffset turns a base moment into the post-offset moment. A workday limit first moves
 * or skips events on days of the wrong kind. An offset is then added, which may count workdays or
 * non-workdays. Searches are bounded by the years 100 to 9999, by the current time for backward
 * counts, and by a budget measured on the manual clock. The table test sets up the shared calendar
 * per case and calls CalcPostOffset directly, and a day-by-day reference checks counted offsets.
 * The later tests use Chronos schedules to check merged moments, recomputation after calendar
 * changes and each schedule's registration with the calendar.
 */
#include "EngineTestSupport.h"

#include <functional>
#include <optional>

namespace {

// 2024-01-05 is a Friday.
class Offset : public EngineTest {
protected:
    // Every day of the week becomes a workday, so the only non-workdays are listed ones.
    static void AllWeekdaysWork() {
        for (int d = 0; d < 7; ++d)
            WorkdayCalendar::Instance().SetWorkWeekday(d, true);
    }
    // No day of the week is a workday, so no workday exists at all.
    static void NoWorkWeekdays() {
        for (int d = 0; d < 7; ++d)
            WorkdayCalendar::Instance().SetWorkWeekday(d, false);
    }
};

// post is the expected post-offset to the minute, or empty when only found is checked.
TEST_F(Offset, CalcPostOffsetTable) {
    struct Case {
        const char* name;
        const char* now;
        const char* base;
        Interval repeat;
        DTOffset::EWorkdayLimit limit;
        Interval offset;
        std::function<void()> calendar;
        const char* post;
        bool found;
    };
    const auto none = [] {};
    // Returns a setup that lists one non-workday; the lambda captures the date pointer by value.
    const auto holiday = [](const char* date) {
        return [=] { WorkdayCalendar::Instance().AddNonWorkday(DT(date)); };
    };
    const Interval day{Interval::Days, 1};
    const Interval noOffset{Interval::Days, 0};
    // Worked examples follow. Two workdays after Friday 2024-01-05 skip the weekend to Tuesday the
    // 9th, or to Wednesday the 10th when Monday is listed. One non-workday before Tuesday the 9th
    // is Sunday the 7th. With now at Monday 20:00, a backward count stops on the day of now at
    // 09:00, even though that is earlier than now. The limit acts before the offset: Saturday
    // moves to Monday, and one day back gives Sunday.
    const Case cases[] = {
        {"any day", "2024-01-01", "2024-01-06 09:00", day, DTOffset::AnyDay, noOffset, none,
         "2024-01-06 09:00", true},
        {"next workday from Saturday", "2024-01-01", "2024-01-06 09:00", day,
         DTOffset::OnlyWorkdaysNextWorkday, noOffset, none, "2024-01-08 09:00", true},
        {"next workday over a holiday", "2024-01-01", "2024-01-06 09:00", day,
         DTOffset::OnlyWorkdaysNextWorkday, noOffset, holiday("2024-01-08"), "2024-01-09 09:00", true},
        {"next non-workday from Monday", "2024-01-01", "2024-01-08 09:00", day,
         DTOffset::NeverWorkdaysNextNonWorkday, noOffset, none, "2024-01-13 09:00", true},
        {"next event on a workday", "2024-01-01", "2024-01-06 09:00", day, DTOffset::OnlyWorkdaysNextEvent,
         noOffset, none, "2024-01-08 09:00", true},
        {"next event on a non-workday", "2024-01-01", "2024-01-08 09:00", day,
         DTOffset::NeverWorkdaysNextEvent, noOffset, none, "2024-01-13 09:00", true},
        {"2 workdays after Friday",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 2},
         none,
         "2024-01-09 09:00",
         true},
        {"2 workdays after Friday, Monday a holiday",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 2},
         holiday("2024-01-08"),
         "2024-01-10 09:00",
         true},
        {"30 minutes before",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Minutes, -30},
         none,
         "2024-01-05 08:30",
         true},
        {"30 minutes before, across midnight",
         "2024-01-01",
         "2024-01-05 00:15",
         day,
         DTOffset::AnyDay,
         {Interval::Minutes, -30},
         none,
         "2024-01-04 23:45",
         true},
        {"2 weeks after",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Weeks, 2},
         none,
         "2024-01-19 09:00",
         true},
        {"1 non-workday before",
         "2024-01-01",
         "2024-01-09 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::NonWorkdays, -1},
         none,
         "2024-01-07 09:00",
         true},
        {"1 non-workday before stops at now",
         "2024-01-08 20:00",
         "2024-01-09 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::NonWorkdays, -1},
         none,
         "2024-01-08 09:00",
         true},
        {"10000 workdays after (no year bound)",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 10000},
         none,
         "2062-05-05 09:00",
         true},
        {"a count past the year 9999",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 2000000000},
         none,
         "",
         false},
        {"10000 workdays before stop at now",
         "2024-01-08 20:00",
         "2030-01-09 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, -10000},
         none,
         "2024-01-08 09:00",
         true},
        {"the limit then 1 day before gives a Sunday",
         "2024-01-01",
         "2024-01-06 09:00",
         day,
         DTOffset::OnlyWorkdaysNextWorkday,
         {Interval::Days, -1},
         none,
         "2024-01-07 09:00",
         true},
        {"a holiday on a Saturday changes nothing",
         "2024-01-01",
         "2024-01-05 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 1},
         holiday("2024-01-06"),
         "2024-01-08 09:00",
         true},
        {"next non-workday: a holiday two years ahead", "2024-01-01", "2024-01-08 09:00", day,
         DTOffset::NeverWorkdaysNextNonWorkday, noOffset,
         [] {
             // With every weekday worked, the only non-workday is the listed 2026-01-01, two years
             // after the base.
             AllWeekdaysWork();
             WorkdayCalendar::Instance().AddNonWorkday(DT("2026-01-01"));
         },
         "2026-01-01 09:00", true},
        // No day of the wanted kind can ever come: every mode gives up instead of looping.
        {"next workday, no work weekday", "2024-01-01", "2024-01-06 09:00", day,
         DTOffset::OnlyWorkdaysNextWorkday, noOffset, NoWorkWeekdays, "2024-01-06 09:00", false},
        {"next non-workday, every weekday works", "2024-01-01", "2024-01-08 09:00", day,
         DTOffset::NeverWorkdaysNextNonWorkday, noOffset, AllWeekdaysWork, "2024-01-08 09:00", false},
        {"workdays after, no work weekday",
         "2024-01-01",
         "2024-01-08 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, 2},
         NoWorkWeekdays,
         "",
         false},
        {"non-workdays after, every weekday works",
         "2024-01-01",
         "2024-01-08 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::NonWorkdays, 1},
         AllWeekdaysWork,
         "",
         false},
        {"weekly on Saturdays, only workdays",
         "2024-01-01",
         "2024-01-06 09:00",
         {Interval::Weeks, 1},
         DTOffset::OnlyWorkdaysNextEvent,
         noOffset,
         none,
         "",
         false},
        // Only years 100 to 9999 can be written to a file: a moment beyond has no event.
        {"next workday past the last representable day", "2024-01-01", "9999-12-31 09:00", day,
         DTOffset::OnlyWorkdaysNextWorkday, noOffset, holiday("9999-12-31"), "9999-12-31 09:00", false},
        {"2 hours after the last representable evening",
         "2024-01-01",
         "9999-12-31 23:00",
         day,
         DTOffset::AnyDay,
         {Interval::Hours, 2},
         none,
         "9999-12-31 23:00",
         false},
        {"1 day before the first representable day",
         "0100-01-01",
         "0100-01-01 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Days, -1},
         none,
         "0100-01-01 09:00",
         false},
        // Where only listed days are of the wanted kind, walks go from one listed day to the next.
        {"next non-workday: a holiday in the year 9999", "2024-01-01", "2024-01-08 09:00", day,
         DTOffset::NeverWorkdaysNextNonWorkday, noOffset,
         [] {
             // The one listed day is almost eight thousand years after the base, and the search
             // still reaches it.
             AllWeekdaysWork();
             WorkdayCalendar::Instance().AddNonWorkday(DT("9999-12-30"));
         },
         "9999-12-30 09:00", true},
        {"2 non-workdays after, every weekday works, holidays far apart",
         "2024-01-01",
         "2024-01-08 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::NonWorkdays, 2},
         [] {
             // Counting two non-workdays takes the second listed day, 9000-01-01, at the base's
             // 09:00; 2500-06-01 is the first.
             AllWeekdaysWork();
             WorkdayCalendar::Instance().AddNonWorkday(DT("2500-06-01"));
             WorkdayCalendar::Instance().AddNonWorkday(DT("9000-01-01"));
         },
         "9000-01-01 09:00",
         true},
        {"workdays before from the year 9999, no work weekday: at now",
         "2024-01-08 20:00",
         "9999-01-09 09:00",
         day,
         DTOffset::AnyDay,
         {Interval::Workdays, -2000000},
         NoWorkWeekdays,
         "2024-01-08 09:00",
         true},
        {"the next event on a workday, no work weekday: at once", "2024-01-01", "2024-01-06 09:00", day,
         DTOffset::OnlyWorkdaysNextEvent, noOffset, NoWorkWeekdays, "2024-01-06 09:00", false},
    };
    // Resetting before each setup keeps one case's listed days and weekdays out of the next.
    for (const Case& c : cases) {
        WorkdayCalendar::Instance().ResetToDefault();
        c.calendar();
        SetNow(c.now);
        DTOffset s;
        s.SetBase(DT(c.base));
        s.SetRepeat(c.repeat);
        s.SetWorkdayLimit(c.limit);
        s.SetOffset(c.offset);
        s.CalcPostOffset();
        EXPECT_EQ(s.GetFoundEvent(), c.found) << c.name;
        // Compares the first 16 characters of the ISO text, which is the date and time to the
        // minute.
        if (*c.post) {
            EXPECT_EQ(s.GetPostOffset().ToIsoString().substr(0, 16), c.post) << c.name;
        }
    }
}

TEST_F(Offset, CountedOffsetsMatchADayByDayCount) {
    // The count as written out, one day at a time.
    // The count as written out, one day at a time; nothing when it does not
    // end within a thousand days (no day of the kind comes any more).
    const auto reference = [](COleDateTime p, int m, bool workdays,
                              const COleDateTime& now) -> std::optional<COleDateTime> {
        const auto& calendar = WorkdayCalendar::Instance();
        // i counts the days of the wanted kind and days counts all days stepped; the sign of m
        // sets the direction.
        for (int i = 0, days = 0; i < (m < 0 ? -m : m); ++days) {
            if (days > 1000) return std::nullopt;
            p += COleDateTimeSpan(m < 0 ? -1 : 1, 0, 0, 0);
            // A backward count never passes the day of now. With now at 2024-01-10 12:00, reaching
            // 2024-01-10 09:00 ends the walk because that moment is not after now.
            if (m < 0 && !(p > now)) break;
            if (calendar.IsWorkday(p) == workdays) ++i;
        }
        return p;
    };
    SetNow("2024-01-10 12:00");
    auto& calendar = WorkdayCalendar::Instance();
    // Variants: the default calendar; with holidays; with Saturdays worked; every
    // weekday worked (only holidays are non-workdays); no work weekday at all.
    for (int variant = 0; variant < 5; ++variant) {
        calendar.ResetToDefault();
        if (variant >= 1)
            for (const char* d : {"2024-02-19", "2024-03-06", "2024-03-29", "2024-04-01", "2024-04-06",
                                  "2024-04-17", "2024-05-20"})
                calendar.AddNonWorkday(DT(d));
        if (variant == 2) calendar.SetWorkWeekday(6, true);
        if (variant == 3) AllWeekdaysWork();
        if (variant == 4) NoWorkWeekdays();
        for (const bool workdays : {true, false}) {
            // Bases a week from a listed day, and between them.
            for (const char* base : {"2024-03-27 09:00", "2024-04-10 09:00", "2024-04-24 09:00"}) {
                // m runs from -90 to 85 in steps of 7, passing -6 and 1, so short and long counts
                // are tried in both directions.
                for (int m = -90; m <= 90; m += 7) {
                    DTOffset s;
                    s.SetBase(DT(base));
                    s.SetOffset({workdays ? Interval::Workdays : Interval::NonWorkdays, m});
                    s.CalcPostOffset();
                    const auto expected = reference(DT(base), m, workdays, DT("2024-01-10 12:00"));
                    EXPECT_EQ(s.GetFoundEvent(), expected.has_value())
                        << "variant " << variant << (workdays ? " workdays " : " non-workdays ") << m
                        << " from " << base;
                    // When the search fails, the post-offset is expected to stay at the base.
                    EXPECT_EQ(s.GetPostOffset(), expected.value_or(DT(base)))
                        << "variant " << variant << (workdays ? " workdays " : " non-workdays ") << m
                        << " from " << base;
                }
            }
        }
    }
}

// From Saturday 09:00 the two weekend days cost one search each. The event lands at Monday 00:00,
// the first minute of a workday, and the skip mode moves the base there as well.
TEST_F(Offset, SkipModesPassTheRestOfADayOfTheWrongKind) {
    // Every minute, only on workdays: from Saturday morning the search passes
    // the weekend at one search a day, well within a budget that a tick read
    // per search would use up after a thousand.
    clock.SetMsPerTickRead(1);
    DTOffset s;
    s.SetRepeat({Interval::Minutes, 1});
    s.SetBase(DT("2024-01-06 09:00"));
    s.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextEvent);
    s.CalcPostOffset();
    EXPECT_TRUE(s.GetFoundEvent());
    EXPECT_EQ(s.GetPostOffset(), DT("2024-01-08 00:00"));
    EXPECT_EQ(s.GetBase(), DT("2024-01-08 00:00"));
}

TEST_F(Offset, AFailedSearchLeavesTheEventAtTheBase) {
    // As reading the schedule back from a file computes it: no offset on a failed search.
    DTOffset s;
    s.SetBase(DT("2024-01-06 09:00"));
    // Weekly from a Saturday always lands on a Saturday, so no event on a workday can be found.
    s.SetRepeat({Interval::Weeks, 1});
    s.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextEvent);
    s.SetOffset({Interval::Hours, 1});
    s.CalcPostOffset();
    EXPECT_FALSE(s.GetFoundEvent());
    EXPECT_EQ(s.GetPostOffset(), s.GetBase());
}

// A schedule already marked as not found keeps its post-offset at the base; neither the limit nor
// the 3-hour offset is applied.
TEST_F(Offset, AFailedScheduleKeepsItsBase) {
    DTOffset s;
    s.SetBase(DT("2024-01-06 09:00"));
    s.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    s.SetOffset({Interval::Hours, 3});
    s.SetFoundEvent(false);
    s.CalcPostOffset();
    EXPECT_EQ(s.GetPostOffset(), DT("2024-01-06 09:00"));
}

// Both a move mode and a skip mode leave an invalid base invalid rather than producing a date.
TEST_F(Offset, AnInvalidBaseIsLeftAsItIs) {
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    for (const auto limit : {DTOffset::OnlyWorkdaysNextWorkday, DTOffset::NeverWorkdaysNextEvent}) {
        DTOffset s;
        s.SetBase(invalid);
        s.SetWorkdayLimit(limit);
        s.SetOffset({Interval::Workdays, 3});
        s.CalcPostOffset();
        EXPECT_EQ(s.GetPostOffset().GetStatus(), COleDateTime::invalid);
    }
}

TEST_F(Offset, LimitBudgetStopsBeforeTheOffset) {
    // At 400 ms a read, the budget is used up after the skip from Saturday the 6th reaches
    // Saturday the 13th, which is still not a workday.
    clock.SetMsPerTickRead(400);
    DTOffset s;
    s.SetBase(DT("2024-01-06 09:00"));
    s.SetRepeat({Interval::Weeks, 1});
    s.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextEvent);
    s.SetOffset({Interval::Hours, 1});
    s.CalcPostOffset();
    EXPECT_FALSE(s.GetFoundEvent());
    EXPECT_EQ(s.GetPostOffset(), DT("2024-01-13 09:00")); // one search ran; no offset applied
}

// The events of Saturday, Sunday and Monday all move to Monday 09:00 and appear once, followed by
// Tuesday and Wednesday.
TEST_F(Offset, BaseEventsMappedToOneMomentAreMerged) {
    SetNow("2024-01-01");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-01-05 09:00"));
    c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    c.SetForever();
    c.EndChange();
    EXPECT_EQ(Upcoming(c, 4), (std::vector<std::string>{"2024-01-05 09:00", "2024-01-08 09:00",
                                                        "2024-01-09 09:00", "2024-01-10 09:00"}));
}

TEST_F(Offset, TenMinuteStepsOverAWeekendListEachMomentOnce) {
    // With a floating-point day number, Sunday 23:50 moved to Monday came out a
    // hair later than Saturday 23:50 moved there, and Monday 23:50 was listed three times.
    SetNow("2024-01-05 19:00");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-01-05 20:00"));
    c.SetRepeat({Interval::Minutes, 10});
    c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    c.SetForever();
    c.EndChange();
    // Index 23 is Friday's last step, 20:00 plus 23 times 10 minutes. The 288 weekend steps merge
    // into Monday's own steps, so Monday runs from index 24 at 00:00 to index 167 at 23:50, 144
    // steps.
    const auto events = Upcoming(c, 200);
    ASSERT_EQ(events.size(), 200u);
    // ISO text sorts in time order, so strictly increasing text means each moment appears once.
    for (std::size_t i = 1; i < events.size(); ++i)
        ASSERT_LT(events[i - 1], events[i]) << "at " << i;
    EXPECT_EQ(events[23], "2024-01-05 23:50");
    EXPECT_EQ(events[24], "2024-01-08 00:00");
    EXPECT_EQ(events[167], "2024-01-08 23:50");
    EXPECT_EQ(events[168], "2024-01-09 00:00");
}

// 100000 workdays is close to four centuries. Every base counted back that far stops on the day of
// now, so no later event lies within the bounds.
TEST_F(Offset, ALaterMomentIsSoughtWithinBounds) {
    // Every event is pulled back to today by the count, so no later moment comes for centuries.
    SetNow("2024-05-06 12:00");
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2024-05-07 09:00"));
    c.SetOffset({Interval::Workdays, -100000});
    c.SetForever();
    c.EndChange();
    EXPECT_FALSE(c.GetFoundEvent());
    EXPECT_EQ(c.GetPostOffset(), DT("2024-05-07 09:00")); // a failed search leaves the event at the base
    c.NextInstance();
    EXPECT_FALSE(c.Repeats());
}

TEST_F(Offset, BasesCountedBackToNowArePassedAtOnce) {
    // Hourly, 1000 workdays before: every base for almost four years gives an
    // event at the current time or before it. From an event at the current
    // time the next later one is on the first base whose count ends later,
    // found well within a search budget that a tick read per base would use up.
    SetNow("2024-05-06 12:00"); // a Monday
    Chronos c;
    c.SetBase(DT("2024-05-07 12:00"));
    c.SetRepeat({Interval::Hours, 1});
    c.SetOffset({Interval::Workdays, -1000});
    c.SetForever();
    c.CalcPostOffset();
    ASSERT_EQ(c.GetPostOffset(), DT("2024-05-06 12:00"));
    clock.SetMsPerTickRead(1);
    c.NextInstance();
    EXPECT_TRUE(c.GetFoundEvent());
    EXPECT_EQ(c.GetBase(), DT("2028-03-04 13:00")); // a Saturday: Friday is the first workday back
    EXPECT_EQ(c.GetPostOffset(), DT("2024-05-06 13:00"));
}

// These schedules are built without BeginChange, and only RecalcAll recomputes them here.
TEST_F(Offset, CalendarChangesRecomputeEveryLiveSchedule) {
    SetNow("2024-01-01");
    auto& calendar = WorkdayCalendar::Instance();
    Chronos nextWorkday;
    nextWorkday.SetBase(DT("2024-01-10 09:00"));
    nextWorkday.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    Chronos nextEvent;
    nextEvent.SetBase(DT("2024-01-10 09:00"));
    nextEvent.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextEvent);
    Chronos anyDayWorkdayOffset;
    anyDayWorkdayOffset.SetBase(DT("2024-01-09 09:00"));
    anyDayWorkdayOffset.SetOffset({Interval::Workdays, 1});
    Chronos anyDay;
    anyDay.SetBase(DT("2024-01-10 09:00"));
    calendar.RecalcAll();
    EXPECT_EQ(nextWorkday.GetPostOffset(), DT("2024-01-10 09:00"));
    EXPECT_EQ(anyDayWorkdayOffset.GetPostOffset(), DT("2024-01-10 09:00"));

    // Listed with a time of day, 2024-01-10 is still off for the whole day. The move mode shifts
    // only the post-offset, while the workday offset now lands on Thursday. The any-day schedule
    // keeps its moment but reports that it is not a workday.
    calendar.AddNonWorkday(DT("2024-01-10 15:00"));
    calendar.RecalcAll();
    EXPECT_EQ(nextWorkday.GetPostOffset(), DT("2024-01-11 09:00"));
    EXPECT_EQ(nextWorkday.GetBase(), DT("2024-01-10 09:00"));
    EXPECT_EQ(nextEvent.GetBase(), DT("2024-01-11 09:00")); // the skip mode moves the base itself
    EXPECT_EQ(anyDayWorkdayOffset.GetPostOffset(), DT("2024-01-11 09:00"));
    EXPECT_EQ(anyDay.GetPostOffset(), DT("2024-01-10 09:00"));
    EXPECT_FALSE(anyDay.IsWorkday());
}

// Each construction, copy included, registers one schedule, and each destruction removes it;
// assignment leaves the count unchanged.
TEST_F(Offset, SchedulesRegisterForTheirLifetime) {
    auto& calendar = WorkdayCalendar::Instance();
    const std::size_t before = calendar.GetLiveOffsetCount();
    {
        Chronos a;
        Chronos b = a;
        auto c = std::make_unique<Chronos>(b);
        EXPECT_EQ(calendar.GetLiveOffsetCount(), before + 3);
        a = *c; // assignment keeps each object's own registration
        EXPECT_EQ(calendar.GetLiveOffsetCount(), before + 3);
        c.reset();
        EXPECT_EQ(calendar.GetLiveOffsetCount(), before + 2);
        // Recalculation runs while two registered schedules still exist and one has already been
        // destroyed.
        calendar.RecalcAll();
    }
    EXPECT_EQ(calendar.GetLiveOffsetCount(), before);
}

// By default Saturday and Sunday are off. A listed day is off all day and is stored at midnight.
// ResetToDefault clears the listed days and restores the work weekdays.
TEST_F(Offset, CalendarDefaultsAndReset) {
    auto& calendar = WorkdayCalendar::Instance();
    EXPECT_FALSE(calendar.IsWorkday(DT("2024-01-06")));
    EXPECT_FALSE(calendar.IsWorkday(DT("2024-01-07")));
    EXPECT_TRUE(calendar.IsWorkday(DT("2024-01-08 23:59")));
    calendar.AddNonWorkday(DT("2024-01-01 10:00"));
    calendar.AddNonWorkday(DT("2024-12-25"));
    EXPECT_FALSE(calendar.IsWorkday(DT("2024-01-01 18:00")));
    EXPECT_TRUE(calendar.IsWorkday(DT("2024-01-02")));
    EXPECT_EQ(calendar.GetNonWorkday(0), DT("2024-01-01"));
    calendar.SetWorkWeekday(6, true);
    calendar.ResetToDefault();
    EXPECT_EQ(calendar.GetNonWorkdayCount(), 0u);
    EXPECT_FALSE(calendar.IsWorkWeekday(6));
    EXPECT_TRUE(calendar.IsWorkWeekday(1));
}

} // namespace

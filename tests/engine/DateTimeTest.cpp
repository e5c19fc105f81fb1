/*
 * Checks COleDateTime and COleDateTimeSpan: field validation, day numbers, the allowed year range,
 * comparisons with null and invalid values, whole-second spans and ISO text. It also checks the
 * DateOps helpers for rounding, month ends, week of month, and IsPast against the fake clock.
 */
#include "DateOps.h"
#include "EngineTestSupport.h"

namespace {

// A refused date reads back year and weekday as -1 and compares neither less nor greater than a
// valid date; years below 100 are refused.
TEST(DateTime, SetDateTimeChecksEveryField) {
    struct Case {
        const char* name;
        int y, mo, d, h, mi, s;
        bool valid;
    } cases[] = {
        {"plain", 2024, 3, 5, 14, 30, 0, true},
        {"leap day of a leap year", 2024, 2, 29, 0, 0, 0, true},
        {"leap day of a common year", 2023, 2, 29, 0, 0, 0, false},
        {"30 February", 2024, 2, 30, 0, 0, 0, false},
        {"1900 is no leap year", 1900, 2, 29, 0, 0, 0, false},
        {"2000 is a leap year", 2000, 2, 29, 0, 0, 0, true},
        {"month 13", 2024, 13, 1, 0, 0, 0, false},
        {"hour 24", 2024, 1, 1, 24, 0, 0, false},
        {"second 60", 2024, 1, 1, 0, 0, 60, false},
        {"year 99", 99, 1, 1, 0, 0, 0, false},
        {"year 9999", 9999, 12, 31, 23, 59, 59, true},
    };
    for (const Case& c : cases) {
        COleDateTime t;
        t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.IsValid(), c.valid) << c.name;
        if (!c.valid) {
            EXPECT_EQ(t.GetYear(), -1) << c.name;
            EXPECT_EQ(t.GetDayOfWeek(), -1) << c.name;
            EXPECT_FALSE(t < COleDateTime(2030, 1, 1, 0, 0, 0)) << c.name;
            EXPECT_FALSE(t > COleDateTime(1930, 1, 1, 0, 0, 0)) << c.name;
        }
    }
}

TEST(DateTime, DayNumberAndComponents) {
    struct Case {
        double day;
        const char* iso;
        int dayOfWeek;
    } cases[] = {
        {0.0, "1899-12-30 00:00:00", 7},
        {1.0, "1899-12-31 00:00:00", 1},
        {45000.5, "2023-03-15 12:00:00", 4},
        {45351.0, "2024-02-29 00:00:00", 5},
        {-1.25, "1899-12-29 06:00:00", 6}, // before the epoch the fraction still counts forwards
        {2958465.0 + 86399.0 / 86400, "9999-12-31 23:59:59", 6},
    };
    for (const auto& c : cases) {
        const COleDateTime t = COleDateTime::FromOleDate(c.day);
        EXPECT_EQ(t.ToIsoString(), c.iso) << c.day;
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek) << c.iso;
        EXPECT_NEAR(t.GetOleDate(), c.day, 1e-9) << c.iso;
        EXPECT_EQ(DT(c.iso), t) << c.iso;
    }
}

TEST(DateTime, OnlyYears100To9999AreInRange) {
    // The classic day numbers of 100-01-01 and of 9999-12-31 23:59:59.
    const double first = -657434.0, last = 2958465.0 + 86399.0 / 86400;
    EXPECT_TRUE(COleDateTime::FromOleDate(first).IsInRange());
    EXPECT_TRUE(COleDateTime::FromOleDate(last).IsInRange());
    // Beyond them a value has no text form, so an older file's value there is not valid.
    for (const double day : {first - 1.0, last + 1.0 / 86400, -2900000.0, 2958466.5}) {
        EXPECT_EQ(COleDateTime::FromOleDate(day).GetStatus(), COleDateTime::invalid) << day;
    }
    // Arithmetic may leave the range; the value stays valid but is not in range.
    const COleDateTime beyond = DT("9999-12-31 23:00") + COleDateTimeSpan(0, 2, 0, 0);
    EXPECT_TRUE(beyond.IsValid());
    EXPECT_FALSE(beyond.IsInRange());
    // A null value is not in range either.
    EXPECT_FALSE(COleDateTime::Null().IsInRange());
}

// Values less than half a second apart are equal; at 0.6 s they differ and order by time.
TEST(DateTime, EqualityWithinHalfASecond) {
    const double base = COleDateTime(2024, 5, 1, 10, 0, 0).GetOleDate();
    const COleDateTime t = COleDateTime::FromOleDate(base);
    EXPECT_EQ(COleDateTime::FromOleDate(base + 0.4 / 86400), t);
    EXPECT_NE(COleDateTime::FromOleDate(base + 0.6 / 86400), t);
    EXPECT_TRUE(COleDateTime::FromOleDate(base + 0.6 / 86400) > t);
}

// Null equals only null, every ordering against a valid value is false, and adding a span keeps it
// null; a default-constructed value is day 0, not null.
TEST(DateTime, NullAndInvalidCompare) {
    const COleDateTime null = COleDateTime::Null();
    const COleDateTime t(2024, 1, 1, 0, 0, 0);
    COleDateTime invalid;
    invalid.SetDate(2024, 2, 30);
    EXPECT_EQ(null, COleDateTime::Null());
    EXPECT_NE(null, t);
    EXPECT_FALSE(null < t);
    EXPECT_FALSE(null > t);
    EXPECT_FALSE(null <= t);
    EXPECT_FALSE(t >= null);
    EXPECT_NE(invalid, invalid); // only valid and null values are ever equal
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ((null + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(), COleDateTime::null);
    EXPECT_EQ(COleDateTime().ToIsoString(), "1899-12-30 00:00:00");
}

TEST(DateTime, SpansAreExactSeconds) {
    EXPECT_EQ(COleDateTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 86400 + 7200 + 180 + 4);
    EXPECT_EQ((-COleDateTimeSpan(0, 0, 1, 30)).GetTotalSeconds(), -90);
    // Spans hold whole seconds, so about 0.51 s rounds to 1.
    EXPECT_EQ(COleDateTimeSpan::FromDays(0.5 / 86400 + 1.0 / 86400 * 0.0999).GetTotalSeconds(), 1);
    // kMaxDays is the largest day count a span accepts; one more is invalid.
    EXPECT_EQ(COleDateTimeSpan(COleDateTimeSpan::kMaxDays, 0, 0, 0).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(COleDateTimeSpan(COleDateTimeSpan::kMaxDays + 1, 0, 0, 0).GetStatus(),
              COleDateTimeSpan::invalid);
    EXPECT_EQ((DT("2024-03-01") - DT("2024-02-28")).GetTotalSeconds(), 2 * 86400);

    // A minute added 100,000 times lands exactly where one long span does.
    COleDateTime walked = DT("2024-01-01 00:00");
    for (int i = 0; i < 100000; ++i)
        walked += COleDateTimeSpan(0, 0, 1, 0);
    // Spans are whole seconds, so repeated adding gathers no drift, and the results match second
    // for second.
    EXPECT_EQ(walked.GetSerialSeconds(),
              (DT("2024-01-01 00:00") + COleDateTimeSpan(0, 0, 100000, 0)).GetSerialSeconds());
}

// A missing time reads as midnight; an impossible date, a word or trailing characters give an
// invalid value.
TEST(DateTime, IsoTextRoundTrip) {
    EXPECT_EQ(DT("2024-03-05 14:30").ToIsoString(), "2024-03-05 14:30:00");
    EXPECT_EQ(DT("2024-03-05").ToIsoString(), "2024-03-05 00:00:00");
    EXPECT_FALSE(COleDateTime::ParseIso("2024-02-30").IsValid());
    EXPECT_FALSE(COleDateTime::ParseIso("tomorrow").IsValid());
    EXPECT_FALSE(COleDateTime::ParseIso("2024-03-05 14:30:00x").IsValid());
}

TEST(DateOps, RoundingAndTruncation) {
    struct Case {
        const char* in;
        const char* rounded;
    } cases[] = {
        {"2024-01-01 12:00:29", "2024-01-01 12:00:00"},
        {"2024-01-01 12:00:30", "2024-01-01 12:01:00"},
        {"2024-01-01 10:59:30", "2024-01-01 11:00:00"},
        {"2023-12-31 23:59:45", "2024-01-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToMinute(DT(c.in)).ToIsoString(), c.rounded) << c.in;
    EXPECT_EQ(ZeroSeconds(DT("2024-01-01 10:26:40")).ToIsoString(), "2024-01-01 10:26:00");
    EXPECT_EQ(DateOf(DT("2024-01-01 10:26:40")).ToIsoString(), "2024-01-01 00:00:00");
    // TimeOf puts the minute-truncated time on the zero date; DateOf of day -1.25 still gives 29
    // December, not the 30th.
    EXPECT_EQ(TimeOf(DT("2024-01-01 10:26:40")).ToIsoString(), "1899-12-30 10:26:00");
    EXPECT_EQ(DateOf(COleDateTime::FromOleDate(-1.25)).ToIsoString(), "1899-12-29 00:00:00");
}

TEST(DateOps, MonthsAndWeeks) {
    EXPECT_EQ(LastDayOfMonth(2024, 2).ToIsoString(), "2024-02-29 00:00:00");
    EXPECT_EQ(LastDayOfMonth(2023, 2).ToIsoString(), "2023-02-28 00:00:00");
    EXPECT_EQ(LastDayOfMonth(2023, 12).ToIsoString(), "2023-12-31 00:00:00");
    EXPECT_EQ(LastDayOfMonth(2023, 4).ToIsoString(), "2023-04-30 00:00:00");

    // Weeks count seven-day blocks from the 1st, so the 8th starts week 2 and the 29th is week 5.
    // The last week is the final seven days, so in February 2024, with 29 days, it begins on the
    // 23rd.
    struct Case {
        const char* date;
        int week;
        bool last;
    } cases[] = {
        {"2023-03-01", 1, false}, {"2023-03-07", 1, false}, {"2023-03-08", 2, false},
        {"2023-03-21", 3, false}, {"2023-03-22", 4, false}, {"2023-03-25", 4, true},
        {"2023-03-29", 5, true},  {"2023-02-25", 4, true},  {"2023-02-21", 3, false},
        {"2024-02-22", 4, false}, {"2024-02-23", 4, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekOfMonth(DT(c.date)), c.week) << c.date;
        EXPECT_EQ(IsLastWeekOfMonth(DT(c.date)), c.last) << c.date;
    }
}

class IsPastTest : public EngineTest {};

// A time equal to now counts as past, a null value never does, and GetCurrentTime returns the fake
// clock.
TEST_F(IsPastTest, ComparesWithTheClockToTheSecond) {
    SetNow("2024-06-01 12:00:00");
    EXPECT_TRUE(IsPast(DT("2024-06-01 12:00:00")));
    EXPECT_TRUE(IsPast(DT("2024-06-01 11:59:59")));
    EXPECT_FALSE(IsPast(DT("2024-06-01 12:00:01")));
    EXPECT_FALSE(IsPast(COleDateTime::Null()));
    EXPECT_EQ(COleDateTime::GetCurrentTime(), DT("2024-06-01 12:00:00"));
}

} // namespace

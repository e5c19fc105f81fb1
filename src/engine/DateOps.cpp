/*
 * Each helper rebuilds its result from a count of serial seconds through WithSeconds, which copies
 * the input's status onto the new value so that a null or invalid input stays null or invalid.
 */
#include "DateOps.h"

namespace {
COleDateTime WithSeconds(const COleDateTime& t, std::int64_t seconds) {
    COleDateTime r = COleDateTime::FromSerialSeconds(seconds);
    r.SetStatus(t.GetStatus());
    return r;
}
} // namespace

COleDateTime DateOf(const COleDateTime& t) {
    return WithSeconds(t, t.GetSerialDay() * COleDateTime::kSecondsPerDay);
}

COleDateTime TimeOf(const COleDateTime& t) {
    const int sod = t.GetSecondOfDay();
    return WithSeconds(t, sod - sod % 60);
}

COleDateTime ZeroSeconds(const COleDateTime& t) {
    const std::int64_t s = t.GetSerialSeconds();
    // Subtracts the seconds past the minute from the serial seconds, so 10:15:42 loses 42 seconds
    // and becomes 10:15:00.
    return WithSeconds(t, s - t.GetSecondOfDay() % 60);
}

COleDateTime RoundToMinute(const COleDateTime& t) {
    COleDateTime r = t;
    // A minute is added before truncating: 10:59:30 becomes 11:00:30, then 11:00:00.
    if (t.GetSecondOfDay() % 60 >= 30) r += COleDateTimeSpan(0, 0, 1, 0);
    return ZeroSeconds(r);
}

COleDateTime LastDayOfMonth(int year, int month) {
    COleDateTime r;
    r.SetDate(year, month, DaysInMonth(year, month));
    return r;
}

int WeekOfMonth(const COleDateTime& t) {
    return (t.GetDay() - 1) / 7 + 1;
}

bool IsLastWeekOfMonth(const COleDateTime& t) {
    const CivilTime c = t.GetCivil();
    // In a 28-day February, day 22 is last week because 28 - 22 = 6.
    if ((c.day - 1) / 7 + 1 <= 3) return false;
    return DaysInMonth(c.year, c.month) - c.day < 7;
}

bool IsPast(const COleDateTime& t) {
    if (!t.IsValid()) return false;
    return (COleDateTime::GetCurrentTime() - t).GetTotalSeconds() >= 0;
}

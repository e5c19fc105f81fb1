// Repetition search.
//
// NextEvent steps the base by the repetition interval until the constraints
// allow it, bounded by the calendar (2 years ahead for minute and hour
// repetitions, 10 otherwise, and never past 9999-12-31, the last day a file
// can hold) and by a 3000 ms budget of wall time. For minute and hour
// repetitions a step that lands on a day the date constraints forbid jumps to
// that day's last step, and one that lands outside the time window jumps to
// the last step before the window opens (or to the day's last step once it
// has closed), so that a day costs a few steps instead of up to 1440. Month
// steps never clamp: a month that lacks the base's day is skipped.

#include "DTStepper.h"

#include "Clock.h"
#include "DateOps.h"
#include "WaitCursor.h"

DTStepper::DTStepper() {
    SetDefaultBase();
}

void DTStepper::SetDefaultBase() {
    COleDateTime base = ZeroSeconds(COleDateTime::GetCurrentTime()) + COleDateTimeSpan(0, 0, 5, 0);
    base += COleDateTimeSpan(0, 0, (60 - base.GetMinute()) % 30, 0);
    event_datetime_base = base;
}

void DTStepper::SetTimeOfDay(int hour, int minute) {
    const CivilTime c = event_datetime_base.GetCivil();
    event_datetime_base.SetDateTime(static_cast<int>(c.year), c.month, c.day, hour, minute, 0);
}

// Bounds are kept as times of day on the zero date, as candidates are compared.
void DTStepper::SetBegin(const COleDateTime& t) {
    begin = TimeOf(t);
}
void DTStepper::SetEnd(const COleDateTime& t) {
    end = TimeOf(t);
}

void DTStepper::Step() {
    const std::int32_t n = StepMagnitude();
    switch (repeat.type) {
    case Interval::Minutes:
    case Interval::Hours:
    case Interval::Days:
        event_datetime_base += Interval(repeat.type, n).GetSpan();
        break;
    case Interval::Weeks:
        if (!WeekdaysActive())
            event_datetime_base += COleDateTimeSpan(7LL * n, 0, 0, 0);
        else if (event_datetime_base.GetDayOfWeek() < 7)
            event_datetime_base += COleDateTimeSpan(1, 0, 0, 0);
        else // Saturday: on to the Sunday n weeks after this week's
            event_datetime_base += COleDateTimeSpan((n - 1) * 7LL + 1, 0, 0, 0);
        break;
    case Interval::Months:
        StepMonths(n);
        break;
    case Interval::Years:
        StepMonths(12LL * n);
        break;
    default: // workdays and non-workdays are never offered for repetition
        event_datetime_base = COleDateTime::GetCurrentTime();
        break;
    }
}

std::int64_t DTStepper::PeriodSeconds() const {
    switch (repeat.type) {
    case Interval::Minutes:
    case Interval::Hours:
    case Interval::Days:
        return Interval(repeat.type, StepMagnitude()).GetSpan().GetTotalSeconds();
    case Interval::Weeks:
        return 7 * StepMagnitude() * COleDateTime::kSecondsPerDay;
    default:
        return 0;
    }
}

void DTStepper::StepMonths(std::int64_t k) {
    if (WeeksOfMonthActive()) {
        const CivilTime c = event_datetime_base.GetCivil();
        if (c.day < DaysInMonth(c.year, c.month)) {
            event_datetime_base += COleDateTimeSpan(1, 0, 0, 0);
            return;
        }
        event_datetime_base = COleDateTime::FromSerialSeconds(SerialDayFromCivil(c.year, c.month, 1) * 86400 +
                                                              event_datetime_base.GetSecondOfDay());
    }
    AddMonths(k);
}

void DTStepper::AddMonths(std::int64_t k) {
    const CivilTime c = event_datetime_base.GetCivil();
    std::int64_t y = c.year;
    std::int64_t m = c.month;
    const auto advance = [&] {
        m = m + k - 1;
        y = y + m / 12;
        m = m % 12 + 1;
    };
    advance();
    // Ends: the base's day exists in its own month, which the walk returns to
    // within at most 12 steps, or for 29 February within 400 years of steps.
    while (DaysInMonth(y, static_cast<int>(m)) < c.day)
        advance();
    // Built without the 100-9999 check so that a step past year 9999 stays a
    // valid value and simply ends the search at its year limit.
    event_datetime_base = COleDateTime::FromSerialSeconds(
        SerialDayFromCivil(y, static_cast<int>(m), c.day) * 86400 + event_datetime_base.GetSecondOfDay());
}

void DTStepper::SkipRestOfDay() {
    const std::int64_t n = StepMagnitude();
    const std::int64_t m = event_datetime_base.GetHour() * 60 + event_datetime_base.GetMinute();
    if (repeat.type == Interval::Hours) {
        const std::int64_t h = (1470 - m) / 60;
        if (h > 0) {
            const std::int64_t j = h / n - (h % n == 0 ? 1 : 0);
            event_datetime_base += COleDateTimeSpan(0, n * j, 0, 0);
        }
    } else {
        const std::int64_t r = 1440 - m;
        if (r > 0) {
            const std::int64_t j = r / n - (r % n == 0 ? 1 : 0);
            event_datetime_base += COleDateTimeSpan(0, 0, n * j, 0);
        }
    }
}

void DTStepper::SkipToTimeWindow() {
    if (!begin.IsValid() || !end.IsValid()) return;
    // Times compare by the minute, so a step is inside the window from the
    // second its begin minute starts.
    const std::int64_t step = PeriodSeconds();
    const std::int64_t now = event_datetime_base.GetSecondOfDay();
    const std::int64_t from = begin.GetSecondOfDay();
    if (now < from) {
        // To the last step before the window opens today.
        const std::int64_t k = (from - now - 1) / step;
        if (k > 0) event_datetime_base += COleDateTimeSpan::FromSeconds(k * step);
    } else {
        SkipRestOfDay(); // the window has closed for today
    }
}

void DTStepper::NextEvent() {
    WaitCursorScope waitCursor;
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    const COleDateTime saved = event_datetime_base;
    const bool subDaily = repeat.type == Interval::Minutes || repeat.type == Interval::Hours;
    const std::int64_t yearLimit = saved.GetCivil().year + (subDaily ? 2 : 10);

    while (event_datetime_base.IsInRange() && event_datetime_base.GetCivil().year <= yearLimit) {
        const COleDateTime before = event_datetime_base;
        Step();
        // Only workday units (never offered for repetition, but possible in a
        // hand-edited file) can fail to move on; such a search would never end.
        if (!(event_datetime_base > before)) break;
        if (!event_datetime_base.IsInRange()) break;
        if (clock.TickMs() - start >= kSearchBudgetMs) break;
        if (subDaily && !IsDateAllowed(event_datetime_base))
            SkipRestOfDay();
        else if (subDaily && !IsAllowed())
            SkipToTimeWindow();
        if (IsAllowed()) return;
    }
    event_datetime_base = saved;
    found_event = false;
}

void DTStepper::EnsureAllowed() {
    if (found_event && !IsAllowed()) NextEvent();
}

bool DTStepper::IsAllowed(const COleDateTime& t) const {
    if (time_restriction) {
        const COleDateTime c = TimeOf(t);
        if (begin < end) {
            if (c < begin || c > end) return false;
        } else if (!(c >= begin || c <= end)) {
            // A window past midnight: begin to 23:59, then 00:00 to end.
            return false;
        }
    }
    return IsDateAllowed(t);
}

bool DTStepper::IsDateAllowed(const COleDateTime& t) const {
    const bool weekdaysActive = WeekdaysActive();
    const bool weeksActive = WeeksOfMonthActive();
    const bool monthsActive = MonthsActive();
    if (!weekdaysActive && !weeksActive && !monthsActive) return true;

    const CivilTime civil = t.GetCivil();
    if (weekdaysActive && !weekdays.test(Index(civil.dayOfWeek - 1))) return false;
    if (weeksActive) {
        const int w = (civil.day - 1) / 7 + 1;
        const bool numbered = w <= 4 && weeks_of_month.test(Index(w - 1));
        const bool last = weeks_of_month.test(4) && IsLastWeekOfMonth(t);
        if (!numbered && !last) return false;
    }
    if (monthsActive && !months.test(Index(civil.month - 1))) return false;
    return true;
}

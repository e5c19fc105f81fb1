#include "DTDuration.h"

#include "Clock.h"
#include "DateOps.h"

#include <algorithm>

DTDuration::DTDuration() : until(DateOf(COleDateTime::GetCurrentTime())) {}

void DTDuration::SetNone() {
    duration_type = DurationNone;
    // So that switching back to a count offers one event.
    if (number <= 0) number = 1;
}

void DTDuration::SetInstances(std::int32_t n) {
    duration_type = Instances;
    number = n;
}

void DTDuration::SetUntil(const COleDateTime& date) {
    duration_type = Until;
    until = date;
}

void DTDuration::SetForever() {
    duration_type = Forever;
}

void DTDuration::NextInstance() {
    if (duration_type == Instances) {
        // A count of 0 or less can only come from a hand-edited file; it ends too.
        if (--number <= 0) {
            SetNone();
            return;
        }
    }
    const COleDateTime savedBase = event_datetime_base;
    const COleDateTime savedPost = event_datetime_post_offset;
    if (duration_type == Until && DateOf(event_datetime_post_offset) >= until) {
        SetNone();
        return;
    }
    NextLaterEvent();
    if (!found_event) {
        SetNone();
    } else if (duration_type == Until && DateOf(event_datetime_post_offset) > until) {
        // Keep showing the last event that occurred, not the step beyond the date.
        SetNone();
        event_datetime_base = savedBase;
        event_datetime_post_offset = savedPost;
    }
}

void DTDuration::CatchUp() {
    SkipUniformPastEvents();
    SkipPeriodicPastEvents();
    // Each step is a bounded search, but a hand-made file can hold millions of
    // past events; the rest is caught up at the next call instead.
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    for (std::int64_t counted = 0;
         counted < kCatchUpMaxEvents && Repeats() && IsPast(event_datetime_post_offset) &&
         clock.TickMs() - start < kCatchUpBudgetMs;
         ++counted)
        NextInstance();
}

void DTDuration::SkipUniformPastEvents() {
    // A schedule that only adds a fixed span per event, with nothing that
    // depends on the calendar, is caught up by arithmetic: each of these past
    // events would be counted one by one exactly the same way, and after years
    // of minute steps that takes far too long. The last steps are left to
    // NextInstance, so every rule at the end (instances, until) applies as usual.
    if (!Repeats() || !found_event || !IsPast(event_datetime_post_offset)) return;
    const bool fixedStep =
        repeat.type == Interval::Minutes || repeat.type == Interval::Hours || repeat.type == Interval::Days;
    const bool calendarFree = !time_restriction && !WeekdaysActive() && !MonthsActive() &&
                              !WeeksOfMonthActive() && workday_limit == AnyDay &&
                              (offset.magnitude == 0 || offset.IsFixedLength());
    if (!fixedStep || !calendarFree) return;
    const std::int64_t step = Interval(repeat.type, StepMagnitude()).GetSpan().GetTotalSeconds();
    const std::int64_t behind =
        (COleDateTime::GetCurrentTime() - event_datetime_post_offset).GetTotalSeconds();
    std::int64_t jump = behind / step; // events after the current one that are past too
    if (duration_type == Instances) jump = std::min<std::int64_t>(jump, number - 1);
    if (jump < 2) return;
    --jump; // leave one step to NextInstance
    const COleDateTimeSpan span = COleDateTimeSpan::FromSeconds(jump * step);
    if (span.GetStatus() != COleDateTimeSpan::valid) return;
    if (duration_type == Until && DateOf(event_datetime_post_offset + span) > until) return;
    event_datetime_base += span;
    event_datetime_post_offset += span;
    if (duration_type == Instances) number -= static_cast<std::int32_t>(jump);
}

void DTDuration::SkipPeriodicPastEvents() {
    // Without a count to keep, the past events of a repetition with a fixed
    // period need not be visited one by one even under constraints, workday
    // rules and offsets: the candidates for the base repeat every period, and
    // every base far enough in the past (by the most an event can lie after
    // its base) has its event in the past too, so counting events from a
    // later candidate ends on the same next event. The jump passes whole
    // periods to a candidate before the current time and moves on to the
    // first event after it; when there is none, or (for an until date) only
    // one past that date, the events are counted one by one instead, so that
    // the last one before the date is the one kept.
    if (!Repeats() || !found_event || duration_type == Instances || !IsPast(event_datetime_post_offset))
        return;
    const std::int64_t period = PeriodSeconds();
    const std::optional<std::int64_t> delay = MaxDelaySeconds();
    if (!delay || period <= 0) return;
    COleDateTime limit = COleDateTime::GetCurrentTime();
    // An until date ends the repetition at the first event on or after it: stay before it.
    if (duration_type == Until && until - COleDateTimeSpan(0, 0, 0, 1) < limit)
        limit = until - COleDateTimeSpan(0, 0, 0, 1);
    const std::int64_t room = (limit - event_datetime_base).GetTotalSeconds() - *delay;
    const std::int64_t jump = room / period - 1; // leave a step or two to NextInstance
    if (jump < 1) return;
    const COleDateTimeSpan span = COleDateTimeSpan::FromSeconds(jump * period);
    if (span.GetStatus() != COleDateTimeSpan::valid) return;
    const COleDateTime savedBase = event_datetime_base;
    const COleDateTime savedPost = event_datetime_post_offset;
    event_datetime_base += span;
    NextEvent();
    if (found_event) CalcPostOffset();
    if (!found_event || (duration_type == Until && DateOf(event_datetime_post_offset) > until)) {
        event_datetime_base = savedBase;
        event_datetime_post_offset = savedPost;
        found_event = true;
    }
}

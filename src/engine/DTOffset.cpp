// Post-offset date-time.
//
// The workday limit comes first: the "next workday"/"next non-workday" modes
// move the event day by day without touching the base; the "next event"
// modes run repetition searches until an event falls on the right kind of
// day. Then the offset moves the result by a fixed span, or day by day while
// counting workdays or non-workdays. Every loop here is bounded: by the
// year limit of kLimitYears past the base's year and, for the searches, by a
// wall-time budget. A bound that is hit clears found_event, which the rest of
// the system treats as "no further event".

#include "DTOffset.h"

#include "Clock.h"
#include "DateOps.h"
#include "WaitCursor.h"
#include "WorkdayCalendar.h"

namespace {
const COleDateTimeSpan kOneDay(1, 0, 0, 0);
}

DTOffset::DTOffset() {
    WorkdayCalendar::Instance().Register(this);
}

DTOffset::DTOffset(const DTOffset& other)
    : DTStepper(other), event_datetime_post_offset(other.event_datetime_post_offset),
      workday_limit(other.workday_limit), offset(other.offset) {
    WorkdayCalendar::Instance().Register(this);
}

DTOffset& DTOffset::operator=(const DTOffset& other) {
    DTStepper::operator=(other);
    event_datetime_post_offset = other.event_datetime_post_offset;
    workday_limit = other.workday_limit;
    offset = other.offset;
    return *this;
}

DTOffset::~DTOffset() {
    WorkdayCalendar::Instance().Unregister(this);
}

bool DTOffset::IsWorkday() const {
    return WorkdayCalendar::Instance().IsWorkday(event_datetime_post_offset);
}

void DTOffset::CalcPostOffset() {
    COleDateTime p = event_datetime_base;
    if (found_event) {
        const bool applyOffset = ApplyWorkdayLimit(p);
        if (applyOffset) ApplyOffset(p);
    }
    event_datetime_post_offset = p;
}

bool DTOffset::ApplyWorkdayLimit(COleDateTime& p) {
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    const std::int64_t yearLimit = event_datetime_base.GetCivil().year + kLimitYears;

    switch (workday_limit) {
    case OnlyWorkdaysNextWorkday:
    case NeverWorkdaysNextNonWorkday: {
        const bool wantWorkday = workday_limit == OnlyWorkdaysNextWorkday;
        while (calendar.IsWorkday(p) != wantWorkday) {
            p += kOneDay;
            if (p.GetCivil().year > yearLimit) {
                // No such day can come (say, no work weekday at all).
                found_event = false;
                p = event_datetime_base;
                break;
            }
        }
        return true;
    }
    case OnlyWorkdaysNextEvent:
    case NeverWorkdaysNextEvent: {
        WaitCursorScope waitCursor;
        const IClock& clock = GetClock();
        const std::int64_t start = clock.TickMs();
        const bool wantWorkday = workday_limit == OnlyWorkdaysNextEvent;
        while (calendar.IsWorkday(p) != wantWorkday) {
            if (p.GetCivil().year > yearLimit) {
                found_event = false;
                break; // the offset is still applied
            }
            NextEvent();
            p = event_datetime_base;
            if (!found_event) break;
            if (clock.TickMs() - start >= kLimitBudgetMs) {
                found_event = false;
                return false;
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void DTOffset::ApplyOffset(COleDateTime& p) {
    const std::int32_t m = offset.magnitude;
    if (m == 0) return;
    if (offset.IsFixedLength()) {
        p += offset.GetSpan();
        return;
    }
    // Workdays and non-workdays are counted day by day; months and years
    // take this path too and count non-workdays.
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    const bool countWorkdays = offset.type == Interval::Workdays;
    const std::int64_t count = m < 0 ? -static_cast<std::int64_t>(m) : m;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const std::int64_t yearLimit = p.GetCivil().year + kLimitYears;
    for (std::int64_t i = 0; i < count;) {
        if (m < 0) {
            p -= kOneDay;
            // Never further back than the first day that is not later than now.
            if (!(p > now)) break;
        } else {
            p += kOneDay;
            if (p.GetCivil().year > yearLimit) {
                // The calendar offers no day of the kind to count.
                found_event = false;
                break;
            }
        }
        if (calendar.IsWorkday(p) == countWorkdays) ++i;
    }
}

void DTOffset::NextLaterEvent() {
    const COleDateTime remembered = event_datetime_post_offset;
    do {
        NextEvent();
        CalcPostOffset();
    } while (found_event && !(event_datetime_post_offset > remembered));
}

void DTOffset::SkipPast() {
    // found_event is tested on every round: a failed search restores the
    // base, which would otherwise stay in the past for ever.
    while (found_event && IsPast(event_datetime_post_offset))
        NextLaterEvent();
}

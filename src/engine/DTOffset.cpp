// Post-offset date-time.
//
// The workday limit comes first: the "next workday"/"next non-workday" modes
// move the event day by day without touching the base; the "next event"
// modes run repetition searches until an event falls on the right kind of
// day. Then the offset moves the result by a fixed span, or day by day while
// counting workdays or non-workdays. Every loop here ends: the skip modes at
// kLimitYears past the base's year or their wall-time budget; the day-by-day
// walks as soon as the calendar shows that no day of the wanted kind can come
// (no work weekday at all, or every weekday a work weekday and no listed
// non-workday ahead), and a count backwards at the current time. A search that
// gives up clears found_event, which the rest of the system treats as "no
// further event".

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
    // An invalid base (only a damaged file has one) has no days to walk.
    if (found_event && p.IsValid()) {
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
            if (wantWorkday ? !calendar.WorkdayCanFollow() : !calendar.NonWorkdayCanFollow(p)) {
                found_event = false;
                p = event_datetime_base;
                break;
            }
            p += kOneDay;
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
    constexpr std::int64_t kDay = COleDateTime::kSecondsPerDay;
    // Counting back stops at the first day that is not later than now: days
    // strictly between now and p are all the count can use.
    const auto daysAfterNow = [&] {
        return p > now ? ((p - now).GetTotalSeconds() + kDay - 1) / kDay - 1 : 0;
    };
    // Forward, a count that cannot end by the last representable day has no result.
    const std::int64_t daysToLastDay = COleDateTime(9999, 12, 31, 0, 0, 0).GetSerialDay() - p.GetSerialDay();
    if (m < 0 && count > daysAfterNow()) {
        p -= COleDateTimeSpan(daysAfterNow() + 1, 0, 0, 0); // it ends at now, wherever the count was
        return;
    }
    if (m > 0 && count > daysToLastDay) {
        found_event = false;
        return;
    }
    // Seven days hold each weekday once, so weeks without a listed
    // non-workday hold a known number of the counted days: pass them in one step.
    const int perWeek = countWorkdays ? calendar.CountWorkWeekdays() : 7 - calendar.CountWorkWeekdays();
    for (std::int64_t i = 0; i < count;) {
        if (perWeek > 0 && count - i > perWeek) {
            const std::int64_t unlisted = m < 0 ? std::min(calendar.UnlistedDaysBefore(p), daysAfterNow())
                                                : calendar.UnlistedDaysAfter(p);
            const std::int64_t weeks = std::min((count - i - 1) / perWeek, unlisted / 7);
            if (weeks > 0) {
                p += COleDateTimeSpan(m < 0 ? -7 * weeks : 7 * weeks, 0, 0, 0);
                i += weeks * perWeek;
                continue;
            }
        }
        if (m < 0) {
            p -= kOneDay;
            if (!(p > now)) break;
        } else {
            if (countWorkdays ? !calendar.WorkdayCanFollow() : !calendar.NonWorkdayCanFollow(p + kOneDay)) {
                found_event = false;
                break;
            }
            p += kOneDay;
        }
        if (calendar.IsWorkday(p) == countWorkdays) ++i;
    }
}

void DTOffset::NextLaterEvent() {
    // Bounded like a search: an offset that pulls every event back to the
    // current time (a count of workdays far larger than the editor allows)
    // would otherwise step through centuries of bases looking for a later one.
    const COleDateTime remembered = event_datetime_post_offset;
    const COleDateTime savedBase = event_datetime_base;
    const std::int64_t yearLimit = savedBase.GetCivil().year + kLaterEventYears;
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    do {
        NextEvent();
        CalcPostOffset();
        if (found_event && !(event_datetime_post_offset > remembered) &&
            (event_datetime_base.GetCivil().year > yearLimit || clock.TickMs() - start >= kSearchBudgetMs)) {
            event_datetime_base = savedBase;
            event_datetime_post_offset = remembered;
            found_event = false;
        }
    } while (found_event && !(event_datetime_post_offset > remembered));
}

void DTOffset::SkipPast() {
    // found_event is tested on every round: a failed search restores the
    // base, which would otherwise stay in the past for ever.
    while (found_event && IsPast(event_datetime_post_offset))
        NextLaterEvent();
}
